/*
 * Drives a headless host with Tab, Shift+Tab, Return, Space, arrow and Escape presses, and checks
 * where the focus ring lands and what each key does to the control that holds it. Each test builds
 * its screen with place, which makes a view, sets its frame and tag and adds it to a parent.
 * Results are read through ringed, ringColor, an Events counter keyed by control tag, and
 * FocusNavigator's focused and ringHolder queries. The fixture resets the shared Application
 * around every test so no screen or ring carries over. The grid tests share GridScreen and the
 * Items data source, whose cells take their item number as their tag.
 */
#include "kit/host/Headless.h"

#include "kit/base/Make.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/FocusNavigator.h"
#include "kit/ui/FocusRing.h"
#include "kit/ui/Layer.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TapGesture.h"
#include "kit/ui/SegmentedControl.h"
#include "kit/ui/Slider.h"
#include "kit/ui/Switch.h"
#include "kit/ui/ViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace kit::host {
namespace {

struct FocusKeysFixture : ::testing::Test {
    // Resetting on both sides keeps one test's windows, focus and ring holder out of the next,
    // even when a test stops early on a failed assertion.
    void SetUp() override { Application::resetShared(); }
    void TearDown() override { Application::resetShared(); }
};

// True only when a ring is set with FocusRing's own width and one of its two colours, so a border
// or ring of another kind does not count.
bool ringed(const std::shared_ptr<View>& view) {
    const auto& ring = view->layer()->ring();
    return ring && ring->width == FocusRing::width && (ring->color == FocusRing::lightColor() || ring->color == FocusRing::darkColor());
}

// With no ring set, this falls back to a default Layer::Ring's colour instead of failing, so
// callers compare colours only where a ring is expected.
Color ringColor(const std::shared_ptr<View>& view) { return view->layer()->ring().value_or(Layer::Ring{}).color; }

// Counts the events each control sent, by the control's tag.
struct Events {
    // Keyed by (tag, event): controls that share a tag share counts, and a pair never sent has no
    // entry at all.
    std::map<std::pair<int, ControlEvent>, int> counts;
    // Registers one target per event on each control with this as the target and a lambda that
    // captures this, so the Events object must outlive any event the control can still send.
    void watch(const std::shared_ptr<Control>& control) {
        for (auto event : {ControlEvent::touchDown, ControlEvent::touchUpInside, ControlEvent::valueChanged})
            control->addTarget(this, "count", event, [this, event](Control& sender) { ++counts[{sender.tag(), event}]; });
    }
    // Looks the pair up without inserting, so asking about an event that was never sent gives 0
    // and leaves counts unchanged.
    int operator()(int tag, ControlEvent event) const {
        auto it = counts.find({tag, event});
        return it == counts.end() ? 0 : it->second;
    }
};

// The frame is set before the view joins its parent, and the tag set here is what Events and
// FocusNavigator's tag() report.
template <class T> std::shared_ptr<T> place(View& parent, Rect frame, int tag) {
    auto view = kit::make<T>();
    view->setFrame(frame);
    view->setTag(tag);
    parent.addSubview(view);
    return view;
}

TEST_F(FocusKeysFixture, TabVisitsTheShownControlsInReadingOrderAndTheKeysUseTheOneWithTheRing) {
    Headless host;
    auto screen = kit::make<ViewController>();
    host.setRootViewController(screen);
    View& root = *screen->view();
    // Added out of order: the ring goes by where they show, rows from the top, each from the left.
    auto slider = place<Slider>(root, {20, 200, 200, 31}, 3);
    // Right sits 4 points higher than left, yet left is expected first: the two overlap
    // vertically, so they read as one row ordered by x.
    auto right = place<Button>(root, {200, 100, 100, 44}, 2);
    auto left = place<Button>(root, {20, 104, 100, 40}, 1);
    // The switch (y 205) shares a row with the slider (y 200), so it follows the slider as tag 4.
    auto toggle = place<Switch>(root, {260, 205, 51, 31}, 4);
    auto segments = place<SegmentedControl>(root, {20, 300, 300, 32}, 5);
    for (const char* title : {"a", "b", "c"}) segments->insertSegment(title, segments->numberOfSegments());
    segments->setSelectedSegmentIndex(0);
    auto plus = place<Button>(root, {20, 400, 44, 44}, 6);
    // The hidden, disabled and off-window buttons (tags 7, 8, 9) must never appear in the visited
    // order.
    place<Button>(root, {100, 400, 44, 44}, 7)->setHidden(true);
    place<Button>(root, {200, 400, 44, 44}, 8)->setEnabled(false);
    place<Button>(root, {900, 400, 44, 44}, 9);  // off the window, with nothing to scroll it in
    // Near-white background: the first Tab must draw the dark ring over it.
    left->setBackgroundColor(Color::gray(0.95));
    // A red border of the button's own, which must survive when the ring leaves it.
    right->layer()->setBorderWidth(1);
    right->layer()->setBorderColor(Color::redColor());
    slider->setValue(0.5f);
    int stepped = 0;
    // Up and down add +1 and -1; the later up, up, left totals 1, so left counts as -1 as well.
    plus->setKeyboardStep([&stepped](int direction) { stepped += direction; });
    Events events;
    for (const auto& control : std::vector<std::shared_ptr<Control>>{left, right, slider, toggle, segments, plus})
        events.watch(control);
    host.settle();

    std::vector<int> visited;
    // Seven Tabs over six reachable controls: the seventh goes round to tag 1 again.
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(host.pressKey(Key::tab));
        visited.push_back(FocusNavigator::focused(root)->tag());
        if (i == 0) {
            EXPECT_EQ(ringColor(left), FocusRing::darkColor()) << "dark over a light button";
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6, 1}));
    // From tag 1, Shift+Tab goes round to tag 6 (plus); four more step back 5, 4, 3, 2 to the
    // right button.
    ASSERT_TRUE(host.pressKey(Key::backTab));
    EXPECT_EQ(FocusNavigator::focused(root), plus) << "Shift+Tab goes round backwards";
    ASSERT_TRUE(host.pressKey(Key::backTab));
    ASSERT_TRUE(host.pressKey(Key::backTab));
    ASSERT_TRUE(host.pressKey(Key::backTab));
    ASSERT_TRUE(host.pressKey(Key::backTab));
    EXPECT_EQ(FocusNavigator::focused(root), right);
    EXPECT_TRUE(ringed(right));
    EXPECT_EQ(ringColor(right), FocusRing::lightColor()) << "light over the dark screen";
    EXPECT_FALSE(ringed(left));

    // Return and Space press a button as a tap does.
    EXPECT_TRUE(host.pressKey(Key::enter));
    EXPECT_TRUE(host.pressKey(Key::space));
    // Return and Space each send one touchDown and one touchUpInside, so both counts reach 2.
    EXPECT_EQ(events(2, ControlEvent::touchDown), 2);
    EXPECT_EQ(events(2, ControlEvent::touchUpInside), 2);
    // pressKey returns false when the control holding the ring does not handle the key.
    EXPECT_FALSE(host.pressKey(Key::left)) << "a plain button does nothing with the arrows";

    // The slider steps by a twentieth of its range, and stops at its ends.
    ASSERT_TRUE(host.pressKey(Key::tab));
    EXPECT_FALSE(ringed(right));
    EXPECT_EQ(right->layer()->borderWidth(), 1) << "the button's own border stays";
    EXPECT_EQ(right->layer()->borderColor(), Color::redColor());
    // From 0.5 with a 0 to 1 range, each step is 0.05: right gives 0.55, up 0.6 and down 0.55
    // again, three valueChanged events in all.
    EXPECT_TRUE(host.pressKey(Key::right));
    EXPECT_TRUE(host.pressKey(Key::up));
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    EXPECT_TRUE(host.pressKey(Key::down));
    EXPECT_FLOAT_EQ(slider->value(), 0.55f);
    EXPECT_EQ(events(3, ControlEvent::valueChanged), 3);
    // From 0.55, nine steps reach 1.0; twelve are pressed so the last ones press against the upper
    // end.
    for (int i = 0; i < 12; ++i) host.pressKey(Key::right);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // Recorded so that one more press at the end can be shown to send no valueChanged.
    const int changes = events(3, ControlEvent::valueChanged);
    EXPECT_TRUE(host.pressKey(Key::right));
    EXPECT_EQ(events(3, ControlEvent::valueChanged), changes) << "no change at the end of the range";

    // Space turns the switch over.
    ASSERT_TRUE(host.pressKey(Key::tab));
    EXPECT_TRUE(host.pressKey(Key::space));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(events(4, ControlEvent::valueChanged), 1);

    // The arrows choose the neighbouring segment; a stepper's button steps its value.
    ASSERT_TRUE(host.pressKey(Key::tab));
    // From segment 0, two rights reach segment 2, the last of three; the third right changes
    // nothing, so valueChanged counts 2.
    EXPECT_TRUE(host.pressKey(Key::right));
    EXPECT_TRUE(host.pressKey(Key::right));
    EXPECT_TRUE(host.pressKey(Key::right));
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    EXPECT_EQ(events(5, ControlEvent::valueChanged), 2);
    ASSERT_TRUE(host.pressKey(Key::tab));
    // Tab has moved the ring to plus (tag 6): up, up, left give +1 +1 -1 = 1.
    EXPECT_TRUE(host.pressKey(Key::up));
    EXPECT_TRUE(host.pressKey(Key::up));
    EXPECT_TRUE(host.pressKey(Key::left));
    EXPECT_EQ(stepped, 1);
}

