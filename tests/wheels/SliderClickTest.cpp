// A click on a slider's track moves its knob there, as on a desktop: the digital wheel's saturation
// and shade sliders and the combination editor's sliders, on every profile. A drag from the knob is
// covered with each screen.
#include "WheelsFixture.h"

#include "app/SavedData.h"
#include "kit/store/Defaults.h"
#include "kit/ui/Slider.h"
#include "wheels/DcwSlider.h"
#include "wheels/digital/DcwEditCcVC.h"
#include "wheels/digital/DcwVC.h"

#include <string>

namespace {

struct SliderClickTest : WheelsFixture {
    // A click at `fraction` of the slider's width, half-way down it; where it went, in the slider.
    double clickAt(const kit::View& slider, double fraction) {
        const auto frame = slider.convertRectTo(slider.bounds(), nullptr);
        const kit::Point at{frame.minX() + fraction * frame.width(), frame.midY()};
        host->tap(at);
        return at.x - frame.minX();
    }
    // The value a kit::Slider shows with its thumb's centre at x.
    static float valueAt(const kit::Slider& slider, double x) {
        const double travel = slider.bounds().width() - kit::Slider::kThumbDiameter;
        const double f = std::clamp((x - kit::Slider::kThumbDiameter / 2) / travel, 0.0, 1.0);
        return static_cast<float>(slider.minimumValue() + f * (slider.maximumValue() - slider.minimumValue()));
    }
    void expectThumbAt(kit::Slider& slider, double fraction) {
        const double x = clickAt(slider, fraction);
        EXPECT_NEAR(slider.value(), valueAt(slider, x), 1e-4);
        EXPECT_NEAR(slider.thumbRect().midX(), x, 0.5);
    }
};

TEST_F(SliderClickTest, AClickOnTheTrackMovesTheKnobThereOnEveryProfile) {
    for (const auto& device : kit::DeviceProfile::all()) {
        SCOPED_TRACE(device.name);
        kit::Defaults::standard().set(0, app::Keys::lastDcwCombination);
        auto screen = push(kit::make<wheels::DcwVC>(), device);
        host->advance(5);  // past the one-time hint
        screenshot("slider-click-before-" + device.name);

        auto before = screen->color1;
        expectThumbAt(*screen->saturationSlider(), 0.3);
        EXPECT_NE(screen->color1, before);

        auto& shade = *screen->dcw1->shadeSlider();
        before = screen->color1;
        const double x = clickAt(shade, 0.2);
        EXPECT_NEAR(shade.handleView()->frame().midX(), x, 0.5);
        EXPECT_LT(shade.currentValue(), -0.3);
        EXPECT_NE(screen->color1, before);
        screenshot("slider-click-after-" + device.name);
        // A double click on the track leaves the knob where it was clicked; one on the knob resets it.
        const auto frame = shade.convertRectTo(shade.bounds(), nullptr);
        host->doubleTap({frame.minX() + 0.8 * frame.width(), frame.midY()});
        EXPECT_GT(shade.currentValue(), 0.3);
        host->advance(1);  // a pause: the next taps are a double tap of their own
        host->doubleTap(centreOf(*shade.handleView()));
        EXPECT_EQ(shade.currentValue(), 0);
        host->tap(kit::Point{x + frame.minX(), frame.midY()});
        ASSERT_LT(shade.currentValue(), -0.3);

        screen->editCCTapped();
        host->advance(0.5);
        auto editor = std::dynamic_pointer_cast<wheels::DcwEditCcVC>(nav()->topViewController());
        ASSERT_TRUE(editor);
        const auto edited = editor->color(1);
        expectThumbAt(*editor->brightnessSlider(1), 0.8);
        EXPECT_NE(editor->color(1), edited);
        screenshot("slider-click-editor-" + device.name);
    }
}

} // namespace
