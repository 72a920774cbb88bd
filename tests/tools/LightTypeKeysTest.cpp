// The light tool's light-type button from the keyboard: Return or Space opens the list of lights
// as a tap does, Up and Down move a ring through it, Return takes the ringed light, Escape closes
// the list without a choice, and the ring goes back to the button either way.
#include "PixelChange.h"
#include "ToolScreensFixture.h"

#include "app/SavedData.h"
#include "kit/ui/Button.h"
#include "kit/ui/FocusNavigator.h"
#include "kit/ui/Window.h"
#include "kit/ui/Layer.h"
#include "kit/ui/TableView.h"
#include "tools/LightVC.h"

namespace {

using kit::host::Key;

// Each test pushes its own screen into this field; both helpers read the ring through the focus
// navigator rather than from the screen itself.
struct LightTypeKeys : ToolScreensFixture {
    std::shared_ptr<tools::LightVC> screen;
    // Tabs forward at most twelve times until the dropdown button holds the ring, and fails the
    // test if twelve presses do not reach it.
    void focusButton() {
        for (int i = 0; i < 12 && kit::FocusNavigator::ringHolder() != screen->dropdownButton; ++i)
            ASSERT_TRUE(host->pressKey(Key::tab));
        ASSERT_EQ(kit::FocusNavigator::ringHolder(), screen->dropdownButton);
    }
    // Returns the first visible row whose layer draws a ring, or null if none does, so a
    // comparison with one particular row shows where the ring is.
    std::shared_ptr<kit::View> ringedRow() {
        for (const auto& cell : screen->dropdownMenu->visibleCells())
            if (cell->layer()->ring()) return cell;
        return nullptr;
    }
};

TEST_F(LightTypeKeys, ReturnOpensTheLightsDownAndReturnChooseOneAndEscapeClosesWithout) {
    for (const auto& device : kit::DeviceProfile::all()) {
        SCOPED_TRACE(device.name);
        // Daylight is stored before the screen is pushed, so the button opens titled with it and
        // Escape can later be shown to leave it unchanged.
        defaults().set(std::string("Daylight"), app::Keys::selectedLightType);
        screen = push<tools::LightVC>("LightVC", device);
        ASSERT_EQ(screen->dropdownButton->currentTitle(), "Daylight");
        focusButton();
        // Both opening keys are tried, each closed again with Escape, and the ring must come back
        // to the button after each before the next key is pressed.
        for (Key opening : {Key::enter, Key::space}) {
            ASSERT_TRUE(host->pressKey(opening));
            EXPECT_FALSE(screen->dropdownMenu->isHidden()) << "the keys open the list as a tap does";
            ASSERT_TRUE(host->pressKey(Key::escape));
            EXPECT_TRUE(screen->dropdownMenu->isHidden());
            EXPECT_EQ(kit::FocusNavigator::ringHolder(), screen->dropdownButton);
        }

        // Opened once more and run on by one before the first picture, so the before image already
        // shows the settled list and only the ring differs afterwards.
        ASSERT_TRUE(host->pressKey(Key::enter));
        host->advance(1);
        const kit::Image before = host->render();
        ASSERT_TRUE(host->pressKey(Key::down));
        EXPECT_EQ(ringedRow(), screen->dropdownMenu->cellForRowAt(kit::IndexPath::forRow(0, 0))) << "the light in use first";
        ASSERT_TRUE(host->pressKey(Key::down));
        host->advance(1);
        const kit::Image after = host->render();
        screenshot("light-type-keys-" + device.name);
        auto second = screen->dropdownMenu->cellForRowAt(kit::IndexPath::forRow(1, 0));
        ASSERT_TRUE(second);
        EXPECT_EQ(ringedRow(), second) << "one ring, on the second light";
        // Passing null converts the row's bounds to window coordinates, the space the rendered
        // images are in.
        const kit::Rect row = second->convertRectTo(second->bounds(), nullptr);
        EXPECT_GT(pixelchange::changedPixels(before, after, row), 200) << "the ring shows";
        const kit::Rect menu = screen->dropdownMenu->convertRectTo(screen->dropdownMenu->bounds(), nullptr);
        // Pixels are counted over the whole window except the menu grown by one point on every
        // side; none may change there.
        EXPECT_EQ(pixelchange::changedPixels(before, after, host->window()->bounds(), menu.insetBy(-1, -1)), 0)
            << "nothing off the menu (a point of smoothing aside)";

        // Escape leaves the light as it was; Return takes the ringed one.
        ASSERT_TRUE(host->pressKey(Key::escape));
        EXPECT_TRUE(screen->dropdownMenu->isHidden());
        EXPECT_EQ(screen->dropdownButton->currentTitle(), "Daylight");
        EXPECT_EQ(kit::FocusNavigator::ringHolder(), screen->dropdownButton);
        // Return opens the list, two Downs ring row 1 as above, and Return takes it, so the title
        // must become the localized name of the second light type.
        ASSERT_TRUE(host->pressKey(Key::enter));
        ASSERT_TRUE(host->pressKey(Key::down));
        ASSERT_TRUE(host->pressKey(Key::down));
        ASSERT_TRUE(host->pressKey(Key::enter));
        host->advance(1);
        EXPECT_TRUE(screen->dropdownMenu->isHidden());
        EXPECT_EQ(screen->dropdownButton->currentTitle(), tools::localizedLightName(tools::allLightTypes[1]));
        EXPECT_EQ(kit::FocusNavigator::ringHolder(), screen->dropdownButton);
        // The screen is popped and the host dropped so the next device starts from a fresh window.
        pop();
        host.reset();
    }
}

} // namespace