TEST_F(FocusKeysFixture, AnOpenAlertTakesTheRingAndReturnPressesTheButtonWithIt) {
    Headless host;
    auto screen = kit::make<ViewController>();
    host.setRootViewController(screen);
    auto under = place<Button>(*screen->view(), {20, 100, 100, 44}, 1);
    Events events;
    events.watch(under);
    std::string chosen;
    auto alert = AlertController::make("Delete?", "");
    alert->addAction(AlertAction::make("Cancel", AlertActionStyle::cancel, [&](AlertAction&) { chosen = "Cancel"; }));
    alert->addAction(AlertAction::make("Delete", AlertActionStyle::destructive, [&](AlertAction&) { chosen = "Delete"; }));
    screen->presentViewController(alert, false);
    // Advances the manual clock so the alert is fully shown before the keys go to it.
    host.advance(1);

    // Four Tabs over two buttons: the ring never leaves the alert for the button underneath.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(host.pressKey(Key::tab));
        EXPECT_TRUE(FocusNavigator::focused(*alert->view())) << "the ring stays in the alert";
    }
    ASSERT_TRUE(host.pressKey(Key::backTab));  // the first button, then the second, twice round
    EXPECT_TRUE(host.pressKey(Key::enter));
    // The alert's action runs only once it is dismissed, so the clock is moved on before chosen is
    // read.
    host.advance(1);
    EXPECT_FALSE(host.presentedAlert());
    EXPECT_EQ(chosen, "Cancel") << "Return presses the button with the ring, not the alert's default";
    // The button under the alert took no press from the Return meant for the alert.
    EXPECT_EQ(events(1, ControlEvent::touchUpInside), 0);
}

