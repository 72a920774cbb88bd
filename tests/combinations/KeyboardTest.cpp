// Cards and swatch rows from the keyboard: the chosen one is ringed all round, over bands of any
// colour, and nothing else is; Return and Space do what a tap on it does.
#include "CombinationsFixture.h"
#include "ContrastProbe.h"
#include "PixelChange.h"

#include "app/SavedData.h"
#include "colour/library/DerivedColors.h"
#include "colour/SwatchPalettes.h"
#include "colour/HexText.h"
#include "combinations/ColorCell.h"
#include "combinations/ColorCombinationCell.h"
#include "combinations/ColorCombinationsVC.h"
#include "combinations/SwatchesVC.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/FocusNavigator.h"
#include "kit/ui/FocusRing.h"

#include <cmath>

namespace {

using kit::host::Key;

struct Keyboard : CombinationsFixture {
    // Tabs until the list has the keys.
    void focusList(kit::ViewController& screen, kit::CollectionView& list) {
        for (int i = 0; i < 10 && kit::FocusNavigator::focused(*screen.view()).get() != &list; ++i)
            ASSERT_TRUE(host->pressKey(Key::tab));
        ASSERT_EQ(kit::FocusNavigator::focused(*screen.view()).get(), &list);
    }
    // Returns the window's frames before and after a step, at the device's scale.
    template <class Step> std::pair<kit::Image, kit::Image> around(Step step) {
        host->advance(1);
        kit::Image before = host->render();
        step();
        host->advance(1);
        return {std::move(before), host->render()};
    }
};

kit::Color pixel(const kit::Image& image, kit::Point p) {
    const double s = image.scale();
    return image.colorAt(int(std::floor(p.x * s)), int(std::floor(p.y * s))).withAlpha(1);
}

// How plainly the ring shows at a place on an item's edge: the strongest change, across the band
// of the ring from the edge inwards, between the frame without the ring and the one with it.
double ringContrastAt(const kit::Image& before, const kit::Image& after, kit::Point edge, kit::Point inwards) {
    constexpr double band = kit::FocusRing::width + kit::FocusRing::edgeWidth;
    double best = 1;
    for (double d = 0.25; d < band; d += 0.5) {
        const kit::Point p{edge.x + inwards.x * d, edge.y + inwards.y * d};
        best = std::max(best, colour::contrastRatio(pixel(after, p), pixel(before, p)));
    }
    return best;
}

// The weakest of those places along the four sides of `frame` (window points), corners left out.
double weakestRingContrast(const kit::Image& before, const kit::Image& after, const kit::Rect& frame, double corner) {
    double weakest = 1e9;
    constexpr int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const kit::Rect along = frame.insetBy(corner + 0.25, corner + 0.25);  // the last pixel inside
        const double x = along.minX() + t * along.width(), y = along.minY() + t * along.height();
        weakest = std::min({weakest, ringContrastAt(before, after, {x, frame.minY()}, {0, 1}),
                            ringContrastAt(before, after, {x, frame.maxY()}, {0, -1}),
                            ringContrastAt(before, after, {frame.minX(), y}, {1, 0}),
                            ringContrastAt(before, after, {frame.maxX(), y}, {-1, 0})});
    }
    return weakest;
}

// A light band, a deep one and a bright one: no single colour of ring stands out from all three.
const std::vector<std::string> mixedCard = {"F5F0DC", "14285A", "F0D040"};

TEST_F(Keyboard, TheChosenCardIsRingedAllRoundAndReturnOrSpaceCopiesItsFirstBandAsATapDoes) {
    storeCombination(1, "custom", {"D0E8F0", "3A3A3A"});
    storeCombination(2, "custom", mixedCard);
    for (const auto& device : kit::DeviceProfile::all()) {
        SCOPED_TRACE(device.name);
        start(device);
        defaults().set(3, app::Keys::colorCombinationMode);  // the saved ones, newest first
        auto screen = push<combinations::ColorCombinationsVC>("ColorCombinationVC", device);
        ASSERT_EQ(screen->filteredArr.size(), 2u);
        auto& list = *screen->collectionView;
        const auto [before, after] = around([&] {
            focusList(*screen, list);
            ASSERT_TRUE(host->pressKey(Key::right));
        });
        screenshot("keyboard-card-" + device.name);
        auto card = std::dynamic_pointer_cast<combinations::ColorCombinationCell>(list.cellForItemAt(kit::IndexPath::forItem(0, 0)));
        ASSERT_TRUE(card);
        ASSERT_EQ(card->colorCombId, 2);
        const kit::Rect frame = contrastprobe::inWindow(*card);
        // The ring follows the rounded card, so the corners are left out of the sides' check and
        // the screen just outside the rounding keeps its colour.
        EXPECT_GE(weakestRingContrast(before, after, frame, 20), 3.0);
        EXPECT_EQ(pixel(after, {frame.minX() + 1, frame.minY() + 1}), pixel(before, {frame.minX() + 1, frame.minY() + 1}));
        EXPECT_EQ(pixelchange::changedPixels(before, after, contrastprobe::inWindow(list), frame), 0) << "only the card is ringed";

        // What a tap on the card's first band copies, the keys copy, and nothing more happens.
        const std::string firstBand = "#" + mixedCard[0];
        host->tap(centerOf(*card->views[1]));
        host->advance(1);
        ASSERT_NE(pasteboard(), firstBand);
        for (Key key : {Key::enter, Key::space}) {
            kit::Pasteboard::general().setString("");
            EXPECT_TRUE(host->pressKey(key));
            host->advance(1);
            EXPECT_EQ(pasteboard(), firstBand);
        }
        EXPECT_FALSE(host->presentedAlert());
        EXPECT_EQ(host->topViewController(), screen);
        kit::Pasteboard::general().setString("");
        host->tap(centerOf(*card->views[0]));
        host->advance(1);
        EXPECT_EQ(pasteboard(), firstBand) << "the reference: a tap on the first band";
        pop();
    }
}

TEST_F(Keyboard, TheChosenSwatchRowIsRingedAllRoundAndReturnOrSpaceCopiesItsColourAsATapDoes) {
    for (const auto& device : kit::DeviceProfile::all()) {
        SCOPED_TRACE(device.name);
        start(device);
        auto screen = push<combinations::SwatchesVC>("SwatchesVC", device);
        auto& list = *screen->collectionView;
        const auto [before, after] = around([&] {
            focusList(*screen, list);
            ASSERT_TRUE(host->pressKey(Key::right));
            ASSERT_TRUE(host->pressKey(Key::down));
        });
        screenshot("keyboard-swatch-" + device.name);
        auto row = list.cellForItemAt(kit::IndexPath::forItem(1, 0));
        ASSERT_TRUE(row);
        const kit::Rect frame = contrastprobe::inWindow(*row);
        EXPECT_GE(weakestRingContrast(before, after, frame, 0), 3.0);
        EXPECT_EQ(pixelchange::changedPixels(before, after, contrastprobe::inWindow(list), frame), 0) << "only the row is ringed";

        const std::string colour = "#" + colour::hexString(colour::summerColors()[1]);
        for (Key key : {Key::enter, Key::space}) {
            kit::Pasteboard::general().setString("");
            EXPECT_TRUE(host->pressKey(key));
            host->advance(1);
            EXPECT_EQ(pasteboard(), colour);
        }
        EXPECT_EQ(host->topViewController(), screen);
        kit::Pasteboard::general().setString("");
        host->tap(row);
        host->advance(1);
        EXPECT_EQ(pasteboard(), colour) << "the reference: a tap on the row";
        pop();
    }
}

} // namespace
