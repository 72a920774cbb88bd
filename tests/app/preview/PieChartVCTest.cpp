// The chart preview on a headless phone: one equal slice per colour, the colour buttons that copy,
// the entry-label switch, and the two ways back.
#include "app/AppFixture.h"
#include "ScreenLayoutCheck.h"
#include "app/SavedData.h"
#include "app/preview/PieChartVC.h"
#include "app/preview/PreviewScreens.h"
#include "app/ui/Strings.h"
#include "app/ui/Toast.h"
#include "charting/pie_radar/PieChartDataEntry.h"
#include "charting/pie_radar/PieChartView.h"
#include "kit/base/Make.h"
#include "kit/host/Headless.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/FocusNavigator.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Pasteboard.h"
#include "kit/store/Defaults.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Switch.h"
#include "kit/ui/Window.h"
#include "tools/ToolOverlays.h"

#include <algorithm>
#include <cstdlib>

namespace {

using app::PieChartVC;

// Fixed colours built from byte values over 255, so their codes read back exactly: plum's bytes 66
// 22 55 show as 662255 on its button and as #662255 on its slice label and on the pasteboard.
const kit::Color teal = kit::Color::rgba(0x11 / 255.0, 0x88 / 255.0, 0x99 / 255.0);
const kit::Color plum = kit::Color::rgba(0x66 / 255.0, 0x22 / 255.0, 0x55 / 255.0);
const kit::Color sand = kit::Color::rgba(0xDD / 255.0, 0xCC / 255.0, 0x99 / 255.0);

// Owns the headless host and a navigation stack whose root is a plain view controller, so a pushed
// preview has somewhere to go back to; SetUp registers the preview screens on the Main storyboard
// after the shared application is reset.
struct PreviewScreen : AppFixture {
    std::unique_ptr<kit::host::Headless> host;
    std::shared_ptr<kit::NavigationController> nav;