TEST_F(FocusKeysFixture, ADestructiveQuestionStartsOnItsSafeAnswerAndTheRingGoesBackToItsOpener) {
    Headless host;
    auto screen = kit::make<ViewController>();
    host.setRootViewController(screen);
    auto other = place<Button>(*screen->view(), {20, 100, 100, 44}, 1);
    // Opener sits to the right of other in the same row, so two Tabs from no ring reach it: other,
    // then opener.
    auto opener = place<Button>(*screen->view(), {140, 100, 100, 44}, 2);
    std::string chosen;
    opener->addTarget(nullptr, "ask", ControlEvent::touchUpInside, [&](Control&) {
        // As the app asks before deleting a saved combination: "Yes" first, and destructive.
        auto alert = AlertController::make("Delete", "Do you want to delete this combination?");
        alert->addAction(AlertAction::make("Yes", AlertActionStyle::destructive, [&](AlertAction&) { chosen = "Yes"; }));
        alert->addAction(AlertAction::make("No", AlertActionStyle::cancel, [&](AlertAction&) { chosen = "No"; }));
        screen->presentViewController(alert, false);
    });
    // Empty when no alert is up, when the focused view is not a button, or when that button shows
    // no ring; otherwise the button's title.
    const auto titleWithRing = [&] {
        auto alert = host.presentedAlert();
        auto button = alert ? std::dynamic_pointer_cast<Button>(FocusNavigator::focused(*alert->view())) : nullptr;
        return button && ringed(button) ? button->currentTitle().value_or("") : "";
    };

    // Both ways must end on "No": with Tab the first Tab lands on it, and with Return at once the
    // key already acts on it, although "Yes" was added first.
    for (Key answer : {Key::tab, Key::enter}) {
        SCOPED_TRACE(answer == Key::tab ? "Tab, then Return" : "Return at once");
        ASSERT_TRUE(host.pressKey(Key::tab));
        ASSERT_TRUE(host.pressKey(Key::tab));
        ASSERT_TRUE(ringed(opener));
        // Return on the opener fires its touchUpInside, which presents the alert.
        ASSERT_TRUE(host.pressKey(Key::enter));
        host.advance(1);
        ASSERT_TRUE(host.presentedAlert());
        if (answer == Key::tab) {
            ASSERT_TRUE(host.pressKey(Key::tab));
            EXPECT_EQ(titleWithRing(), "No") << "the first Tab lands on the safe answer";
            ASSERT_TRUE(host.pressKey(Key::tab));
            EXPECT_EQ(titleWithRing(), "Yes") << "the destructive one is reached on purpose";
            ASSERT_TRUE(host.pressKey(Key::backTab));
            EXPECT_EQ(titleWithRing(), "No");
        }
        // Return presses "No" in both passes: in the Tab pass it was reached by going back, and in
        // the other it is where the alert starts.
        EXPECT_TRUE(host.pressKey(Key::enter));
        host.advance(1);
        EXPECT_FALSE(host.presentedAlert());
        EXPECT_EQ(chosen, "No");
        // The ring is back on the control that asked, and Tab goes on from there.
        EXPECT_TRUE(ringed(opener));
        EXPECT_EQ(FocusNavigator::focused(*screen->view()), opener);
        EXPECT_FALSE(ringed(other));
        chosen.clear();  // two Tabs go round to the opener again
    }
}

