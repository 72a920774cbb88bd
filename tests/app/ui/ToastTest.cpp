#include "app/AppFixture.h"

#include "app/settings/BackNavigation.h"
#include "app/ui/Alerts.h"
#include "app/ui/Toast.h"
#include "kit/base/Make.h"
#include "kit/host/Headless.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/FocusNavigator.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

#include <cstdlib>
#include <functional>

namespace app {
namespace {

struct ToastFixture : AppFixture {
    std::unique_ptr<kit::host::Headless> host;
    void SetUp() override {
        kit::Application::resetShared();
        AppFixture::SetUp();
        Toast::install();
        host = std::make_unique<kit::host::Headless>(kit::DeviceProfile::phone());
        host->setRootViewController(kit::make<kit::ViewController>());
    }
    void TearDown() override {
        Toast::shared().bg()->removeFromSuperview();
        host.reset();
        Alerts::shared().setPresenter({});
        AppFixture::TearDown();
        kit::Application::resetShared();
    }
    kit::Rect panel() { return Toast::shared().bg()->frame(); }
};

TEST_F(ToastFixture, SitsNearTheBottomOrTheTopOfTheKeyWindow) {
    Alerts::shared().showToast("Copied to clipboard");
    host->settle();
    EXPECT_EQ(Toast::shared().bg()->superview(), host->window());
    EXPECT_EQ(panel(), (kit::Rect{24, 812 - 24 - 70, 375 - 48, 70}));
    EXPECT_EQ(Toast::shared().lbl()->text(), "Copied to clipboard");

    Alerts::shared().showToast("Image has been saved", true);
    host->settle();
    EXPECT_EQ(panel(), (kit::Rect{15, 44 + 1 + 40 + 6, 375 - 30, 70}));
    auto label = Toast::shared().lbl()->frame();
    EXPECT_EQ(label.x(), 4);
    EXPECT_EQ(label.width(), 375 - 30 - 8);
    EXPECT_NEAR(label.midY(), 35, 0.5);
}

TEST_F(ToastFixture, AtTheTopItStandsClearOfTheBackButtonInEveryWindow) {
    const auto all = kit::DeviceProfile::all();
    auto devices = std::vector<kit::DeviceProfile>(all.begin(), all.end());
    devices.push_back(*kit::DeviceProfile::named("1280x800"));
    devices.push_back(*kit::DeviceProfile::named("900x700"));
    for (const auto& device : devices) {
        SCOPED_TRACE(device.name);
        host = std::make_unique<kit::host::Headless>(device);
        auto screen = kit::make<kit::ViewController>();
        host->setRootViewController(screen);
        screen->view()->setBackgroundColor(kit::Color::gray(0.5));  // the white button and the dark panel show in the picture
        auto back = addBackButton(*screen->view());
        Alerts::shared().showToast("Image has been saved to /home/anna/Pictures/Tinctura/tinctura-1.png", true);
        host->settle();
        const auto button = back->convertRectTo(back->bounds(), host->window().get());
        EXPECT_FALSE(panel().intersects(button)) << "toast " << panel().y() << ", button bottom " << button.maxY();
        EXPECT_LE(panel().y(), button.maxY() + 10);  // still at the top, right under the bar
        // The button still takes the tap: nothing of the toast lies over it.
        EXPECT_EQ(host->window()->hitTest(button.center(), nullptr), back);
        if (const char* dir = std::getenv("TINCTURA_SCREENSHOT_DIR"))
            host->screenshot(std::string(dir) + "/toast-top-" + device.name + ".png");
    }
}

TEST_F(ToastFixture, ANewToastReplacesTheOldOneAndStaysAFullSecondAndAHalf) {
    Alerts::shared().showToast("first");
    host->advance(0.5);
    Alerts::shared().showToast("second");
    host->advance(1.2);  // 1.7 s after the first: the first one's timer must not remove the second
    EXPECT_TRUE(Toast::shared().isShowing());
    EXPECT_EQ(Toast::shared().lbl()->text(), "second");
    host->advance(0.35);
    EXPECT_FALSE(Toast::shared().isShowing());
}

TEST_F(ToastFixture, ARefusalStaysFourSecondsOrUntilTheNextKeyOrClick) {
    const auto showRefusal = [] {
        Alerts::shared().showToast("The code was not taken: HEX codes here have six digits, like FF4050.", false,
                                   ToastLength::read);
    };
    showRefusal();
    host->advance(3.9);
    EXPECT_TRUE(Toast::shared().isShowing());
    host->advance(0.15);
    EXPECT_FALSE(Toast::shared().isShowing());

    const std::vector<std::pair<const char*, std::function<void()>>> inputs = {
        {"key", [&] { host->pressKey(kit::host::Key::tab); }},
        {"typing", [&] { host->typeText("a"); }},
        {"click", [&] { host->touchDown(1, {30, 30}); }},
    };
    for (const auto& [name, input] : inputs) {
        SCOPED_TRACE(name);
        showRefusal();
        host->advance(0.5);
        input();
        EXPECT_FALSE(Toast::shared().isShowing());
        if (std::string(name) == "click") host->touchUp(1, {30, 30});
    }

    // A confirmation is not hurried away by a key, and a refusal's wait ends only the refusal.
    showRefusal();
    Alerts::shared().showToast("Copied to clipboard");
    host->pressKey(kit::host::Key::tab);
    EXPECT_TRUE(Toast::shared().isShowing());
    host->advance(1.55);
    EXPECT_FALSE(Toast::shared().isShowing());
}

// A notice, what the user must do, is never replaced before the user has gone on: what comes meanwhile (a sync's
// result, another notice) waits, each once, and shows in order, each for its own time.
TEST_F(ToastFixture, ANoticeStaysUntilTheUserGoesOnAndWhatComesMeanwhileShowsAfterIt) {
    const auto shown = [] { return Toast::shared().isShowing() ? Toast::shared().lbl()->text() : "nothing"; };
    Alerts::shared().showToast("Saving is off: do this.", false, ToastLength::notice);
    host->advance(60);
    EXPECT_EQ(shown(), "Saving is off: do this.");

    Alerts::shared().showToast("Cloud storage is not reachable.", false, ToastLength::read);
    Alerts::shared().showToast("Saving is off: do this.", false, ToastLength::notice);  // the one showing
    Alerts::shared().showToast("Cloud storage is not reachable.", false, ToastLength::read);
    Alerts::shared().showToast("Your settings could not be read: do that.", false, ToastLength::notice);
    host->advance(10);
    EXPECT_EQ(shown(), "Saving is off: do this.");
    // The key is seen; those waiting show in turn, each for its time.
    host->pressKey(kit::host::Key::tab);
    EXPECT_EQ(shown(), "Cloud storage is not reachable.");
    host->advance(Toast::readSeconds + 0.1);
    EXPECT_EQ(shown(), "Your settings could not be read: do that.");
    host->advance(10);
    EXPECT_EQ(shown(), "Your settings could not be read: do that.");
    host->touchDown(1, {30, 30});
    host->touchUp(1, {30, 30});
    EXPECT_EQ(shown(), "nothing");
    EXPECT_EQ(Alerts::shared().toastCount(), 5u);
}

// Escape closes whatever message waits on screen, and only it; the next Escape goes back. A key
// that closes a refusal acts as well; a glance at a copy or a confirmation stays for its time.
TEST_F(ToastFixture, EscapeClosesAShownMessageOfEveryKindOnlyAndTheNextEscapeGoesBack) {
    // A tool pushed over the menu, with one button, as Color Mixing sits over the main menu.
    auto menu = kit::make<kit::ViewController>();
    host->setRootViewController(kit::make<kit::NavigationController>(menu));
    const auto nav = std::static_pointer_cast<kit::NavigationController>(host->window()->rootViewController());
    auto tool = kit::make<kit::ViewController>();
    auto button = kit::make<kit::Button>();
    button->setFrame({20, 200, 100, 44});
    tool->view()->addSubview(button);
    const auto openTool = [&] {
        nav->pushViewController(tool, false);
        host->settle();
    };
    using kit::host::Key;

    struct Kind {
        const char* name;
        std::string text;
        bool atTop;
        ToastLength length;
        double seconds;  // how long it shows by itself
    };
    const Kind kinds[] = {
        {"refusal", "The code was not taken: it is not a HEX code.", false, ToastLength::read, Toast::readSeconds},
        {"copy", "Color has been saved to clipboard.", false, ToastLength::glance, Toast::glanceSeconds},
        {"confirmation", "Image has been saved to /home/anna/Pictures/Tinctura/tinctura-1.png", true,
         ToastLength::glance, Toast::glanceSeconds},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const auto show = [&] {
            Alerts::shared().showToast(kind.text, kind.atTop, kind.length);
            host->advance(kind.seconds * 0.8);
            ASSERT_TRUE(Toast::shared().isShowing());
        };

        openTool();
        show();
        EXPECT_TRUE(host->pressKey(Key::escape));
        EXPECT_FALSE(Toast::shared().isShowing());
        EXPECT_EQ(host->topViewController(), tool) << "the message closed, the tool stays";
        EXPECT_TRUE(host->pressKey(Key::escape));
        EXPECT_EQ(host->topViewController(), menu) << "the next Escape goes back";

        // A message that has gone by itself leaves Escape its work.
        openTool();
        Alerts::shared().showToast(kind.text, kind.atTop, kind.length);
        host->advance(kind.seconds + 0.1);
        EXPECT_TRUE(host->pressKey(Key::escape));
        EXPECT_EQ(host->topViewController(), menu);

        // Another key acts; it closes a refusal, which has been seen, and leaves a glance its time,
        // which Escape still closes alone.
        openTool();
        show();
        EXPECT_TRUE(host->pressKey(Key::tab));
        EXPECT_EQ(kit::FocusNavigator::ringHolder(), button);
        EXPECT_EQ(Toast::shared().isShowing(), kind.length == ToastLength::glance);
        EXPECT_TRUE(host->pressKey(Key::escape));
        EXPECT_FALSE(Toast::shared().isShowing());
        EXPECT_EQ(host->topViewController(), kind.length == ToastLength::glance ? tool : menu);
        if (host->topViewController() == tool) host->pressKey(Key::escape);
        ASSERT_EQ(host->topViewController(), menu);
    }
}

TEST_F(ToastFixture, LongTextWrapsInsideThePanel) {
    Alerts::shared().showToast("Combination has been saved in \"Color Combinations > Saved\".");
    host->settle();
    auto label = Toast::shared().lbl()->frame();
    EXPECT_GT(label.height(), 25);
    EXPECT_LE(label.height(), 70);
    EXPECT_LE(label.width(), panel().width() - 8);
}

TEST_F(ToastFixture, ALongPathGrowsThePanelSoThatEveryLineStaysInside) {
    const std::string path = "/home/anna-maria/Documents/Paintings/Studies in colour/Tinctura exports/tinctura-private-data-2026-12-11-065202.json";
    for (bool atTop : {false, true}) {
        SCOPED_TRACE(atTop ? "top" : "bottom");
        Alerts::shared().showToast("Saved to " + path, atTop);
        host->settle();
        const auto& label = *Toast::shared().lbl();
        const auto inside = label.frame();
        EXPECT_GE(inside.y(), 8);
        EXPECT_LE(inside.maxY(), panel().height() - 8);
        EXPECT_GE(inside.height(), label.heightForWidth(inside.width()).value_or(0));
        EXPECT_GT(panel().height(), 70);
        if (atTop) EXPECT_EQ(panel().y(), 44 + 1 + 40 + 6);
        else EXPECT_EQ(panel().maxY(), 812 - 24);
        if (const char* dir = std::getenv("TINCTURA_SCREENSHOT_DIR"))
            host->screenshot(std::string(dir) + "/toast-long-path-" + (atTop ? "top" : "bottom") + ".png");
    }
}

TEST_F(ToastFixture, WithoutAKeyWindowNothingIsShownAndTheOldToastGoes) {
    Alerts::shared().showToast("first");
    host->settle();
    kit::Application::shared().removeWindow(host->window());
    Alerts::shared().showToast("second");
    EXPECT_FALSE(Toast::shared().isShowing());
    EXPECT_EQ(Alerts::shared().lastToastText(), "second");
}

} // namespace
} // namespace app
