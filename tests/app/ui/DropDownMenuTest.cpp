/*
 * Tests for the drop-down menu on a headless phone screen, with a caption view placed at y 200 to
 * 230 for the menu to centre on. `build` makes the menu with three titles and a delegate that
 * records every chosen index. A tap on the collapsed button opens the menu: the button leaves the
 * view, and a stack of rows takes its place. Choosing a row, tapping outside, or pressing Escape
 * closes the menu. The tests check the geometry, the delegate calls, the selection kept after
 * closing, and where the focus ring goes.
 */
#include "app/AppFixture.h"

#include "app/ui/DropDownMenu.h"
#include "kit/base/Make.h"
#include "kit/host/Headless.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/FocusNavigator.h"
#include "kit/ui/Layer.h"
#include "kit/ui/StackView.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

namespace app {
namespace {

struct Choices : DropDownMenuDelegate {
    std::vector<int> chosen;
    // Keeps every report in order, repeats included, so a second choice of the same row shows as a
    // second entry.
    void didSelectElement(int index) override { chosen.push_back(index); }
};

struct DropDownFixture : AppFixture {
    std::unique_ptr<kit::host::Headless> host;
    std::shared_ptr<kit::ViewController> screen = kit::make<kit::ViewController>();
    std::shared_ptr<kit::View> caption = kit::make<kit::View>(kit::Rect{20, 200, 150, 30});
    std::shared_ptr<Choices> choices = std::make_shared<Choices>();
    std::shared_ptr<DropDownMenu> menu;