// Goes through four ways of opening the tool screen and coming back, and after each checks that
// the ring sits on the button that opened it and not on the first control of the menu.
TEST_F(FocusKeysFixture, GoingBackPutsAShownRingBackOnTheControlThatOpenedTheScreen) {
    Headless host;
    auto menu = kit::make<ViewController>();
    auto nav = kit::make<NavigationController>(menu);
    host.setRootViewController(nav);
    auto tool = kit::make<ViewController>();
    // The back button lives on the tool's own view and pops the navigation stack when pressed.
    auto back = place<Button>(*tool->view(), {0, 44, 45, 40}, 10);
    back->addTarget(nullptr, "back", ControlEvent::touchUpInside, [&](Control&) { nav->popViewController(true); });
    place<Button>(*tool->view(), {20, 200, 100, 44}, 11);
    auto gear = place<Button>(*menu->view(), {300, 44, 44, 44}, 1);
    std::vector<std::shared_ptr<Button>> tiles;
    for (int i = 0; i < 3; ++i) {
        // Three wide tiles, tags 2 to 4, at y 120, 200 and 280, each pushing the same tool screen.
        tiles.push_back(place<Button>(*menu->view(), {20, 120.0 + 80 * i, 300, 60}, 2 + i));
        tiles.back()->addTarget(nullptr, "open", ControlEvent::touchUpInside,
                                [&](Control&) { nav->pushViewController(tool, true); });
    }
    // A menu on the screen whose entry opens the tool too, and closes the menu on the way.
    auto more = place<Button>(*menu->view(), {20, 400, 100, 44}, 5);
    // A hidden view holding one entry button; its escape action hides it again.
    auto entries = place<View>(*menu->view(), {20, 450, 100, 44}, 6);
    entries->setHidden(true);
    entries->setEscapeAction([&] { entries->setHidden(true); });
    auto entry = place<Button>(*entries, {0, 0, 100, 44}, 7);
    more->addTarget(nullptr, "open", ControlEvent::touchUpInside, [&](Control&) { entries->setHidden(false); });
    entry->addTarget(nullptr, "open", ControlEvent::touchUpInside, [&](Control&) {
        entries->setHidden(true);
        nav->pushViewController(tool, true);
    });
    host.settle();

    // With no ring shown, going back shows none.
    host.tap(tiles[1]);
    ASSERT_EQ(host.topViewController(), tool);
    ASSERT_TRUE(host.pressKey(Key::escape));
    EXPECT_FALSE(FocusNavigator::ringHolder());

    struct Way {
        const char* name;
        std::function<void()> open, goBack;
        std::shared_ptr<Button> opener;
    };
    // Tabs until the ring holder is the view; a failed key press stops the loop through the fatal
    // assertion instead of spinning.
    const auto ringOn = [&](const std::shared_ptr<View>& view) {
        while (FocusNavigator::ringHolder() != view) ASSERT_TRUE(host.pressKey(Key::tab));
    };
    const auto press = [&](const std::shared_ptr<View>& view, Key key) {
        ringOn(view);
        host.pressKey(key);
    };
    const std::vector<Way> ways = {
        {"Return, Escape", [&] { press(tiles[1], Key::enter); }, [&] { host.pressKey(Key::escape); }, tiles[1]},
        {"Space, the back button from the keys", [&] { press(tiles[2], Key::space); }, [&] { press(back, Key::enter); },
         tiles[2]},
        {"Return, a click on the back button", [&] { press(tiles[0], Key::enter); }, [&] { host.tap(back); }, tiles[0]},
        {"a menu entry",
         [&] {
             // Return opens the hidden menu, Down moves the ring onto its entry, and Return there
             // hides the menu and pushes the tool; the opener expected back is more, since the
             // entry is hidden again.
             press(more, Key::enter);
             host.pressKey(Key::down);
             host.pressKey(Key::enter);
         },
         [&] { host.pressKey(Key::escape); }, more},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        way.open();
        ASSERT_EQ(host.topViewController(), tool);
        way.goBack();
        ASSERT_EQ(host.topViewController(), menu);
        // The view passed into each way is where the ring must return, whichever way the screen
        // was left.
        EXPECT_EQ(FocusNavigator::ringHolder(), way.opener);
        EXPECT_TRUE(ringed(way.opener));
        EXPECT_FALSE(ringed(gear));
    }
    // The last way leaves the ring on more (tag 5); Shift+Tab goes to the tile before it, tags[2]
    // with tag 4.
    ASSERT_TRUE(host.pressKey(Key::backTab));
    EXPECT_EQ(FocusNavigator::ringHolder(), tiles[2]) << "the keys go on from there";
}