    void SetUp() override {
        kit::Application::resetShared();
        AppFixture::SetUp();
        app::registerPreviewScreens(*kit::Storyboard::named("Main"));
    }
    // The toast, the alert presenter and the chart-setup hook are shared across tests, so the
    // toast's background is taken out of its superview and the other two are emptied; nav is
    // released before host.
    void TearDown() override {
        app::Toast::shared().bg()->removeFromSuperview();
        app::Alerts::shared().setPresenter({});
        tools::setChartPreviewSetup({});
        nav.reset();
        host.reset();
        AppFixture::TearDown();
        kit::Application::resetShared();
    }
    // Makes a new host for the device, instantiates PieChartVC from the storyboard, and hands it
    // the colours through tools::setUpChartPreview, which must report success. The screen is
    // pushed without animation and the host is advanced by 1 before it is returned. Calling it
    // again replaces both host and nav.
    std::shared_ptr<PieChartVC> open(std::vector<kit::Color> colors, bool withoutLabels = false,
                                     const kit::DeviceProfile& device = kit::DeviceProfile::phone()) {
        host = std::make_unique<kit::host::Headless>(device);
        nav = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        host->setRootViewController(nav);
        auto screen = kit::Storyboard::named("Main")->instantiateViewController("PieChartVC");
        EXPECT_TRUE(tools::setUpChartPreview(*screen, colors, withoutLabels));
        nav->pushViewController(screen, false);
        host->advance(1);
        return std::dynamic_pointer_cast<PieChartVC>(screen);
    }
    // Does nothing unless TINCTURA_SCREENSHOT_DIR is set; then the image is written there under
    // the given name.
    void screenshot(const std::string& name) {
        if (const char* dir = std::getenv("TINCTURA_SCREENSHOT_DIR")) host->screenshot(std::string(dir) + "/" + name + ".png");
    }
};

TEST_F(PreviewScreen, OneEqualSlicePerColourAndButtonsInTheirColours) {
    auto screen = open({teal, plum});
    ASSERT_TRUE(screen);
    screenshot("pie-preview-two");
    const auto& chart = *screen->pieChart();
    // Each slice gets 360 / n degrees: two colours give 180 and 180, and one colour gives a single
    // 360.
    EXPECT_EQ(chart.drawAngles(), (std::vector<double>{180, 180}));
    EXPECT_EQ(chart.rotationAngle(), 270);
    EXPECT_FALSE(chart.isDrawHoleEnabled());
    EXPECT_FALSE(chart.isDrawEntryLabelsEnabled());
    EXPECT_FALSE(chart.legend()->isEnabled());
    const auto set = chart.data()->dataSets().front();
    EXPECT_FALSE(set->isDrawValuesEnabled());
    EXPECT_EQ(set->colors(), (std::vector<kit::Color>{teal, plum}));
    // Index 1 is plum's entry; its label carries a leading # while its button below shows the code
    // without one.
    const auto label = dynamic_cast<const charting::PieChartDataEntry&>(*set->entryForIndex(1)).label();
    EXPECT_EQ(label, "#662255");

    EXPECT_EQ(screen->colorLbl(1)->currentTitle(), "118899");
    EXPECT_EQ(screen->colorLbl(2)->currentTitle(), "662255");
    EXPECT_EQ(screen->colorLbl(1)->titleColorForState(kit::ControlState::normal), teal);
    // With only two colours the third button has no title, and value_or turns that absent title
    // into an empty string.
    EXPECT_EQ(screen->colorLbl(3)->currentTitle().value_or(""), "");

    // The pie is drawn in the screen's colours: sample just right of the top and left of the bottom.
    const kit::Image shot = host->render(1);
    // circleBox is converted to window coordinates so its edges can index the rendered image
    // directly.
    const kit::Rect box = chart.convertRectTo(chart.circleBox(), nullptr);
    const auto pixel = [&](double x, double y) { return shot.colorAt(static_cast<int>(x), static_cast<int>(y)); };
    EXPECT_EQ(pixel(box.midX() + 20, box.minY() + 20), teal);
    EXPECT_EQ(pixel(box.midX() - 20, box.maxY() - 20), plum);

    // Buttons past the colours copy nothing.
    kit::Pasteboard::general().setString("untouched");
    // The pasteboard is seeded with a marker first, so finding it unchanged shows that the tap on
    // the empty third button copied nothing.
    host->tap(screen->colorLbl(3));
    EXPECT_EQ(kit::Pasteboard::general().string(), "untouched");
    host->tap(screen->colorLbl(2));
    EXPECT_EQ(kit::Pasteboard::general().string(), "#662255");
}

TEST_F(PreviewScreen, OneColourIsAFullDiscWithABlackCode) {
    auto screen = open({sand});
    EXPECT_EQ(screen->pieChart()->drawAngles(), (std::vector<double>{360}));
    EXPECT_EQ(screen->colorLbl(1)->currentTitle(), "DDCC99");
    // With one colour the code is drawn in black rather than in the colour itself, unlike teal's
    // button in the two-colour case.
    EXPECT_EQ(screen->colorLbl(1)->titleColorForState(kit::ControlState::normal), kit::Color::blackColor());
}

TEST_F(PreviewScreen, TheSwitchShowsTheCodesOnTheSlices) {
    auto screen = open({teal, plum, sand});
    // The switch starts shown and off, and each tap flips the chart's entry labels; only the first
    // tap's haptic is counted.
    EXPECT_FALSE(screen->labelSwitch()->isHidden());
    EXPECT_FALSE(screen->labelSwitch()->isOn());
    const auto before = haptics();
    host->tap(screen->labelSwitch());
    EXPECT_TRUE(screen->labelSwitch()->isOn());
    EXPECT_TRUE(screen->pieChart()->isDrawEntryLabelsEnabled());
    EXPECT_EQ(haptics(), before + 1);
    screenshot("pie-preview-labels");
    host->tap(screen->labelSwitch());
    EXPECT_FALSE(screen->pieChart()->isDrawEntryLabelsEnabled());
}

TEST_F(PreviewScreen, WithoutLabelsHidesTheSwitchAndCaption) {
    // The second argument is withoutLabels, and true hides the switch and its caption together.
    auto screen = open({teal, plum}, true);
    EXPECT_TRUE(screen->labelSwitch()->isHidden());
    EXPECT_TRUE(screen->labelText()->isHidden());
}

TEST_F(PreviewScreen, BackButtonTapsAndSwipeDoesNot) {
    auto screen = open({teal});
    auto before = haptics();
    // A tap on the back button pops the preview to the root and adds one haptic.
    host->tap(screen->backBtn());
    host->advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(haptics(), before + 1);

    // Appearing again does not add a second swipe recogniser: one swipe pops one screen.
    auto again = open({teal, plum});
    // Pushing and popping a plain controller makes the new preview appear a second time, the case
    // in which a second recogniser could be added.
    nav->pushViewController(kit::make<kit::ViewController>(), false);
    host->advance(1);
    nav->popViewController(false);
    host->advance(1);
    before = haptics();
    host->swipeRight({2, 400});
    host->advance(1);
    // The stack held the root and the preview, so a size of 1 means the swipe popped exactly once;
    // unlike the back button, it adds no haptic.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(haptics(), before);
}

// A slot past the colours is blank and is no control: no click, no tap, no Tab stop; a copy's message
// closes with Escape alone, and the next Escape goes back. On every device, as the user sees it.
TEST_F(PreviewScreen, ABlankSlotTakesNoInputAndEscapeClosesACopysMessageOnly) {
    // Installed once before the device loop; TearDown later takes its background out of the view
    // tree.
    app::Toast::install();
    for (const auto& device : kit::DeviceProfile::all()) {
        SCOPED_TRACE(device.name);
        auto screen = open({teal, plum, sand}, false, device);
        // With three colours, slot 4 is the first blank one.
        const auto& blank = screen->colorLbl(4);
        // The Tab stops, in order, by what they are.
        std::vector<std::string> stops;
        for (const auto& stop : kit::FocusNavigator::focusOrder(*screen->view())) {
            // Each focus stop is named by comparing it with the screen's controls; any other stop
            // would appear as ? and fail the order check.
            std::string name = stop == screen->backBtn() ? "back" : stop == screen->labelSwitch() ? "labels" : "?";
            for (std::size_t k = 1; k <= 4; ++k)
                if (stop == screen->colorLbl(k)) name = "slot " + std::to_string(k);
            stops.push_back(name);
        }
        EXPECT_EQ(stops, (std::vector<std::string>{"back", "labels", "slot 1", "slot 2", "slot 3"}));
        kit::Pasteboard::general().setString("untouched");
        // The alert record is cleared so toast() reports only what the tap on the blank slot
        // produced.
        app::Alerts::shared().resetRecord();
        host->tap(blank);
        EXPECT_EQ(kit::Pasteboard::general().string(), "untouched");
        EXPECT_FALSE(toast());
        // Its strip of the row is bare white: no code, no ring.
        const kit::Rect strip = blank->convertRectTo(blank->bounds(), nullptr);
        const kit::Image bare = host->render(1);
        // Samples every third point while staying 2 points inside each edge, and stops at the
        // first pixel that is not white.
        for (double x = strip.minX() + 2; x < strip.maxX() - 2; x += 3)
            for (double y = strip.minY() + 2; y < strip.maxY() - 2; y += 3)
                ASSERT_EQ(bare.colorAt(static_cast<int>(x), static_cast<int>(y)), kit::Color::whiteColor()) << x << "," << y;
        screenshot("pie-preview-three-" + device.name);

        host->tap(screen->colorLbl(2));
        host->advance(0.5);
        EXPECT_EQ(kit::Pasteboard::general().string(), "#662255");
        ASSERT_TRUE(app::Toast::shared().isShowing());
        EXPECT_EQ(app::Toast::shared().lbl()->text(), app::Strings::colorSavedToClipboard());
        // One pixel 3 points inside the panel's left edge, at its mid-height, stands for the
        // panel; it is compared with the same point in the render taken before the copy.
        const kit::Rect panel = app::Toast::shared().bg()->frame();
        const auto panelPixel = [&](const kit::Image& shot) {
            return shot.colorAt(static_cast<int>(panel.minX() + 3), static_cast<int>(panel.midY()));
        };
        EXPECT_NE(panelPixel(host->render(1)), panelPixel(bare)) << "the message shows";
        screenshot("pie-preview-copied-" + device.name);

        // The first Escape is used up closing the toast and leaves the preview on top; only the
        // second one pops back to the root controller.
        EXPECT_TRUE(host->pressKey(kit::host::Key::escape));
        EXPECT_FALSE(app::Toast::shared().isShowing());
        EXPECT_EQ(panelPixel(host->render(1)), panelPixel(bare)) << "the message has gone";
        EXPECT_EQ(host->topViewController(), screen) << "the preview stays";
        EXPECT_TRUE(host->pressKey(kit::host::Key::escape));
        EXPECT_EQ(host->topViewController(), nav->viewControllers().front());
        // The host is released at the end of each device's pass, before the next open builds
        // another.
        host.reset();
    }
}

// The codes under the pie stay on screen, above the home indicator and whole, at every height the
// colour-code format gives their row (hex, HSL, CMYK).
TEST_F(PreviewScreen, CodesFitOnEveryDeviceAndRowHeight) {
    for (const auto& device : kit::DeviceProfile::all())
        for (int format : {0, 3, 2}) {
            // The format is stored in the standard defaults before the screen is opened, so it is
            // already in effect when the code row is laid out.
            kit::Defaults::standard().set(format, app::Keys::colorFormat);
            open({teal, plum, sand, kit::Color::rgba(0.3, 0.7, 0.4)}, false, device);
            // The layout check runs over the host's window for this device, and any findings are
            // printed through layoutcheck::describe along with the device and format.
            const auto findings = screenLayoutCheck(*host->window(), device).run();
            EXPECT_TRUE(findings.empty()) << device.name << ", format " << format << ":\n" << layoutcheck::describe(findings);
        }
}

} // namespace
