/*
 * Drives the main menu through a headless host built from the registered Main storyboard. It
 * checks the first page's tile titles and how they fill the column, the second page that More
 * Tools pushes and how it lines up with that column, and that tiles push only scenes the
 * storyboard has a factory for. It also covers haptics and the idle timer around segues and going
 * back, the rating check on each appearance, and where the keyboard focus ring lands after
 * returning. MenuFixture clears and re-registers the Main storyboard around each test, so scenes
 * one test registers do not reach the next. show() must run before a test touches host, nav or
 * menu.
 */
#include "app/AppFixture.h"
#include "PixelChange.h"

#include "app/menus/MainMenuSecondPageVC.h"
#include "app/menus/MainMenuVC.h"
#include "app/menus/MainStoryboard.h"
#include "kit/base/Make.h"
#include "kit/host/Headless.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/FocusNavigator.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StackView.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Window.h"

#include <cstdlib>
#include <functional>

namespace app {
namespace {

// An empty view controller that tests register as a scene's factory, so a Tool on top of the
// navigation stack shows the tile's segue ran without needing the real screen.
class Tool : public kit::ViewController {};

// Holds the headless host, the navigation controller it shows and the menu at its top; host is
// owned here and released in TearDown before the storyboard is cleared.
struct MenuFixture : AppFixture {
    std::unique_ptr<kit::host::Headless> host;
    std::shared_ptr<kit::NavigationController> nav;
    std::shared_ptr<MainMenuVC> menu;