// Serves count items in every section and records each selection the grid reports, in order.
struct Items : CollectionViewDataSource, CollectionViewDelegate {
    int count = 0;
    std::vector<IndexPath> chosen;
    int numberOfItemsInSection(CollectionView&, int) override { return count; }
    std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& view, const IndexPath& path) override {
        auto cell = view.dequeueReusableCell("cell", path);
        // The tag is the item number, so a cell found by its tag tells which item it shows.
        cell->setTag(path.item);
        return cell;
    }
    void didSelectItemAt(CollectionView&, const IndexPath& path) override { chosen.push_back(path); }
};

// A screen holding a grid of `count` items of 100 x 100, three to a row, rows 110 apart, 4 rows
// showing.
struct GridScreen {
    Headless host;
    // Declared after host, so the host already exists when the screen is made.
    std::shared_ptr<ViewController> screen = kit::make<ViewController>();
    std::shared_ptr<CollectionView> grid;
    // Items gets its count before it becomes the data source, and settle lays the grid out before
    // any key is pressed.
    GridScreen(const std::shared_ptr<Items>& items, int count) {
        host.setRootViewController(screen);
        FlowLayout layout;
        layout.itemSize = {100, 100};
        // 320 wide and 430 high from y 100, so 100-point items fit three to a row and the grid
        // ends at y 530.
        grid = kit::make<CollectionView>(Rect{0, 100, 320, 430}, layout);
        items->count = count;
        grid->registerCell("cell", [] { return kit::make<CollectionViewCell>(); });
        grid->setDelegate(items);
        grid->setDataSource(items);
        screen->view()->addSubview(grid);
        host.settle();
    }
};

