// The digital wheel from the keyboard: one stop however many wheels the mode stacks, ringed round
// the disc inside the window, and the arrows turn it as a drag round the ring does, the
// companions, strips and codes following.
#include "PixelChange.h"
#include "DevicesAndWindow.h"
#include "WheelsFixture.h"

#include "app/SavedData.h"
#include "colour/ColorCodeText.h"
#include "colour/HexText.h"
#include "kit/store/Defaults.h"
#include "kit/ui/FocusNavigator.h"
#include "kit/ui/Layer.h"
#include "wheels/digital/DcwVC.h"

#include <cmath>
#include <numbers>

namespace {

using kit::host::Key;

constexpr double degree = std::numbers::pi / 180;

struct DcwPickerKeys : WheelsFixture {
    std::shared_ptr<wheels::DcwVC> open(int storedMode, const kit::DeviceProfile& device) {
        kit::Defaults::standard().set(storedMode, app::Keys::lastDcwCombination);
        return push(kit::make<wheels::DcwVC>(), device);
    }
    void expectColoursOfAngle(wheels::DcwVC& screen, float a) {
        EXPECT_NEAR(screen.dcw1->currentAngle(), a, 1e-4);
        const auto companions = wheels::companionAngles(screen.modeNow, screen.dcw1->currentAngle(), screen.addToAngle);
        EXPECT_FLOAT_EQ(screen.dcw3->currentAngle(), *companions[1]);
        const float S = screen.saturationSlider()->value(), B = screen.brightnessSlider()->value();
        EXPECT_EQ(screen.color1, kit::Color::hsb(screen.dcw1->hueAngle(), S, B));
        const auto top = static_cast<std::size_t>(wheels::numberOfColors(screen.modeNow)) - 1;
        EXPECT_EQ(screen.colorViews[top]->backgroundColor(), screen.color1) << "the top strip";
        EXPECT_EQ(screen.colorLbl(1)->currentTitle(), colour::colorCodeStringMultiline(screen.color1));
    }
};

float wrapped(double a) {
    const double turn = 2 * std::numbers::pi;
    return static_cast<float>(a - turn * std::floor(a / turn));
}

TEST_F(DcwPickerKeys, TheWheelIsOneStopRingedRoundItsDiscAndTheArrowsTurnItAsADragRoundTheRing) {
    for (const auto& device : devicesAndADesktopWindow()) {
        SCOPED_TRACE(device.name);
        auto screen = open(1, device);  // analogous: three wheels stacked
        ASSERT_EQ(screen->modeNow, wheels::Mode::analogous);
        int wheelStops = 0;
        for (const auto& stop : kit::FocusNavigator::focusOrder(*screen->view()))
            if (dynamic_cast<wheels::DCWPICKER*>(stop.get())) {
                ++wheelStops;
                EXPECT_EQ(stop, screen->dcw1) << "the main wheel; the companions turn with it";
            }
        EXPECT_EQ(wheelStops, 1);

        host->advance(1);
        const kit::Image before = host->render();
        for (int i = 0; i < 20 && kit::FocusNavigator::ringHolder() != screen->dcw1; ++i) ASSERT_TRUE(host->pressKey(Key::tab));
        ASSERT_EQ(kit::FocusNavigator::ringHolder(), screen->dcw1);
        const kit::Image after = host->render();
        screenshot("wheel-ring-" + device.name);

        const auto shape = screen->dcw1->focusRingShape();
        ASSERT_TRUE(shape);
        const kit::Rect disc = screen->dcw1->convertRectTo(shape->frame, nullptr);
        const kit::Rect window = host->window()->bounds();
        EXPECT_TRUE(window.contains(disc.origin) && window.contains({disc.maxX(), disc.maxY()})) << "inside the window";
        EXPECT_NEAR(disc.midX(), centreOf(*screen->dcw1).x, 0.01);
        EXPECT_NEAR(disc.midY(), centreOf(*screen->dcw1).y, 0.01);
        EXPECT_EQ(shape->cornerRadius, shape->frame.width() / 2) << "a circle";
        const auto handle = screen->dcw1->handleView()->convertRectTo(screen->dcw1->handleView()->bounds(), nullptr);
        EXPECT_TRUE((disc.contains(handle.origin) && disc.contains({handle.maxX(), handle.maxY()})) ||
                    disc.width() >= std::min(window.width(), window.height()) - 1)
            << "round the handle too, unless the window is too narrow for that";
        EXPECT_GT(pixelchange::changedPixels(before, after, disc), 200) << "the ring shows";
        EXPECT_EQ(pixelchange::changedPixels(before, after, window, disc.insetBy(-1, -1)), 0)
            << "and nothing else is drawn (a point of smoothing aside)";

        const float a = screen->dcw1->currentAngle();
        EXPECT_TRUE(host->pressKey(Key::right));
        expectColoursOfAngle(*screen, wrapped(a - degree));
        EXPECT_TRUE(host->pressShiftedKey(Key::right));
        expectColoursOfAngle(*screen, wrapped(a - 16 * degree));
        EXPECT_TRUE(host->pressKey(Key::down));
        EXPECT_TRUE(host->pressShiftedKey(Key::up));
        expectColoursOfAngle(*screen, wrapped(a - 30 * degree));
        const kit::Image turned = host->render();
        EXPECT_GT(pixelchange::changedPixels(after, turned, disc), 200) << "the handle moved";
        EXPECT_FALSE(host->pressKey(Key::enter)) << "Return has nothing to do on the wheel";

        // The reference: a drag round the ring to the same place gives the same colours.
        const float keyed = screen->dcw1->currentAngle();
        const kit::Color keyedColour = screen->color1, keyedThird = screen->color3;
        screen = open(1, device);
        const auto c = centreOf(*screen->dcw1);
        const double r = screen->dcw1->trackRadius() * 0.6;
        const auto at = [&](double angle) { return kit::Point{c.x + r * std::cos(angle), c.y - r * std::sin(angle)}; };
        host->drag({at(keyed + 0.4), at(keyed + 0.2), at(keyed)});
        EXPECT_NEAR(screen->dcw1->currentAngle(), keyed, 1e-3);
        EXPECT_EQ(colour::hexString(screen->color1), colour::hexString(keyedColour));
        EXPECT_EQ(colour::hexString(screen->color3), colour::hexString(keyedThird));
        host.reset();
    }
}

TEST_F(DcwPickerKeys, OneWheelModeRingsItsOnlyWheel) {
    auto screen = open(7, kit::DeviceProfile::phone());  // one colour
    ASSERT_EQ(screen->modeNow, wheels::Mode::mono);
    for (int i = 0; i < 20 && kit::FocusNavigator::ringHolder() != screen->dcw4; ++i) ASSERT_TRUE(host->pressKey(Key::tab));
    ASSERT_EQ(kit::FocusNavigator::ringHolder(), screen->dcw4);
    const float a = screen->dcw4->currentAngle();
    EXPECT_TRUE(host->pressKey(Key::left));
    EXPECT_NEAR(screen->dcw4->currentAngle(), wrapped(a + degree), 1e-4);
    EXPECT_EQ(screen->colorViews[0]->backgroundColor(), screen->color1);
}

} // namespace