    void SetUp() override {
        // Reset both before and after, so the shared application state of one test never reaches
        // the next.
        kit::Application::resetShared();
        AppFixture::SetUp();
        host = std::make_unique<kit::host::Headless>(kit::DeviceProfile::phone());
        host->setRootViewController(screen);
        screen->view()->addSubview(caption);
    }
    void TearDown() override {
        // The menu is released before the host whose window still holds its views.
        menu.reset();
        host.reset();
        AppFixture::TearDown();
        kit::Application::resetShared();
    }
    // Calling it again replaces the menu. The index given as `selected` need not be in range.
    void build(int selected) {
        // The settings screen's menu: stuck left, centred on its caption, 110 x 35, radius 3.
        menu = kit::make<DropDownMenu>(screen->view(), DropDownMenuStickTo::left, caption,
                                       std::vector<std::string>{"HEX", "RGB", "CMYK"}, selected,
                                       kit::Color::rgba(0.3218, 0.3422, 0.4126), kit::Color::whiteColor(), true, false,
                                       0, 10, 110, 35, 16, 3);
        menu->delegate = choices;
        // Settling lays out the button, so its frame is final before the checks.
        host->settle();
    }
};

TEST_F(DropDownFixture, CollapsedShowsTheChoiceOrTheFirstTitleWhenOutOfRange) {
    build(1);
    EXPECT_EQ(menu->menuButton()->titleForState(kit::ControlState::normal), "RGB");
    // x = 375 - 10 - 110 = 255. y centres the 35-high button on the caption's middle, 215: 215 -
    // 17.5 = 197.5.
    EXPECT_EQ(menu->menuButton()->frame(), (kit::Rect{375 - 10 - 110, 215 - 17.5, 110, 35}));
    EXPECT_EQ(menu->menuButton()->layer()->cornerRadius(), 3);
    build(5);
    // Index 5 is past the three titles, so the first title shows.
    EXPECT_EQ(menu->menuButton()->titleForState(kit::ControlState::normal), "HEX");
}

TEST_F(DropDownFixture, OpensInPlaceAndChoosingTellsTheDelegate) {
    build(0);
    host->tap(menu->menuButton());
    ASSERT_TRUE(menu->isOpen());
    EXPECT_EQ(menu->menuButton()->superview(), nullptr);
    auto stack = menu->buttonsStack();
    // Open, the stack has the button's origin and 3 rows x 35 = 105 in height.
    EXPECT_EQ(stack->frame(), (kit::Rect{375 - 10 - 110, 215 - 17.5, 110, 105}));
    EXPECT_EQ(haptics(), 1u);

    // minY + 87.5 is the middle of the third row, index 2.
    host->tap(kit::Point{stack->frame().midX(), stack->frame().minY() + 35 * 2.5});
    EXPECT_EQ(choices->chosen, std::vector<int>{2});
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(menu->menuButton()->titleForState(kit::ControlState::normal), "CMYK");

    // The row already chosen is reported again.
    host->tap(menu->menuButton());
    host->tap(kit::Point{stack->frame().midX(), stack->frame().minY() + 35 * 2.5});
    EXPECT_EQ(choices->chosen, (std::vector<int>{2, 2}));
}

TEST_F(DropDownFixture, ATapOutsideClosesWithoutAChoice) {
    build(1);
    host->tap(menu->menuButton());
    host->tap(kit::Point{100, 600});
    EXPECT_FALSE(menu->isOpen());
    EXPECT_TRUE(choices->chosen.empty());
    EXPECT_EQ(menu->selectedElement(), 1);
    EXPECT_EQ(menu->menuButton()->titleForState(kit::ControlState::normal), "RGB");
    // The tap that closed the menu was caught by a recogniser on the screen's view, which is gone
    // again once the menu closes.
    EXPECT_TRUE(screen->view()->gestureRecognizers().empty());
}

TEST_F(DropDownFixture, TheKeysOpenItMoveARingThroughItsRowsAndLeaveTheRingOnItsButton) {
    using kit::host::Key;
    build(0);
    ASSERT_TRUE(host->pressKey(Key::tab));
    ASSERT_EQ(kit::FocusNavigator::ringHolder(), menu->menuButton());
    ASSERT_TRUE(host->pressKey(Key::enter));
    ASSERT_TRUE(menu->isOpen());
    ASSERT_TRUE(host->pressKey(Key::escape));
    EXPECT_FALSE(menu->isOpen());
    // Closing rebuilds the menu button, and the ring moves to the new one.
    EXPECT_EQ(kit::FocusNavigator::ringHolder(), menu->menuButton()) << "the rebuilt button has the ring";

    ASSERT_TRUE(host->pressKey(Key::space));
    // From the open menu, two Downs land on the second row, index 1.
    ASSERT_TRUE(host->pressKey(Key::down));
    ASSERT_TRUE(host->pressKey(Key::down));
    EXPECT_EQ(kit::FocusNavigator::ringHolder(), menu->buttonsStack()->arrangedSubviews()[1]);
    ASSERT_TRUE(host->pressKey(Key::enter));
    EXPECT_EQ(choices->chosen, std::vector<int>{1});
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(menu->menuButton()->titleForState(kit::ControlState::normal), "RGB");
    EXPECT_EQ(kit::FocusNavigator::ringHolder(), menu->menuButton());
    EXPECT_TRUE(menu->menuButton()->layer()->ring());
}

TEST_F(DropDownFixture, StuckToTheTopAsACapsule) {
    auto top = kit::make<DropDownMenu2>(screen->view(), DropDownMenuStickTo::top, nullptr,
                                        std::vector<std::string>{"RGB", "CMYK", "RYB"}, 0, kit::Color::blackColor(),
                                        kit::Color::whiteColor(), true, true, 60, 0, 240, 50, 18, 3);
    host->settle();
    // Centred: (375 - 240) / 2 = 67.5. The 44 is added ahead of the 60 offset.
    EXPECT_EQ(top->menuButton()->frame(), (kit::Rect{(375 - 240) / 2.0, 44 + 60, 240, 50}));
    // As a capsule, the radius is half the 50 height; the radius argument of 3 does not apply.
    EXPECT_EQ(top->menuButton()->layer()->cornerRadius(), 25);
}

} // namespace
} // namespace app