TEST_F(FocusKeysFixture, ArrowsMoveTheSelectionOfAFocusedGridIntoViewAndReturnChoosesIt) {
    auto items = std::make_shared<Items>();
    // 30 items make ten rows of three, more than the four that show, so moving down must scroll.
    GridScreen shown(items, 30);
    auto& [host, screen, grid] = shown;

    ASSERT_TRUE(host.pressKey(Key::tab));
    ASSERT_EQ(FocusNavigator::focused(*screen->view()), grid);
    EXPECT_TRUE(ringed(grid)) << "nothing chosen yet: the grid shows the ring";
    EXPECT_FALSE(host.pressKey(Key::enter)) << "nothing chosen yet";
    struct Step {
        Key key;
        int item;
    };
    // The first arrow only selects item 0; then 1, down to 4 and 7, left to 6, up to 3; left from
    // 3, the start of its row, goes back to 2, the end of the row above; up from 2 stays put.
    const Step steps[] = {{Key::right, 0}, {Key::right, 1}, {Key::down, 4}, {Key::down, 7}, {Key::left, 6},
                          {Key::up, 3},    {Key::left, 2},  {Key::up, 2}};
    for (const auto& step : steps) {
        host.pressKey(step.key);
        ASSERT_EQ(grid->indexPathForSelectedItem(), IndexPath::forItem(step.item, 0));
        EXPECT_TRUE(ringed(grid->cellForItemAt(IndexPath::forItem(step.item, 0))));
        EXPECT_FALSE(ringed(grid)) << "one ring, on the item the keys act on";
    }
    EXPECT_FALSE(host.pressKey(Key::up)) << "no row above the first";
    EXPECT_TRUE(items->chosen.empty()) << "moving the selection chooses nothing";
    // From item 2, nine downs add 3 each: 2 + 27 = 29, the last item.
    for (int i = 0; i < 9; ++i) host.pressKey(Key::down);
    EXPECT_EQ(grid->indexPathForSelectedItem(), IndexPath::forItem(29, 0));
    const Rect last = *grid->frameForItemAt(IndexPath::forItem(29, 0));
    // The offset must put the last item's bottom edge inside the visible height, with half a point
    // to spare.
    EXPECT_GE(grid->contentOffset().y, last.maxY() - grid->bounds().height() - 0.5) << "scrolled into view";
    EXPECT_TRUE(ringed(grid->cellForItemAt(IndexPath::forItem(29, 0))));
    EXPECT_TRUE(host.pressKey(Key::enter));
    EXPECT_EQ(items->chosen, (std::vector<IndexPath>{IndexPath::forItem(29, 0)}));

    // Off the grid, its cells lose the ring.
    auto after = place<Button>(*screen->view(), {20, 600, 100, 40}, 1);
    ASSERT_TRUE(host.pressKey(Key::tab));
    EXPECT_EQ(FocusNavigator::focused(*screen->view()), after);
    for (const auto& cell : grid->visibleCells()) EXPECT_FALSE(ringed(cell));
    EXPECT_FALSE(ringed(grid));
}