namespace {

TEST_F(DcwPickerKeys, TheModeMenuFromTheKeysChangesTheModeAndGivesTheRingBackToItsButton) {
    auto screen = open(1, kit::DeviceProfile::phone());
    const auto button = screen->modeNowBtn();
    for (int i = 0; i < 20 && kit::FocusNavigator::ringHolder() != button; ++i) ASSERT_TRUE(host->pressKey(Key::tab));
    ASSERT_EQ(kit::FocusNavigator::ringHolder(), button);
    ASSERT_TRUE(host->pressKey(Key::enter));
    ASSERT_FALSE(screen->menuStackView()->isHidden());
    ASSERT_TRUE(host->pressKey(Key::escape));
    EXPECT_TRUE(screen->menuStackView()->isHidden());
    EXPECT_EQ(kit::FocusNavigator::ringHolder(), button);
    ASSERT_TRUE(host->pressKey(Key::enter));
    ASSERT_TRUE(host->pressKey(Key::down));
    const auto first = screen->modeNowMenuStack()->arrangedSubviews().front();
    EXPECT_EQ(kit::FocusNavigator::ringHolder(), first);
    ASSERT_TRUE(host->pressKey(Key::enter));
    host->advance(1);
    EXPECT_EQ(screen->modeNow, wheels::Mode::complementary);
    EXPECT_TRUE(screen->menuStackView()->isHidden());
    EXPECT_EQ(kit::FocusNavigator::ringHolder(), screen->modeNowBtn());
}

} // namespace
