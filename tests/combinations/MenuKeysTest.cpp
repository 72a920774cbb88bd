// The kind menu of the combinations screen and a card's "More:" sheet from the keyboard: Down and
// Up move a ring that shows, Return takes the ringed entry, and Escape gives the ring back to the
// mode button, where a later Return opens the menu again instead of acting on a hidden entry.
#include "CombinationsFixture.h"
#include "DevicesAndWindow.h"
#include "PixelChange.h"

#include "app/SavedData.h"
#include "combinations/ColorCombinationCell.h"
#include "combinations/ColorCombinationsVC.h"
#include "kit/ui/Button.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/FocusNavigator.h"
#include "kit/ui/Window.h"
#include "kit/ui/StackView.h"
#include "tools/LightVC.h"

namespace {

using kit::host::Key;

// Adds nothing to the combinations fixture; every test here works through its host, defaults,
// start, push and screenshot helpers as they are.
struct MenuKeys : CombinationsFixture {};

TEST_F(MenuKeys, TheKindMenuMovesAShownRingAndEscapeLeavesNoKeyOnAHiddenEntry) {
    // Each pass starts on one device, and host.reset() at the end of the pass drops that host
    // before the next start.
    for (const auto& device : devicesAndADesktopWindow()) {
        SCOPED_TRACE(device.name);
        start(device);
        defaults().set(1, app::Keys::colorCombinationMode);  // the abstract ones
        auto screen = push<combinations::ColorCombinationsVC>("ColorCombinationVC", device);
        ASSERT_EQ(screen->tagNow, combinations::CCTypeLogic::abstract);
        // At most ten Tabs, so a focus order that never reaches the mode button cannot loop for
        // ever; the assert after the loop catches that case.
        for (int i = 0; i < 10 && kit::FocusNavigator::ringHolder() != screen->modeNowBtn; ++i)
            ASSERT_TRUE(host->pressKey(Key::tab));
        ASSERT_EQ(kit::FocusNavigator::ringHolder(), screen->modeNowBtn);
        // Return on the ringed mode button opens the kind menu, seen as menuStackView no longer
        // hidden.
        ASSERT_TRUE(host->pressKey(Key::enter));
        ASSERT_FALSE(screen->menuStackView->isHidden());

        const auto& entries = screen->modeNowMenuStack->arrangedSubviews();
        // The first Down rings the first entry and the second moves the ring on to entries[1],
        // which is what the checks below expect.
        ASSERT_GE(entries.size(), 3u);
        const kit::Image before = host->render();
        ASSERT_TRUE(host->pressKey(Key::down));
        ASSERT_TRUE(host->pressKey(Key::down));
        const kit::Image after = host->render();
        screenshot("kind-menu-keys-" + device.name);
        EXPECT_EQ(kit::FocusNavigator::ringHolder(), entries[1]);
        const kit::Rect second = entries[1]->convertRectTo(entries[1]->bounds(), nullptr);
        EXPECT_GT(pixelchange::changedPixels(before, after, second), 300) << "the ring shows round the second kind";
        // The whole window is compared, leaving out the second entry grown by one point on each
        // side. Smoothing that spills a point past the entry is not counted, but any other change,
        // such as a ring left on the first entry, fails the test.
        EXPECT_EQ(pixelchange::changedPixels(before, after, host->window()->bounds(), second.insetBy(-1, -1)), 0)
            << "nothing else changes (a point of smoothing aside)";

        // Escape hides the menu while entries[1] still holds the ring. The Return that follows
        // must reach the mode button and reopen the menu; tagNow staying abstract shows the hidden
        // entry took nothing.
        ASSERT_TRUE(host->pressKey(Key::escape));
        EXPECT_TRUE(screen->menuStackView->isHidden());
        EXPECT_EQ(kit::FocusNavigator::ringHolder(), screen->modeNowBtn) << "the ring is back on the mode button";
        ASSERT_TRUE(host->pressKey(Key::enter));
        EXPECT_EQ(screen->tagNow, combinations::CCTypeLogic::abstract) << "no hidden entry took the key";
        EXPECT_FALSE(screen->menuStackView->isHidden()) << "the mode button opened its menu again";

        // In the reopened menu, Down Down Return takes an entry: tagNow becomes digital, the menu
        // hides and the ring goes back to the mode button.
        ASSERT_TRUE(host->pressKey(Key::down));
        ASSERT_TRUE(host->pressKey(Key::down));
        ASSERT_TRUE(host->pressKey(Key::enter));
        host->advance(1);
        EXPECT_EQ(screen->tagNow, combinations::CCTypeLogic::digital);
        EXPECT_TRUE(screen->menuStackView->isHidden());
        EXPECT_EQ(kit::FocusNavigator::ringHolder(), screen->modeNowBtn);
        host.reset();
    }
}

TEST_F(MenuKeys, DownDownReturnInACardsMoreSheetTakesTheSecondEntry) {
    // One saved custom combination, so the saved mode shows a single card at item 0.
    storeCombination(1, "custom", {"D0E8F0", "3A3A3A"});
    for (const auto& device : kit::DeviceProfile::all()) {
        SCOPED_TRACE(device.name);
        start(device);
        defaults().set(3, app::Keys::colorCombinationMode);  // the saved ones
        auto screen = push<combinations::ColorCombinationsVC>("ColorCombinationVC", device);
        auto card = std::dynamic_pointer_cast<combinations::ColorCombinationCell>(
            screen->collectionView->cellForItemAt(kit::IndexPath::forItem(0, 0)));
        ASSERT_TRUE(card);
        host->tap(centerOf(*card->moreView));
        host->advance(1);
        ASSERT_TRUE(host->presentedAlert());
        ASSERT_EQ(host->presentedAlert()->title(), "More:");
        // The sheet opens with no entry ringed, so pressKey reports Return as unhandled and the
        // sheet stays up.
        EXPECT_FALSE(host->pressKey(Key::enter)) << "nothing ringed, nothing taken";
        ASSERT_TRUE(host->presentedAlert());
        ASSERT_TRUE(host->pressKey(Key::down));
        ASSERT_TRUE(host->pressKey(Key::down));
        screenshot("more-sheet-keys-" + device.name);
        auto ringed = std::dynamic_pointer_cast<kit::Button>(kit::FocusNavigator::ringHolder());
        ASSERT_TRUE(ringed);
        EXPECT_EQ(ringed->currentTitle(), "Open in light tool");
        // Return takes the ringed button. The sheet closes, and the navigation stack's top is a
        // LightVC, not the editor a different entry might open.
        ASSERT_TRUE(host->pressKey(Key::enter));
        host->advance(1);
        EXPECT_FALSE(host->presentedAlert());
        EXPECT_TRUE(std::dynamic_pointer_cast<tools::LightVC>(nav->topViewController())) << "not the editor";
        host.reset();
    }
}

} // namespace