// Cells that act on taps of their own, on themselves or on their parts, as cards and rows do.
struct TappedItems : Items {
    std::vector<std::string> tapped;
    // Item 0 has no recogniser, item 1 has one on the whole cell, item 2 has five parts with one
    // each.
    std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& view, const IndexPath& path) override {
        auto cell = view.dequeueReusableCell("cell", path);  // all three show: none is reused
        const auto onTap = [this](std::string name) {
            return kit::make<TapGesture>([this, name](GestureRecognizer&) { tapped.push_back(name); });
        };
        // Adds a subview at the frame with a one-tap recogniser that records its name.
        const auto part = [&](Rect frame, std::string name) {
            auto view = kit::make<View>();
            view->setFrame(frame);
            view->addGestureRecognizer(onTap(std::move(name)));
            cell->addSubview(view);
            return view;
        };
        switch (path.item) {
        case 0: break;  // no tap of its own: chosen as the grid chooses
        case 1: cell->addGestureRecognizer(onTap("row")); break;
        case 2: {
            // The first part a reader meets that one tap works on: the top left one hides, the
            // next tap is off and the one beside it wants two taps.
            part({0, 60, 100, 40}, "bottom");
            part({0, 0, 50, 50}, "hidden")->setHidden(true);
            // Same frame as "double"; only its recogniser is disabled.
            part({50, 0, 50, 25}, "off")->gestureRecognizers().front()->setEnabled(false);
            auto twice = part({50, 0, 50, 25}, "double");
            std::static_pointer_cast<TapGesture>(twice->gestureRecognizers().front())->setNumberOfTapsRequired(2);
            // The first part in reading order that a single tap fires, so it is the one the keys
            // must act on.
            part({50, 25, 50, 25}, "top right");
            break;
        }
        }
        return cell;
    }
};

TEST_F(FocusKeysFixture, ReturnOrSpaceOnACellThatActsOnItsOwnTapsDoesWhatATapOnItDoes) {
    auto items = std::make_shared<TappedItems>();
    GridScreen shown(items, 3);
    auto& [host, screen, grid] = shown;
    const auto cell = [&](int item) { return grid->cellForItemAt(IndexPath::forItem(item, 0)); };

    // A tap first, as the reference of what the keys must do.
    host.tap(cell(1));
    host.advance(1);
    EXPECT_EQ(items->tapped, (std::vector<std::string>{"row"}));
    EXPECT_TRUE(items->chosen.empty()) << "the cell's own tap takes it from the grid";
    items->tapped.clear();

    ASSERT_TRUE(host.pressKey(Key::tab));
    // The first arrow selects item 0, which has no tap of its own, so Return selects it through
    // the grid.
    ASSERT_TRUE(host.pressKey(Key::right));
    EXPECT_TRUE(host.pressKey(Key::enter));
    EXPECT_EQ(items->chosen, (std::vector<IndexPath>{IndexPath::forItem(0, 0)}));
    ASSERT_TRUE(host.pressKey(Key::right));
    EXPECT_TRUE(host.pressKey(Key::enter));
    // On item 1, Return and Space each fire the cell's "row" recogniser once, and the grid hears
    // of neither.
    EXPECT_TRUE(host.pressKey(Key::space));
    EXPECT_EQ(items->tapped, (std::vector<std::string>{"row", "row"}));
    ASSERT_TRUE(host.pressKey(Key::right));
    // On item 2, Space acts on "top right" only, skipping the hidden, disabled and two-tap parts.
    EXPECT_TRUE(host.pressKey(Key::space));
    EXPECT_EQ(items->tapped, (std::vector<std::string>{"row", "row", "top right"}));
    EXPECT_EQ(items->chosen.size(), 1u) << "the grid hears only of the cell without a tap";
    EXPECT_TRUE(ringed(cell(2)));
}

} // namespace
} // namespace kit::host
