// Menus and sheets from the keyboard: Up and Down move a ring that shows through the entries,
// Return takes the ringed one, Escape closes and gives the ring back to the control that opened
// the menu, and no key acts on a view that does not show.
#include "PixelChange.h"

#include "kit/base/Make.h"
#include "kit/host/Headless.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/FocusNavigator.h"
#include "kit/ui/Layer.h"
#include "kit/ui/StackView.h"
#include "kit/ui/TapGesture.h"
#include "kit/ui/ViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit::host {
namespace {

// True while the view's layer carries a ring, whichever view the navigator says holds it.
bool ringed(const View& view) { return view.layer()->ring().has_value(); }

// A screen with a button that opens a menu of three entries over itself (hiding while it is
// open, as the app's mode buttons do); the menu closes on a choice or Escape.
struct MenuScreen : ::testing::Test {
    Headless host;
    std::shared_ptr<ViewController> screen = kit::make<ViewController>();
    std::shared_ptr<Button> opener = kit::make<Button>();
    std::shared_ptr<StackView> menu = kit::make<StackView>();
    std::vector<std::shared_ptr<Button>> entries;
    // Titles of the entries taken, in order, so a test can tell which entry a key acted on.
    std::vector<std::string> chosen;

    void SetUp() override {
        // The shared Application is reset in both SetUp and TearDown so that no focus or ring
        // state carries over between tests.
        Application::resetShared();
        host.setRootViewController(screen);
        View& root = *screen->view();
        root.setBackgroundColor(Color::gray(0.15));
        opener->setFrame({100, 100, 160, 44});
        opener->setTitle("Mode");
        // The opener acts on touch-up-inside while the entries act on touch-down; the keys must
        // work for either event.
        opener->addTarget(nullptr, "open", ControlEvent::touchUpInside, [this](Control&) { open(); });
        root.addSubview(opener);
        // Same origin as the opener; 132 points split equally over three entries makes each 44
        // tall, the opener's height.
        menu->setFrame({100, 100, 160, 132});
        menu->setAxis(layout::Axis::vertical);
        menu->setDistribution(StackDistribution::fillEqually);
        menu->setHidden(true);
        // Escape inside the menu runs this action, which both hides the menu and shows the opener
        // again.
        menu->setEscapeAction([this] { close(); });
        for (const char* title : {"One", "Two", "Three"}) {
            auto entry = kit::make<Button>();
            entry->setTitle(title);
            entry->setBackgroundColor(Color::gray(0.3));
            // title points at a string literal, so capturing the pointer stays valid after the
            // loop.
            entry->addTarget(nullptr, "choose", ControlEvent::touchDown, [this, title](Control&) {
                chosen.push_back(title);
                close();
            });
            menu->addArrangedSubview(entry);
            entries.push_back(entry);
        }
        root.addSubview(menu);
        // Lays the views out before any key press or render depends on their frames.
        host.settle();
    }
    void TearDown() override { Application::resetShared(); }
    void open() {
        opener->setHidden(true);
        menu->setHidden(false);
    }
    void close() {
        opener->setHidden(false);
        menu->setHidden(true);
    }
    // Reads the navigator's current holder, which may be null when no view holds the ring.
    std::shared_ptr<View> ringHolder() { return FocusNavigator::ringHolder(); }
};

TEST_F(MenuScreen, DownAndUpMoveAShownRingThroughTheEntriesAndReturnTakesTheRingedOne) {
    // With the menu hidden, the opener is the only control shown, so the first Tab must ring it.
    ASSERT_TRUE(host.pressKey(Key::tab));
    ASSERT_EQ(ringHolder(), opener);
    ASSERT_TRUE(host.pressKey(Key::enter));
    ASSERT_FALSE(menu->isHidden());
    // Enter returns false: no shown control holds the ring, since the ringed opener is now hidden.
    EXPECT_FALSE(host.pressKey(Key::enter)) << "no entry has the ring yet, and the hidden button is not pressed";
    EXPECT_TRUE(chosen.empty());

    // The second entry's rectangle in window coordinates, where the rendered pixels are compared.
    const Rect second = entries[1]->convertRectTo(entries[1]->bounds(), nullptr);
    const Image before = host.render();
    ASSERT_TRUE(host.pressKey(Key::down));
    EXPECT_EQ(ringHolder(), entries[0]);
    ASSERT_TRUE(host.pressKey(Key::down));
    EXPECT_EQ(ringHolder(), entries[1]);
    const Image after = host.render();
    EXPECT_GT(pixelchange::changedPixels(before, after, second), 400) << "the ring shows round the second entry";
    // Counts changes over the whole 375 by 800 window apart from the second entry's rectangle,
    // which must be none.
    EXPECT_EQ(pixelchange::changedPixels(before, after, {0, 0, 375, 800}, second), 0) << "and nothing else changes";
    // Down moves to the third entry and Up brings the ring back to the second, so both directions
    // are checked.
    ASSERT_TRUE(host.pressKey(Key::down));
    ASSERT_TRUE(host.pressKey(Key::up));
    EXPECT_EQ(ringHolder(), entries[1]);

    EXPECT_TRUE(host.pressKey(Key::enter));
    EXPECT_EQ(chosen, std::vector<std::string>{"Two"});
    EXPECT_TRUE(menu->isHidden());
    // Taking an entry closes the menu through its action, and the ring returns to the opener that
    // opened it.
    EXPECT_EQ(ringHolder(), opener) << "the ring is back on the button that opened the menu";
    EXPECT_TRUE(ringed(*opener));
}

TEST_F(MenuScreen, EscapeClosesTheMenuAndALaterReturnPressesTheOpenerNotTheHiddenEntry) {
    ASSERT_TRUE(host.pressKey(Key::tab));
    // Space presses the ringed opener just as Enter does.
    ASSERT_TRUE(host.pressKey(Key::space));
    ASSERT_TRUE(host.pressKey(Key::down));
    ASSERT_TRUE(host.pressKey(Key::down));
    ASSERT_EQ(ringHolder(), entries[1]);
    const Image open = host.render();

    // Escape runs the menu's escape action; the ring must not stay on the now hidden entry.
    ASSERT_TRUE(host.pressKey(Key::escape));
    EXPECT_TRUE(menu->isHidden());
    EXPECT_EQ(ringHolder(), opener);
    EXPECT_FALSE(ringed(*entries[1]));
    const Image closed = host.render();
    const Rect button = opener->convertRectTo(opener->bounds(), nullptr);
    // Over 400 changed pixels where the button sits: it is drawn again, with its ring.
    EXPECT_GT(pixelchange::changedPixels(open, closed, button), 400) << "the button shows again, ringed";

    // Enter acts on the shown opener, reopening the menu, not on the hidden entry that held the
    // ring before.
    EXPECT_TRUE(host.pressKey(Key::enter));
    EXPECT_TRUE(chosen.empty()) << "the entry that had the ring does not show: it takes no key";
    EXPECT_FALSE(menu->isHidden()) << "Return pressed the button with the ring: the menu is open again";

    // A menu closed by a click: the next key finds the ring on the button again.
    ASSERT_TRUE(host.pressKey(Key::down));
    // Closing directly, as a click would, bypasses the keys; the next Down must find the ring on
    // the opener.
    close();
    // Down returns false outside the menu since there is no list to move through.
    EXPECT_FALSE(host.pressKey(Key::down));
    EXPECT_EQ(ringHolder(), opener);
}

TEST_F(MenuScreen, AKeyNeverActsOnAControlThatStoppedShowing) {
    // Counted by a second target on the opener, so any press by a key would show up here.
    int pressed = 0;
    opener->addTarget(nullptr, "count", ControlEvent::touchUpInside, [&](Control&) { ++pressed; });
    ASSERT_TRUE(host.pressKey(Key::tab));
    // Three ways to stop showing: hiding the opener, making the whole root transparent, and
    // turning off its interaction.
    for (auto hide : std::vector<std::function<void(bool)>>{[&](bool h) { opener->setHidden(h); },
                                                             [&](bool h) { screen->view()->setAlpha(h ? 0 : 1); },
                                                             [&](bool h) { opener->setUserInteractionEnabled(!h); }}) {
        hide(true);
        EXPECT_FALSE(host.pressKey(Key::enter));
        EXPECT_FALSE(host.pressKey(Key::space));
        // Each way is undone before the next, so only one of them applies at a time.
        hide(false);
    }
    EXPECT_EQ(pressed, 0);
}

TEST_F(MenuScreen, ReturnOnAControlWorkedByATapGestureDoesWhatTheTapDoes) {
    int taps = 0;
    auto tapped = kit::make<Button>();
    tapped->setFrame({100, 300, 160, 44});
    // The button has no key target of its own; the tap gesture is its only action.
    tapped->addGestureRecognizer(kit::make<TapGesture>([&](GestureRecognizer&) { ++taps; }));
    screen->view()->addSubview(tapped);
    host.settle();
    // One tap by touch gives the reference count of 1.
    host.tap(tapped);
    ASSERT_EQ(taps, 1) << "the reference: a tap";
    while (ringHolder() != tapped) ASSERT_TRUE(host.pressKey(Key::tab));
    EXPECT_TRUE(host.pressKey(Key::enter));
    EXPECT_TRUE(host.pressKey(Key::space));
    // One tap and then Enter and Space each doing what the tap does give 3.
    EXPECT_EQ(taps, 3);
}

TEST_F(MenuScreen, InAnActionSheetDownDownReturnTakesTheSecondEntryAndEscapeGivesTheRingBack) {
    std::string taken;
    auto sheet = [&] {
        // A sheet of three actions and Cancel; each default action records its title in taken.
        auto more = AlertController::make("More:", "", AlertControllerStyle::actionSheet);
        for (const char* title : {"Open in editor", "Open in light tool", "Save as image"})
            more->addAction(AlertAction::make(title, AlertActionStyle::defaultStyle, [&](AlertAction& a) { taken = a.title(); }));
        more->addAction(AlertAction::make("Cancel", AlertActionStyle::cancel));
        screen->presentViewController(more, false);
        // Advancing the host lets the presentation run before the sheet is looked for.
        host.advance(1);
        return more;
    };
    // The menu-opening target is removed so the opener now presents only the sheet.
    opener->removeTarget(nullptr, "", ControlEvent::allEvents);
    opener->addTarget(nullptr, "more", ControlEvent::touchUpInside, [&](Control&) { sheet(); });
    ASSERT_TRUE(host.pressKey(Key::tab));
    ASSERT_TRUE(host.pressKey(Key::enter));
    host.advance(1);
    ASSERT_TRUE(host.presentedAlert());
    // Enter is refused until a key has put the ring on an entry.
    EXPECT_FALSE(host.pressKey(Key::enter)) << "a sheet has no default entry";
    ASSERT_TRUE(host.pressKey(Key::down));
    // Two Downs ring the first and then the second action, so Enter takes the second one.
    ASSERT_TRUE(host.pressKey(Key::down));
    ASSERT_TRUE(host.pressKey(Key::enter));
    host.advance(1);
    EXPECT_EQ(taken, "Open in light tool");
    // After the sheet closes, the ring is back on the opener that presented it.
    EXPECT_EQ(ringHolder(), opener);

    ASSERT_TRUE(host.pressKey(Key::enter));
    host.advance(1);
    // Up with nothing ringed starts at the last entry, which is Cancel.
    ASSERT_TRUE(host.pressKey(Key::up));
    auto ringedTitle = std::dynamic_pointer_cast<Button>(ringHolder());
    ASSERT_TRUE(ringedTitle);
    EXPECT_EQ(ringedTitle->currentTitle(), "Cancel") << "Up from nothing starts at the last entry";
    // Escape dismisses the sheet and gives the ring back to the opener.
    ASSERT_TRUE(host.pressKey(Key::escape));
    host.advance(1);
    EXPECT_FALSE(host.presentedAlert());
    EXPECT_EQ(ringHolder(), opener);
}

TEST_F(MenuScreen, ARingLeftBehindAMenuOrSheetOpenedWithTheMouseIsNotDrawnUntilItCloses) {
    auto other = kit::make<Button>();
    other->setFrame({100, 300, 160, 44});
    other->setBackgroundColor(Color::gray(0.3));
    screen->view()->addSubview(other);
    host.settle();
    const Rect otherFrame = other->convertRectTo(other->bounds(), nullptr);
    // The picture with no ring anywhere, the baseline for both pixel comparisons.
    const Image plain = host.render();
    while (ringHolder() != other) ASSERT_TRUE(host.pressKey(Key::tab));
    ASSERT_GT(pixelchange::changedPixels(plain, host.render(), otherFrame), 400) << "the reference: the ring shows";

    // Opened by a tap, the menu leaves the ring on the other button but must stop drawing it
    // there.
    host.tap(opener);
    ASSERT_FALSE(menu->isHidden());
    EXPECT_FALSE(ringed(*other));
    EXPECT_EQ(pixelchange::changedPixels(plain, host.render(), otherFrame), 0) << "no ring beside the open menu";
    ASSERT_TRUE(host.pressKey(Key::down));
    // The first Down starts inside the open menu, at its first entry.
    EXPECT_EQ(ringHolder(), entries[0]) << "the keys start in the menu";
    ASSERT_TRUE(host.pressKey(Key::escape));
    // Escape gives the ring back to where it was before the menu opened, not to the opener.
    EXPECT_EQ(ringHolder(), other) << "and give the ring back where it was";
    EXPECT_TRUE(ringed(*other));

    // A sheet over the whole screen, opened and closed with the mouse.
    opener->removeTarget(nullptr, "", ControlEvent::allEvents);
    // The opener now presents a sheet with no key involved, to check the same rule over a
    // full-screen sheet.
    opener->addTarget(nullptr, "more", ControlEvent::touchUpInside, [&](Control&) {
        auto more = AlertController::make("More:", "", AlertControllerStyle::actionSheet);
        more->addAction(AlertAction::make("Open in editor", AlertActionStyle::defaultStyle));
        more->addAction(AlertAction::make("Cancel", AlertActionStyle::cancel));
        screen->presentViewController(more, false);
    });
    host.tap(opener);
    host.advance(1);
    ASSERT_TRUE(host.presentedAlert());
    EXPECT_FALSE(ringed(*other));
    // Cancel answered by touch, and the held ring is drawn again on the other button.
    ASSERT_TRUE(host.answerAlert("Cancel"));
    host.advance(1);
    EXPECT_TRUE(ringed(*other));
    EXPECT_EQ(ringHolder(), other);
}

TEST_F(MenuScreen, AButtonThatHidesItselfWhenPressedPassesTheRingToTheNextControl) {
    // As the colour-buffer buttons: pressed, they are done and hide.
    auto buffer = kit::make<Button>();
    // In the opener's row, to its right, so the second Tab reaches it after the opener.
    buffer->setFrame({300, 110, 24, 24});
    // Hides itself on touch-down, as taking a buffer colour does.
    buffer->addTarget(nullptr, "take", ControlEvent::touchDown, [&](Control&) { buffer->setHidden(true); });
    auto after = kit::make<Button>();
    after->setFrame({100, 300, 160, 44});
    for (const auto& button : {buffer, after}) screen->view()->addSubview(button);
    host.settle();

    ASSERT_TRUE(host.pressKey(Key::tab));
    ASSERT_TRUE(host.pressKey(Key::tab));
    ASSERT_EQ(ringHolder(), buffer);
    for (Key press : {Key::enter, Key::space}) {
        // Shown again and ringed again before each key, so both Enter and Space start from the
        // same state.
        buffer->setHidden(false);
        host.settle();
        // Puts the ring back on the buffer button, where the previous pass had moved it away.
        FocusNavigator::returnFocus(buffer);
        ASSERT_TRUE(host.pressKey(press));
        EXPECT_TRUE(buffer->isHidden());
        // The ring passes to the next control in order, and it is drawn there.
        EXPECT_EQ(ringHolder(), after);
        EXPECT_TRUE(ringed(*after));
    }

    // Pressed with the mouse, the ring goes on from where the button was, either way.
    for (Key key : {Key::tab, Key::backTab}) {
        buffer->setHidden(false);
        host.settle();
        FocusNavigator::returnFocus(buffer);
        host.tap(buffer);
        ASSERT_TRUE(buffer->isHidden());
        ASSERT_TRUE(host.pressKey(key));
        // Tab goes on to the control after the hidden button, Back-Tab to the opener before it;
        // the cast gives both branches one pointer type.
        EXPECT_EQ(ringHolder(), key == Key::tab ? std::static_pointer_cast<View>(after) : opener);
    }
}

} // namespace
} // namespace kit::host