    // The shared application is reset before the base fixture sets up, and the Main storyboard is
    // emptied before registerMainStoryboard runs, so each test starts with only the scenes it
    // adds.
    void SetUp() override {
        kit::Application::resetShared();
        AppFixture::SetUp();
        kit::Storyboard::named("Main")->clear();
        registerMainStoryboard();
    }
    // Empties the rating-check hook and releases the host before the storyboard is cleared, then
    // tears down the base fixture and resets the shared application again.
    void TearDown() override {
        MainMenuVC::setRatingCheck({});
        host.reset();
        kit::Storyboard::named("Main")->clear();
        AppFixture::TearDown();
        kit::Application::resetShared();
    }
    // Builds a fresh host for the given device and roots it in the storyboard's initial
    // controller, which must be a navigation controller topped by a MainMenuVC; a failed cast
    // leaves menu null and stops the test here. Calling it again, as the ring test does once per
    // device, replaces the previous host and stack.
    void show(kit::DeviceProfile profile = kit::DeviceProfile::phone()) {
        host = std::make_unique<kit::host::Headless>(profile);
        nav = std::dynamic_pointer_cast<kit::NavigationController>(
            kit::Storyboard::named("Main")->instantiateInitialViewController());
        host->setRootViewController(nav);
        menu = std::dynamic_pointer_cast<MainMenuVC>(nav->topViewController());
        ASSERT_NE(menu, nullptr);
    }
};

TEST_F(MenuFixture, FirstPageTilesAndTheirTitles) {
    show();
    // Outlet names and titles differ (valueChecker shows AR Stencil, grayscale shows More
    // Tools...), so these pairs, not the names, say which tile is which; each weak pointer is
    // locked at the comparison.
    const std::pair<std::weak_ptr<kit::Button>, std::string> tiles[] = {
        {menu->digitalColorWheel, "Digital Zovez Aziva"}, {menu->classicColorWheel, "Classic Zovez Aziva"},
        {menu->colorCombinations, "Color Combinations"},  {menu->swatches, "Swatches"},
        {menu->colorPicker, "Color Picker"},              {menu->imageColors, "Image Colors"},
        {menu->colorMixing, "Color Mixing"},              {menu->valueChecker, "AR Stencil"},
        {menu->grayscale, "More Tools..."},
    };
    for (const auto& [tile, title] : tiles) EXPECT_EQ(tile.lock()->titleForState(kit::ControlState::normal), title);
    // The tiles fill the column top to bottom without gaps.
    auto stack = menu->menuSV.lock();
    EXPECT_EQ(menu->digitalColorWheel.lock()->frame().minY(), 0);
    // EXPECT_NEAR rather than EXPECT_EQ leaves room for rounding when the stack's height is shared
    // among the tiles.
    EXPECT_NEAR(menu->grayscale.lock()->frame().maxY(), stack->frame().height(), 0.01);
}

// The second page takes its top padding and item height from the first page's stack and tile, so
// with a tile height h its seventh item ends at the stack's top plus 7h.
TEST_F(MenuFixture, MoreToolsOpensTheSecondPageLinedUpWithTheColumn) {
    show();
    host->tap(menu->grayscale.lock());
    auto page = std::dynamic_pointer_cast<MainMenuSecondPageVC>(nav->topViewController());
    ASSERT_NE(page, nullptr);
    auto stack = menu->menuSV.lock();
    double tile = menu->grayscale.lock()->frame().height();
    EXPECT_EQ(page->topPadding, stack->frame().minY());
    EXPECT_EQ(page->menuItemHeight, tile);
    EXPECT_NEAR(page->firstMenuItem()->frame().minY(), stack->frame().minY(), 0.01);
    EXPECT_NEAR(page->seventhMenuItem()->frame().maxY(), stack->frame().minY() + 7 * tile, 0.01);
    EXPECT_EQ(page->firstMenuItem()->frame().width(), 375);
    EXPECT_EQ(page->menuTitle()->text(), "Choose a tool");
    EXPECT_NEAR(page->menuTitle()->frame().maxY(), page->firstMenuItem()->frame().minY() - 17, 0.01);
    EXPECT_EQ(page->backButton()->frame(), (kit::Rect{0, 44 + 1, 45, 40}));
}

TEST_F(MenuFixture, SecondPageTilesFollowTheGivenGeometry) {
    show();
    auto page = kit::make<MainMenuSecondPageVC>();
    // Geometry is set by hand before the push: with topPadding 180 and menuItemHeight 60, the
    // first item sits at y 180 and the seventh ends at 180 + 7 × 60 = 600.
    page->menuItemHeight = 60;
    page->topPadding = 180;
    nav->pushViewController(page, false);
    host->settle();
    EXPECT_EQ(page->firstMenuItem()->frame(), (kit::Rect{0, 180, 375, 60}));
    EXPECT_EQ(page->seventhMenuItem()->frame().maxY(), 600);
    const std::string titles[] = {"Non-Digital Zovez Aziva", "Value Checker", "Custom Hue", "Light",
                                  "Value Breaker",           "Contrast Ratio", "Color Group"};
    const std::shared_ptr<kit::Button> items[] = {page->firstMenuItem(), page->secondMenuItem(), page->thirdMenuItem(),
                                                  page->fourthMenuItem(), page->fifthMenuItem(), page->sixthMenuItem(),
                                                  page->seventhMenuItem()};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(items[i]->titleForState(kit::ControlState::normal), titles[i]);
}

// The AR stencil tile first meets an empty factory and leaves the menu on top; once
// scene::arStencil and scene::zel both get Tool factories, that tile and the abstract colour wheel
// tile each push a Tool.
TEST_F(MenuFixture, TilesOpenRegisteredScreensAndOthersDoNothing) {
    show();
    kit::Storyboard::named("Main")->registerScene(scene::arStencil, {}); // as if none were registered
    host->tap(menu->valueChecker.lock()); // the AR stencil tile
    EXPECT_EQ(nav->topViewController(), menu) << "no AR stencil screen registered";

    auto board = kit::Storyboard::named("Main");
    board->registerScene(scene::arStencil, [] { return kit::make<Tool>(); });
    board->registerScene(scene::zel, [] { return kit::make<Tool>(); });
    host->tap(menu->valueChecker.lock()); // the AR stencil tile
    EXPECT_NE(std::dynamic_pointer_cast<Tool>(nav->topViewController()), nullptr);
    // Popping without animation puts the menu back on top at once, so the next tap starts from it.
    nav->popViewController(false);
    host->tap(menu->abstractColorWheel.lock());
    EXPECT_NE(std::dynamic_pointer_cast<Tool>(nav->topViewController()), nullptr) << "segue to the abstract wheel";
}

TEST_F(MenuFixture, SettingsSegueGivesAHapticAndReturningEnablesTheIdleTimer) {
    show();
    kit::Storyboard::named("Main")->registerScene(scene::settings, [] { return kit::make<Tool>(); });
    // The second page's fourth item is titled Light in the titles test, so this factory is what
    // the touch-down below pushes.
    kit::Storyboard::named("Main")->registerScene(scene::light, [] { return kit::make<Tool>(); });
    host->tap(menu->settingsButton.lock());
    EXPECT_EQ(haptics(), 1u);
    // The idle timer is disabled by hand just before the pop, so reading it as enabled afterwards
    // can only come from the menu reappearing.
    kit::Application::shared().setIdleTimerDisabled(true);
    nav->popViewController(false);
    EXPECT_FALSE(kit::Application::shared().isIdleTimerDisabled());

    // The second page's tiles act on touch-down; its back button pops with a haptic.
    host->tap(menu->grayscale.lock());
    auto page = std::dynamic_pointer_cast<MainMenuSecondPageVC>(nav->topViewController());
    ASSERT_NE(page, nullptr);
    host->touchDown(1, page->fourthMenuItem()->frame().center());
    EXPECT_NE(std::dynamic_pointer_cast<Tool>(nav->topViewController()), nullptr);
    // The Tool is checked before touchUp, which is what tells an action on touch-down apart from
    // one on a full tap.
    host->touchUp(1, page->fourthMenuItem()->frame().center());
    nav->popViewController(false);
    // The count is taken after the pop, so the +1 below belongs to the back button alone.
    std::size_t before = haptics();
    host->tap(page->backButton());
    EXPECT_EQ(nav->topViewController(), menu);
    EXPECT_EQ(haptics(), before + 1);
}

TEST_F(MenuFixture, BackSwipeOnTheStripPopsWithoutAHaptic) {
    show();
    host->tap(menu->grayscale.lock());
    std::size_t before = haptics();
    // Below the tiles: they lie over the strip and take touches where they are.
    host->swipeRight({5, 750});
    // A back swipe pops to the menu as the back button does, but leaves the haptic count where it
    // was.
    EXPECT_EQ(nav->topViewController(), menu);
    EXPECT_EQ(haptics(), before);
}

// The hook replaces the real check and records each period it receives; showing the menu and
// returning to it from the second page are two appearances, hence two entries, each 9.
TEST_F(MenuFixture, EveryAppearanceRunsTheRatingCheck) {
    std::vector<int> periods;
    MainMenuVC::setRatingCheck([&](int period, kit::ViewController&) { periods.push_back(period); });
    show();
    host->tap(menu->grayscale.lock());
    nav->popViewController(false);
    EXPECT_EQ(periods, (std::vector<int>{9, 9}));
}

// For each device profile plus the named 900x700 one, Tab is pressed until More Tools holds the
// ring (giving up after 20 presses). Enter then opens the second page, and each way back must
// return to the menu with the ring drawn round that tile again and not round the settings gear.
TEST_F(MenuFixture, GoingBackLeavesTheRingOnTheTileThatOpenedTheScreenInEveryWindow) {
    const auto all = kit::DeviceProfile::all();
    auto devices = std::vector<kit::DeviceProfile>(all.begin(), all.end());
    devices.push_back(*kit::DeviceProfile::named("900x700"));
    for (const auto& device : devices) {
        SCOPED_TRACE(device.name);
        show(device);
        const auto tile = menu->grayscale.lock();  // "More Tools...", the second page
        const auto gear = menu->settingsButton.lock();
        // Frames are converted to window coordinates because the rendered images are compared
        // inside these rectangles.
        const auto inWindow = [](const std::shared_ptr<kit::View>& view) {
            return view->convertRectTo(view->bounds(), nullptr);
        };
        const kit::Rect tileFrame = inWindow(tile), gearFrame = inWindow(gear);
        // The reference render is taken before the tile has focus, so a change inside its frame
        // afterwards is the ring.
        const kit::Image plain = host->render();
        for (int i = 0; i < 20 && kit::FocusNavigator::ringHolder() != tile; ++i) host->pressKey(kit::host::Key::tab);
        ASSERT_EQ(kit::FocusNavigator::ringHolder(), tile);

        const std::vector<std::pair<const char*, std::function<void(MainMenuSecondPageVC&)>>> ways = {
            {"Escape", [&](MainMenuSecondPageVC&) { host->pressKey(kit::host::Key::escape); }},
            {"the back button from the keys",
             [&](MainMenuSecondPageVC& page) {
                 // Tab moves the ring on until the page's back button holds it; a press the host
                 // reports as unhandled fails the assertion.
                 while (kit::FocusNavigator::ringHolder() != page.backButton())
                     ASSERT_TRUE(host->pressKey(kit::host::Key::tab));
                 host->pressKey(kit::host::Key::enter);
             }},
        };
        for (const auto& [name, goBack] : ways) {
            SCOPED_TRACE(name);
            // Enter acts on the ring's holder, so the second way back only reopens the page if the
            // first left the ring on More Tools.
            ASSERT_TRUE(host->pressKey(kit::host::Key::enter));
            auto page = std::dynamic_pointer_cast<MainMenuSecondPageVC>(nav->topViewController());
            ASSERT_NE(page, nullptr);
            goBack(*page);
            ASSERT_EQ(nav->topViewController(), menu);
            const kit::Image back = host->render();
            // More than 400 changed pixels in the tile's frame counts as a visible ring, while the
            // gear's frame must match the unfocused render exactly.
            EXPECT_GT(pixelchange::changedPixels(plain, back, tileFrame), 400) << "the ring shows round the tile";
            EXPECT_EQ(pixelchange::changedPixels(plain, back, gearFrame), 0) << "and not on the gear";
            // Written only when the environment variable is set; both ways back use the same file
            // name per device, so the later one replaces the earlier.
            if (const char* dir = std::getenv("TINCTURA_SCREENSHOT_DIR"))
                host->screenshot(std::string(dir) + "/back-ring-" + device.name + ".png");
        }
    }
}

} // namespace
} // namespace app
