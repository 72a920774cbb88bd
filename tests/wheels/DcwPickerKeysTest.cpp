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

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace {

using kit::host::Key;

// Radians in one degree; the key steps checked below are whole degrees.
constexpr double degree = std::numbers::pi / 180;

struct DcwPickerKeys : WheelsFixture {
    // The mode is stored as the last combination before the screen is made, so the new screen
    // opens in it; classic picks the painter's wheel.
    std::shared_ptr<wheels::DcwVC> open(int storedMode, const kit::DeviceProfile& device, bool classic = false) {
        kit::Defaults::standard().set(storedMode, app::Keys::lastDcwCombination);
        auto screen = kit::make<wheels::DcwVC>();
        screen->isClassic = classic;
        return push(screen, device);
    }
    // Checks the main wheel sits within 1e-4 of a, that the third wheel sits on companion 1 worked
    // out from the mode, the angle and addToAngle, that colour 1 is the hue at the two sliders'
    // saturation and brightness, and that the top strip and label 1 both show it.
    void expectColoursOfAngle(wheels::DcwVC& screen, float a) {
        EXPECT_NEAR(screen.dcw1->currentAngle(), a, 1e-4);
        const auto companions = wheels::companionAngles(screen.modeNow, screen.dcw1->currentAngle(), screen.addToAngle);
        EXPECT_FLOAT_EQ(screen.dcw3->currentAngle(), *companions[1]);
        const float S = screen.saturationSlider()->value(), B = screen.brightnessSlider()->value();
        EXPECT_EQ(screen.color1, kit::Color::hsb(screen.dcw1->hueAngle(), S, B));
        // The top strip is the last colour view: with three colours it is index 2.
        const auto top = static_cast<std::size_t>(wheels::numberOfColors(screen.modeNow)) - 1;
        EXPECT_EQ(screen.colorViews[top]->backgroundColor(), screen.color1) << "the top strip";
        EXPECT_EQ(screen.colorLbl(1)->currentTitle(), colour::colorCodeStringMultiline(screen.color1));
    }
};

// Brings any angle into [0, 2π) with floor, so negatives wrap: minus one degree gives 2π − π/180,
// about 6.2657.
float wrapped(double a) {
    const double turn = 2 * std::numbers::pi;
    return static_cast<float>(a - turn * std::floor(a / turn));
}

TEST_F(DcwPickerKeys, TheWheelIsOneStopRingedRoundItsDiscAndTheArrowsTurnItAsADragRoundTheRing) {
    for (const auto& device : devicesAndADesktopWindow()) {
        SCOPED_TRACE(device.name);
        auto screen = open(1, device);  // analogous: three wheels stacked
        ASSERT_EQ(screen->modeNow, wheels::Mode::analogous);
        // Every focus stop that is a wheel picker is counted; exactly one must appear, and it must
        // be the main wheel.
        int wheelStops = 0;
        for (const auto& stop : kit::FocusNavigator::focusOrder(*screen->view()))
            if (dynamic_cast<wheels::DCWPICKER*>(stop.get())) {
                ++wheelStops;
                EXPECT_EQ(stop, screen->dcw1) << "the main wheel; the companions turn with it";
            }
        EXPECT_EQ(wheelStops, 1);

        // Running on by one before the first picture lets the screen settle, so the only change
        // between before and after is the ring.
        host->advance(1);
        const kit::Image before = host->render();
        for (int i = 0; i < 20 && kit::FocusNavigator::ringHolder() != screen->dcw1; ++i) ASSERT_TRUE(host->pressKey(Key::tab));
        ASSERT_EQ(kit::FocusNavigator::ringHolder(), screen->dcw1);
        const kit::Image after = host->render();
        screenshot("wheel-ring-" + device.name);

        // The ring shape's frame is in the wheel's coordinates; it is converted to the window
        // before being compared with the window and the rendered pixels.
        const auto shape = screen->dcw1->focusRingShape();
        ASSERT_TRUE(shape);
        const kit::Rect disc = screen->dcw1->convertRectTo(shape->frame, nullptr);
        const kit::Rect window = host->window()->bounds();
        EXPECT_TRUE(window.contains(disc.origin) && window.contains({disc.maxX(), disc.maxY()})) << "inside the window";
        EXPECT_NEAR(disc.midX(), centreOf(*screen->dcw1).x, 0.01);
        EXPECT_NEAR(disc.midY(), centreOf(*screen->dcw1).y, 0.01);
        // A corner radius of half the width makes the square frame a circle.
        EXPECT_EQ(shape->cornerRadius, shape->frame.width() / 2) << "a circle";
        const auto handle = screen->dcw1->handleView()->convertRectTo(screen->dcw1->handleView()->bounds(), nullptr);
        // The disc must enclose the handle's whole rect, unless it is already within one point of
        // the window's shorter side.
        EXPECT_TRUE((disc.contains(handle.origin) && disc.contains({handle.maxX(), handle.maxY()})) ||
                    disc.width() >= std::min(window.width(), window.height()) - 1)
            << "round the handle too, unless the window is too narrow for that";
        // More than 200 changed pixels inside the disc, and none outside the disc grown by one
        // point.
        EXPECT_GT(pixelchange::changedPixels(before, after, disc), 200) << "the ring shows";
        EXPECT_EQ(pixelchange::changedPixels(before, after, window, disc.insetBy(-1, -1)), 0)
            << "and nothing else is drawn (a point of smoothing aside)";

        // Right turns by −1° and Shift+Right by −15° (a−16° in all); Down then turns by +1° and
        // Shift+Up by −15°, landing on a−16°+1°−15° = a−30°.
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
        // The keyed angle and colours are kept before the screen is replaced, so a fresh screen
        // can reach the same angle by dragging.
        const kit::Color keyedColour = screen->color1, keyedThird = screen->color3;
        screen = open(1, device);
        const auto c = centreOf(*screen->dcw1);
        // The drag runs at 0.6 of the track radius. Screen y grows downward, so sine is subtracted
        // to keep angles counter-clockwise.
        const double r = screen->dcw1->trackRadius() * 0.6;
        const auto at = [&](double angle) { return kit::Point{c.x + r * std::cos(angle), c.y - r * std::sin(angle)}; };
        // The drag goes from 0.4 radians ahead through 0.2 to the keyed angle, so the wheel must
        // follow the pointer round onto it.
        host->drag({at(keyed + 0.4), at(keyed + 0.2), at(keyed)});
        EXPECT_NEAR(screen->dcw1->currentAngle(), keyed, 1e-3);
        EXPECT_EQ(colour::hexString(screen->color1), colour::hexString(keyedColour));
        EXPECT_EQ(colour::hexString(screen->color3), colour::hexString(keyedThird));
        host.reset();
    }
}

// What the user can act on: the buttons, the main wheel, its shade slider, the screen's sliders
// shown and the codes of the colours shown.
std::set<std::shared_ptr<kit::View>> controlsThatAct(wheels::DcwVC& screen) {
    // In mono the only wheel shown is dcw4, so it stands in for dcw1 as the wheel that takes the
    // ring.
    const auto& main = screen.modeNow == wheels::Mode::mono ? screen.dcw4 : screen.dcw1;
    std::set<std::shared_ptr<kit::View>> controls{screen.backBtn(),         screen.editCCBtn(),       screen.modeNowBtn(),
                                                  screen.saveBtn(),         screen.infoBtn(),         main,
                                                  main->shadeSlider(),      screen.saturationSlider(), screen.brightnessSlider()};
    // Only the digital wheel adds the import button, and the angle slider counts only while shown.
    if (!screen.isClassic) controls.insert(screen.importColorBtn());
    if (!screen.angleSlider()->isHidden()) controls.insert(screen.angleSlider());
    // Only the code labels up to the mode's colour count act; higher slots are blank.
    for (int i = 1; i <= wheels::numberOfColors(screen.modeNow); ++i) controls.insert(screen.colorLbl(i));
    return controls;
}

// Tab goes once round every control that acts, and only those: not a companion wheel's centre dot
// nor a blank code slot; the shade slider under the wheel comes between the controls above it and
// the saturation slider. The ring of each shows, inside the window.
TEST_F(DcwPickerKeys, EveryStopActsAndShowsItsRingInsideTheWindow) {
    // A 900×700 window at scale 2 and a phone profile.
    for (const auto& device : {kit::DeviceProfile::forWindow({900, 700}, 2), kit::DeviceProfile::phone()})
        // Two, three (with the angle slider) and one wheel; the painter's wheel has no import button.
        for (const auto& [classic, mode] : {std::pair{false, 0}, {false, 1}, {false, 7}, {true, 2}}) {
            auto screen = open(mode, device, classic);
            const std::string where = std::string(classic ? "painter's" : "digital") + " wheel in " +
                                      wheels::modeTitle(screen->modeNow) + " on " + device.name;
            auto& root = *screen->view();
            const auto order = kit::FocusNavigator::focusOrder(root);
            // Equal sets with equal sizes mean the order holds each control exactly once.
            EXPECT_EQ(std::set(order.begin(), order.end()), controlsThatAct(*screen)) << where;
            EXPECT_EQ(order.size(), controlsThatAct(*screen).size()) << where;
            const auto& main = screen->modeNow == wheels::Mode::mono ? screen->dcw4 : screen->dcw1;
            // The shade slider must come immediately before the saturation slider in the order.
            const auto slider = std::ranges::find(order, main->shadeSlider());
            ASSERT_NE(slider, order.end()) << where;
            EXPECT_EQ(*(slider + 1), screen->saturationSlider()) << where;

            const kit::Rect window = host->window()->bounds();
            for (const auto& stop : order) {
                const auto shape = stop->focusRingShape();
                // A stop without a ring shape is measured by its bounds.
                const kit::Rect ring = stop->convertRectTo(shape ? shape->frame : stop->bounds(), nullptr);
                const std::string what = where + ", stop at " + std::to_string(int(ring.minX())) + ", " + std::to_string(int(ring.minY()));
                // Intersecting with the window leaves the ring unchanged only if the ring lies
                // wholly inside the window.
                EXPECT_EQ(ring.intersection(window), ring) << what << ": its ring lies inside the window";
                // Only the ring's own area is rendered, at scale 1, so drawn is that area at the
                // image's origin.
                const kit::Image before = host->window()->layer()->renderImage(ring, 1);
                // Each Tab must land on the next stop in order, starting from no stop ringed.
                ASSERT_TRUE(host->pressKey(Key::tab));
                ASSERT_EQ(kit::FocusNavigator::ringHolder(), stop) << what;
                const kit::Image after = host->window()->layer()->renderImage(ring, 1);
                const kit::Rect drawn{0, 0, ring.width(), ring.height()};
                // At least width plus height changed pixels, roughly one side and one top of an
                // outline, count as the ring showing.
                EXPECT_GE(pixelchange::changedPixels(before, after, drawn), ring.width() + ring.height()) << what << ": its ring shows";
            }
            host.reset();
        }
}

// Tab to the bar under the wheel, then the arrows: every colour is tinted as a drag of its knob to
// the same place tints it; Home and End take them all to black and to white.
TEST_F(DcwPickerKeys, TheShadeSliderFromTheKeysTintsTheWholeCombinationAsADragDoes) {
    // Mode 4 is tetradic, so all four colours are checked.
    auto screen = open(4, kit::DeviceProfile::phone());  // tetradic: four colours
    const auto slider = screen->dcw1->shadeSlider();
    for (int i = 0; i < 20 && kit::FocusNavigator::ringHolder() != slider; ++i) ASSERT_TRUE(host->pressKey(Key::tab));
    ASSERT_EQ(kit::FocusNavigator::ringHolder(), slider);
    // Home must turn every colour black and End every colour white, so the slider tints the whole
    // combination, not only the main colour.
    ASSERT_TRUE(host->pressKey(Key::home));
    for (const auto& c : {screen->color1, screen->color2, screen->color3, screen->color4}) EXPECT_EQ(colour::hexString(c), "000000");
    ASSERT_TRUE(host->pressKey(Key::end));
    for (const auto& c : {screen->color1, screen->color2, screen->color3, screen->color4}) EXPECT_EQ(colour::hexString(c), "FFFFFF");
    // Seven Lefts from End take the value from 1 to 0.3, so each step is 0.1.
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(host->pressKey(Key::left));
    EXPECT_NEAR(slider->currentValue(), 0.3, 1e-9);
    const std::vector<std::string> keyed{colour::hexString(screen->color1), colour::hexString(screen->color2),
                                         colour::hexString(screen->color3), colour::hexString(screen->color4)};
    EXPECT_EQ(screen->colorLbl(4)->currentTitle(), colour::colorCodeStringMultiline(screen->color4));
    // The knob's centre in window coordinates is the target the drag on a fresh screen must reach.
    const kit::Point knob = slider->convertPointTo({slider->handleCenterX(), slider->bounds().midY()}, nullptr);

    screen = open(4, kit::DeviceProfile::phone());
    const auto& fresh = *screen->dcw1->shadeSlider();
    // The drag starts on the fresh knob and comes in from two points to the left, ending on the
    // keyed knob position.
    host->drag({centreOf(*fresh.handleView()), {knob.x - 2, knob.y}, knob});
    EXPECT_EQ((std::vector<std::string>{colour::hexString(screen->color1), colour::hexString(screen->color2),
                                        colour::hexString(screen->color3), colour::hexString(screen->color4)}),
              keyed);
}

TEST_F(DcwPickerKeys, OneWheelModeRingsItsOnlyWheel) {
    // Mode 7 is mono: one wheel, dcw4.
    auto screen = open(7, kit::DeviceProfile::phone());  // one colour
    ASSERT_EQ(screen->modeNow, wheels::Mode::mono);
    for (int i = 0; i < 20 && kit::FocusNavigator::ringHolder() != screen->dcw4; ++i) ASSERT_TRUE(host->pressKey(Key::tab));
    ASSERT_EQ(kit::FocusNavigator::ringHolder(), screen->dcw4);
    const float a = screen->dcw4->currentAngle();
    // On this wheel Left turns by +1°, the opposite way from Right.
    EXPECT_TRUE(host->pressKey(Key::left));
    EXPECT_NEAR(screen->dcw4->currentAngle(), wrapped(a + degree), 1e-4);
    // The single colour shows in strip 0.
    EXPECT_EQ(screen->colorViews[0]->backgroundColor(), screen->color1);
}

} // namespace

namespace {

TEST_F(DcwPickerKeys, TheModeMenuFromTheKeysChangesTheModeAndGivesTheRingBackToItsButton) {
    auto screen = open(1, kit::DeviceProfile::phone());
    const auto button = screen->modeNowBtn();
    for (int i = 0; i < 20 && kit::FocusNavigator::ringHolder() != button; ++i) ASSERT_TRUE(host->pressKey(Key::tab));
    ASSERT_EQ(kit::FocusNavigator::ringHolder(), button);
    // Return opens the mode menu as a tap does; Escape must close it and give the ring back to the
    // button.
    ASSERT_TRUE(host->pressKey(Key::enter));
    ASSERT_FALSE(screen->menuStackView()->isHidden());
    ASSERT_TRUE(host->pressKey(Key::escape));
    EXPECT_TRUE(screen->menuStackView()->isHidden());
    EXPECT_EQ(kit::FocusNavigator::ringHolder(), button);
    ASSERT_TRUE(host->pressKey(Key::enter));
    // Down rings the menu's first entry; Return takes it, complementary, and after running on the
    // menu is closed and the ring is back on the mode button.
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
