// The digital wheel screen on a headless phone: companions following a drag, labels, saving,
// the keys it reads and writes, the buffer button and its timers.
#include "WheelsFixture.h"

#include "app/ui/Alerts.h"
#include "app/ui/Strings.h"
#include "app/ui/Toast.h"
#include "colour/ColorCodeText.h"
#include "colour/HexText.h"
#include "kit/base/Console.h"
#include "kit/store/Defaults.h"
#include "kit/ui/FocusNavigator.h"
#include "kit/ui/Pasteboard.h"
#include "wheels/digital/DcwEditCcVC.h"
#include "wheels/digital/DcwVC.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Drives the digital wheel screen, DcwVC, through a headless host and checks what it shows, saves
// and writes to the defaults store. The fixture first stores a harmony number under
// lastDcwCombination, then builds and pushes the screen, optionally in its painter's (classic)
// variant. Most tests then act as a user would: taps, drags, alerts and window resizes. They
// advance the host clock before reading results, and call host.reset() before opening a second
// screen in the same test. Expected colours, angles and label texts come from the same wheels and
// colour helpers the screen uses, so a check compares the screen against those functions.
constexpr double kPi = std::numbers::pi;

struct DcwVCTest : WheelsFixture {
    // Every test writes its keys into this shared store before open() or push(), so the screen
    // finds them when it loads; values left by one case are overwritten at the start of the next.
    kit::Defaults& defaults() { return kit::Defaults::standard(); }
    // The mode number must be stored before the screen is made, and isClassic set before push,
    // because the mode the screen starts in is the stored one (tetradic for 4, for example).
    std::shared_ptr<wheels::DcwVC> open(int storedMode, bool classic = false) {
        defaults().set(storedMode, app::Keys::lastDcwCombination);
        auto screen = kit::make<wheels::DcwVC>();
        screen->isClassic = classic;
        return push(screen);
    }
    // Drags dcw1's handle to the given angle (counter-clockwise from 3 o'clock).
    void dragTo(wheels::DcwVC& screen, double angle) {
        // Three points on a circle of 0.6 of the track radius, starting 0.4 rad counter-clockwise
        // past the target and ending exactly on it; y is subtracted because screen y grows
        // downward. For angle π/2 the drag ends at (c.x, c.y − r), straight above the centre.
        auto& w = *screen.dcw1;
        const auto c = centreOf(w);
        const double r = w.trackRadius() * 0.6;
        const kit::Point start{c.x + r * std::cos(angle + 0.4), c.y - r * std::sin(angle + 0.4)};
        host->drag({start, {c.x + r * std::cos(angle + 0.2), c.y - r * std::sin(angle + 0.2)},
                    {c.x + r * std::cos(angle), c.y - r * std::sin(angle)}});
    }
};

// After the main handle moves to π/2, each companion wheel must sit at the angle companionAngles
// gives for the mode, the main angle and the current addToAngle.
TEST_F(DcwVCTest, CompanionsAndLabelsFollowADragOfTheMainWheel) {
    auto screen = open(4);  // tetradic
    ASSERT_EQ(screen->modeNow, wheels::Mode::tetradic);
    dragTo(*screen, kPi / 2);
    // Read back as a float and compared within 1e-3, since the handle lands where the touch ended
    // rather than on the exact double.
    const float a = screen->dcw1->currentAngle();
    EXPECT_NEAR(a, kPi / 2, 1e-3);
    // Tetradic yields three companion angles, dereferenced as optionals for dcw2, dcw3 and dcw4 in
    // that order.
    const auto expected = wheels::companionAngles(wheels::Mode::tetradic, a, screen->addToAngle);
    EXPECT_FLOAT_EQ(screen->dcw2->currentAngle(), *expected[0]);
    EXPECT_FLOAT_EQ(screen->dcw3->currentAngle(), *expected[1]);
    EXPECT_FLOAT_EQ(screen->dcw4->currentAngle(), *expected[2]);
    // Colours from the wheels' hues and the two sliders; the top strip shows the first colour.
    const float S = screen->saturationSlider()->value(), B = screen->brightnessSlider()->value();
    // The main colour is that of the handle's final place, not of the move before it.
    EXPECT_EQ(screen->color1, kit::Color::hsb(a / (2 * kPi), S, B));
    EXPECT_EQ(screen->color3, kit::Color::hsb(screen->dcw3->hueAngle(), S, B));
    // The strips run in reverse: strip 3 shows color1 and strip 0 shows color4, the same 4 − i
    // mapping used in the shade test.
    EXPECT_EQ(screen->colorViews[3]->backgroundColor(), screen->color1);
    EXPECT_EQ(screen->colorViews[0]->backgroundColor(), screen->color4);
    EXPECT_EQ(screen->colorLbl(2)->currentTitle(), colour::colorCodeStringMultiline(screen->color2));
    EXPECT_EQ(screen->colorLbl(1)->titleColorForState(kit::ControlState::normal), wheels::labelTextColor(screen->color4));
}

// The value is set and the valueChanged action sent by hand, which is what makes the screen
// recolour here.
TEST_F(DcwVCTest, SaturationSliderRecolours) {
    auto screen = open(0);
    auto& slider = *screen->saturationSlider();
    slider.setValue(0.2f);
    slider.sendActions(kit::ControlEvent::valueChanged);
    // Mode 0 uses two colours, so both take the new saturation of 0.2 while label 3 stays blank.
    EXPECT_NEAR(screen->color1.hsba().saturation, 0.2, 1e-6);
    EXPECT_NEAR(screen->color2.hsba().saturation, 0.2, 1e-6);
    // Two labels in use, the others empty.
    EXPECT_EQ(screen->colorLbl(3)->currentTitle().value_or(""), "");
}

// The bar under the wheel, dragged by its knob, tints or shades every colour the user sees and saves.
TEST_F(DcwVCTest, ShadeSliderUnderTheWheelTintsAndShadesTheWholeCombination) {
    // Run twice: a drag to 10% of the track must give a value below −0.5, meaning shaded, and a
    // drag to 90% a value above 0.5, meaning tinted.
    auto screen = open(4);  // tetradic
    auto& slider = *screen->dcw1->shadeSlider();
    const float S = screen->saturationSlider()->value(), B = screen->brightnessSlider()->value();
    for (double towards : {0.1, 0.9}) {  // near the black end, then near the white end
        const auto knob = centreOf(*slider.handleView());
        const auto track = slider.convertRectTo(slider.trackLayer()->frame(), nullptr);
        // Starts on the knob, nudges 2 points so the drag registers, then ends at the chosen
        // fraction of the track in window coordinates; for 0.1 that is minX + 0.1 × width.
        host->drag({knob, {knob.x + 2, knob.y}, {track.minX() + towards * track.width(), knob.y}});
        screenshot(towards < 0.5 ? "dcw_shaded" : "dcw_tinted");
        const double value = slider.currentValue();
        ASSERT_GT(std::abs(value), 0.5);
        // The sign of the value says which end was reached: negative near the black end, positive
        // near the white end.
        EXPECT_EQ(value < 0, towards < 0.5);
        for (int i = 1; i <= 4; ++i) {
            auto* wheel = i == 1 ? screen->dcw1.get() : i == 2 ? screen->dcw2.get() : i == 3 ? screen->dcw3.get() : screen->dcw4.get();
            // One shade value applies to all four wheels: each expected colour is shadeOf the
            // wheel's unshaded hue with the current sliders, and it must match the stored colour,
            // the strip, the label code and the handle fill alike.
            const auto expected = wheels::shadeOf(kit::Color::hsb(wheel->hueAngle(), S, B), value);
            const auto& shown = i == 1 ? screen->color1 : i == 2 ? screen->color2 : i == 3 ? screen->color3 : screen->color4;
            EXPECT_EQ(shown, expected) << "colour " << i;
            EXPECT_EQ(screen->colorViews[static_cast<std::size_t>(4 - i)]->backgroundColor(), expected) << "strip " << i;
            EXPECT_EQ(screen->colorLbl(i)->currentTitle(), colour::colorCodeStringMultiline(expected)) << "label " << i;
            EXPECT_EQ(wheel->handleView()->circleLayer()->fillColor(), expected) << "handle " << i;
        }
    }
    // Saving after the shade stores the shaded colour, so the saved hex of colour 3 equals the one
    // on screen.
    host->tap(screen->saveBtn());
    auto saved = storedWithTag(*appDelegate, "custom");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].color3(), colour::hexString(screen->color3));
}

// The painter's wheel hands the editor hue, sliders and shade, so the editor starts from the colours shown.
TEST_F(DcwVCTest, TheEditorOpensWithTheShadedColoursOfThePaintersWheel) {
    // Triad on the painter's wheel with a shade of −0.4 set directly; the editor must receive
    // colours that already include that shade.
    auto screen = open(2, true);  // triad
    auto& slider = *screen->dcw1->shadeSlider();
    slider.setCurrentValue(-0.4);
    slider.sendActions(kit::ControlEvent::valueChanged);
    screen->editCCTapped();
    // The push of the editor needs the clock moved on before it is the top view controller.
    host->advance(0.5);
    auto editor = std::dynamic_pointer_cast<wheels::DcwEditCcVC>(nav()->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->color(1), screen->color1);
    EXPECT_EQ(editor->color(3), screen->color3);
}

// An angle of 2π/3 is a third of the way round, so the handle's hue comes out as 1/3, checked
// within 1e-3.
TEST_F(DcwVCTest, ShadeSliderShowsTheHueOfTheHandleWhereverItGoes) {
    auto screen = open(0);
    dragTo(*screen, 2 * kPi / 3);  // green
    const auto& slider = *screen->dcw1->shadeSlider();
    // Built at full saturation and brightness: the slider's primary colour is the pure hue,
    // independent of the saturation and brightness sliders.
    const auto green = kit::Color::hsb(screen->dcw1->hueAngle(), 1, 1);
    EXPECT_NEAR(green.hsba().hue, 1.0 / 3, 1e-3);
    EXPECT_EQ(slider.primaryColor(), green);
    const auto& stops = slider.trackLayer()->gradient()->colors();
    // The track gradient must have exactly three stops, with the pure hue in the middle.
    ASSERT_TRUE(stops && stops->size() == 3);
    EXPECT_EQ((*stops)[1], green);
}

// Mode 0 saves one custom entry of two colours holding the on-screen hexes; mono (7) saves under
// the colorPicker tag and adds no custom entry.
TEST_F(DcwVCTest, SavingStoresACustomCombinationOrInMonoASingleColour) {
    auto screen = open(0);
    host->tap(screen->saveBtn());
    auto saved = storedWithTag(*appDelegate, "custom");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].numberOfColors(), 2);
    EXPECT_EQ(saved[0].color1(), colour::hexString(screen->color1));
    EXPECT_EQ(saved[0].color2(), colour::hexString(screen->color2));
    // Two seconds pass before the second save so the throttle does not swallow it; the reset then
    // drops the first screen.
    host->advance(2);  // past the save throttle
    host.reset();
    auto mono = open(7);
    host->tap(mono->saveBtn());
    EXPECT_EQ(storedWithTag(*appDelegate, "colorPicker").size(), 1u);
    EXPECT_EQ(storedWithTag(*appDelegate, "custom").size(), 1u);
    // In mono every label shows the same code, so the fourth equals the first.
    EXPECT_EQ(mono->colorLbl(4)->currentTitle(), mono->colorLbl(1)->currentTitle());
}

// 3366CC is the colour rgba(0.2, 0.4, 0.8); only its first two hex digits are checked, and the
// angle must be 2π times its hue within 1e-4.
TEST_F(DcwVCTest, StartsFromTheStoredColourAndWritesItWhenLeft) {
    defaults().set("3366CC", app::Keys::lastColorInDcw);
    auto screen = open(2);
    EXPECT_EQ(colour::hexString(screen->color1).substr(0, 2), "33");
    EXPECT_NEAR(screen->dcw1->currentAngle(), 2 * kPi * kit::Color::rgba(0.2, 0.4, 0.8).hsba().hue, 1e-4);
    dragTo(*screen, kPi);
    const auto hex = colour::hexString(screen->color1);
    // Popping without animation and moving the clock on lets the screen's leave steps run: both
    // keys get the colour last shown and the idle timer is no longer disabled.
    nav()->popViewController(false);
    host->advance(0.5);
    EXPECT_EQ(defaults().string(app::Keys::lastColorInDcw), hex);
    EXPECT_EQ(defaults().string(app::Keys::lastColorMixing), hex);
    EXPECT_FALSE(kit::Application::shared().isIdleTimerDisabled());
}

// Copying a label must not touch either key, and the classic wheel ignores the stored colour on
// entry but, when left, writes its own colour into the mixing buffer.
TEST_F(DcwVCTest, ACopiedLabelOrTheClassicWheelKeepsTheKeys) {
    defaults().set("3366CC", app::Keys::lastColorInDcw);
    auto screen = open(0);
    host->tap(screen->colorLbl(2));
    // A tap on a filled label puts "#" followed by the hex on the pasteboard.
    EXPECT_EQ(kit::Pasteboard::general().string(), "#" + colour::hexString(screen->color2));
    const auto buffer = defaults().string(app::Keys::lastColorMixing);
    nav()->popViewController(false);
    host->advance(0.5);
    EXPECT_EQ(defaults().string(app::Keys::lastColorInDcw), "3366CC");
    EXPECT_EQ(defaults().string(app::Keys::lastColorMixing), buffer);
    host.reset();

    auto classic = open(0, true);
    // The painter's wheel starts at angle 0 whatever lastColorInDcw holds.
    EXPECT_NEAR(classic->dcw1->currentAngle(), 0, 1e-6);  // the first placement of the painter's wheel
    nav()->popViewController(false);
    host->advance(0.5);
    EXPECT_EQ(defaults().string(app::Keys::lastColorInDcw), "3366CC");
    EXPECT_EQ(defaults().string(app::Keys::lastColorMixing), colour::hexString(classic->color1));
}

// A mode of two colours leaves the row's last two code slots blank: a click or a key there copies
// nothing (the clipboard would get a white that is not on the screen); slots with a colour copy,
// and a four-colour mode brings the last two back.
TEST_F(DcwVCTest, ABlankCodeSlotTakesNoClickNorFocusOnEitherWheel) {
    for (bool classic : {false, true}) {
        auto screen = open(0, classic);  // complementary
        // A sentinel string on the pasteboard and a cleared alert record show whether a tap on a
        // blank slot copied or announced anything.
        kit::Pasteboard::general().setString("kept");
        app::Alerts::shared().resetRecord();
        for (int i : {3, 4}) {
            host->tap(screen->colorLbl(i));
            EXPECT_EQ(kit::Pasteboard::general().string(), "kept") << "slot " << i;
            // A blank slot must be absent from the keyboard focus order, not only deaf to clicks.
            const auto order = kit::FocusNavigator::focusOrder(*screen->view());
            EXPECT_EQ(std::ranges::count(order, screen->colorLbl(i)), 0) << "slot " << i;
        }
        EXPECT_FALSE(screen->isCopiedToClipboard);
        EXPECT_FALSE(app::Alerts::shared().lastToastText()) << "no word of a copy";

        host->tap(screen->modeNowBtn());
        // The subviews are copied into a vector first, so a tap that changes the menu stack does
        // not disturb the loop.
        for (const auto& b : std::vector(screen->modeNowMenuStack()->arrangedSubviews()))
            if (b->accessibilityIdentifier() == "Square") host->tap(b);
        ASSERT_EQ(screen->modeNow, wheels::Mode::square);
        // The four colours are taken before the taps, so each copy is checked against the colour
        // shown when it was made.
        const kit::Color colours[] = {screen->color1, screen->color2, screen->color3, screen->color4};
        for (int i = 1; i <= 4; ++i) {
            host->tap(screen->colorLbl(i));
            EXPECT_EQ(kit::Pasteboard::general().string(), "#" + colour::hexString(colours[i - 1])) << "slot " << i;
        }
        EXPECT_EQ(app::Alerts::shared().lastToastText(), app::Strings::colorSavedToClipboard());
        host.reset();
    }
}

// The button stays hidden when the buffer holds the screen's own colour and shows for another one;
// importing that colour moves color1 to it and hides the button again.
TEST_F(DcwVCTest, BufferButtonShowsOnlyForADifferentBufferColour) {
    struct Case {
        const char* buffer;
        bool shown;
    } cases[] = {{"FF4050", false}, {"11AA33", true}};
    for (const auto& c : cases) {
        defaults().set("FF4050", app::Keys::lastColorInDcw);
        defaults().set(c.buffer, app::Keys::lastColorMixing);
        auto screen = open(0);
        EXPECT_EQ(!screen->importColorFromBufferBtn()->isHidden(), c.shown) << c.buffer;
        if (c.shown) {
            host->tap(screen->importColorFromBufferBtn());
            EXPECT_EQ(colour::hexString(screen->color1).substr(0, 2), "11");
            EXPECT_TRUE(screen->importColorFromBufferBtn()->isHidden());
        }
        host.reset();
    }
}

// Opening the menu shows its stack; choosing Monochrome stores 7, closes the menu and rebuilds the
// screen around dcw4 alone.
TEST_F(DcwVCTest, ModeMenuSelectionRebuildsAndStoresTheMode) {
    auto screen = open(0);
    host->tap(screen->modeNowBtn());
    EXPECT_FALSE(screen->menuStackView()->isHidden());
    std::shared_ptr<kit::Button> mono;
    for (const auto& b : screen->modeNowMenuStack()->arrangedSubviews())
        if (b->accessibilityIdentifier() == "Monochrome") mono = std::dynamic_pointer_cast<kit::Button>(b);
    ASSERT_TRUE(mono);
    host->tap(mono);
    EXPECT_EQ(screen->modeNow, wheels::Mode::mono);
    EXPECT_EQ(defaults().integer(app::Keys::lastDcwCombination), 7);
    EXPECT_TRUE(screen->menuStackView()->isHidden());
    // Only dcw4 is on screen, with the full controls; every strip shows the one colour.
    EXPECT_TRUE(screen->dcw4->superview());
    EXPECT_FALSE(screen->dcw1->superview());
    for (const auto& v : screen->colorViews) EXPECT_EQ(v->backgroundColor(), screen->color1);
    // The shade slider moves with the controls onto dcw4 and must be inside the screen's view.
    EXPECT_TRUE(screen->dcw4->shadeSlider()->isDescendantOf(screen->view().get()));
}

// A tint or shade the user set survives another harmony on both kinds of colours: the digital
// wheel moves it into its sliders, the painter's carries it on its shade slider.
TEST_F(DcwVCTest, ATintSurvivesAModeChangeOnBothKindsOfColours) {
    // For a tint of 0.5 and a shade of −0.5, switching to Triad and then back to Complementary
    // must leave color1's hex exactly as it was.
    for (bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "painter's colours" : "digital colours");
        auto screen = open(0, classic);
        for (double value : {0.5, -0.5}) {
            auto& slider = *screen->dcw1->shadeSlider();
            slider.setCurrentValue(value);
            slider.sendActions(kit::ControlEvent::valueChanged);
            const auto before = colour::hexString(screen->color1);
            for (const char* mode : {"Triad", "Complementary"}) {
                for (const auto& b : screen->modeNowMenuStack()->arrangedSubviews())
                    if (b->accessibilityIdentifier() == mode) screen->selectModeWithButton(static_cast<kit::Button&>(*b));
                host->advance(0.5);
                EXPECT_EQ(colour::hexString(screen->color1), before) << "tint " << value << ", " << mode;
            }
        }
        host.reset();
    }
}

// A resized window refits the wheels around what the user made, on both kinds of colours.
TEST_F(DcwVCTest, AResizedWindowKeepsTheColoursAndTheShade) {
    // The window starts at 480 × 720 at scale 2; the painter's handle is placed at 2.0 rad and the
    // digital wheel is moved to FF4050, then a tint of 0.3 is applied.
    for (bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "painter's colours" : "digital colours");
        defaults().set(4, app::Keys::lastDcwCombination);  // tetradic
        auto screen = kit::make<wheels::DcwVC>();
        screen->isClassic = classic;
        push(screen, kit::DeviceProfile::forWindow({480, 720}, 2));
        if (classic) screen->dcw1->moveHandle(screen->dcw1->pointOnRing(2.0f));
        else screen->moveByColor(colour::colorFromHex("FF4050"));
        auto& slider = *screen->dcw1->shadeSlider();
        slider.setCurrentValue(0.3);
        slider.sendActions(kit::ControlEvent::valueChanged);
        // Four hexes plus the shade value in one string, so a single comparison covers every
        // colour and the slider after each resize.
        auto shown = [&] {
            std::string all;
            for (const auto& c : {screen->color1, screen->color2, screen->color3, screen->color4})
                all += colour::hexString(c) + " ";
            return all + std::to_string(screen->dcw1->shadeSlider()->currentValue());
        };
        const std::string before = shown();
        // Resized wide and then back to the starting size; both must keep the colours and the
        // shade.
        for (kit::Size size : {kit::Size{900, 700}, kit::Size{480, 720}}) {
            host->resizeWindow(size);
            host->advance(0.5);
            EXPECT_EQ(shown(), before) << size.width << " x " << size.height;
            // The shadows under the strips span the new width.
            for (std::size_t i = 0; i < 3; ++i) {
                const auto& strip = *screen->colorViews[i];
                ASSERT_FALSE(strip.layer()->sublayers().empty());
                // The last sublayer of each of the first three strips is the shadow, whose width
                // must follow the strip's new width.
                EXPECT_EQ(strip.layer()->sublayers().back()->bounds().width(), strip.bounds().width()) << "strip " << i;
            }
        }
        host.reset();
    }
}

// Through a resize sweep the shade knob stays on the place of its value (a square of the slider's
// height whose centre runs half a knob in from each end), so it shows the shade the colours have
// and the next drag starts there; on both kinds of colours, tinted and shaded.
TEST_F(DcwVCTest, TheShadeKnobStaysOnItsValueThroughAResizeSweep) {
    // Four runs: each wheel kind, dragged to 75% (tinted) and to 20% (shaded) of the track.
    for (bool classic : {false, true})
        for (double towards : {0.75, 0.2}) {
            SCOPED_TRACE(std::string(classic ? "painter's" : "digital") + (towards > 0.5 ? ", tinted" : ", shaded"));
            defaults().set(4, app::Keys::lastDcwCombination);
            auto screen = kit::make<wheels::DcwVC>();
            screen->isClassic = classic;
            push(screen, kit::DeviceProfile::forWindow({480, 720}, 2));
            auto& slider = *screen->dcw1->shadeSlider();
            const auto knob = centreOf(*slider.handleView());
            const auto track = slider.convertRectTo(slider.trackLayer()->frame(), nullptr);
            host->drag({knob, {knob.x + 2, knob.y}, {track.minX() + towards * track.width(), knob.y}});
            const double value = slider.currentValue();
            // The drag must leave a shade clearly away from zero, over 0.4 either way, so a knob
            // sliding back towards the centre would be caught.
            ASSERT_GT(std::abs(value), 0.4);
            // As the resized window shows it at once, and once the clock has moved on.
            const auto expectOnItsValue = [&](const std::string& when) {
                const kit::Rect b = slider.bounds(), shown = slider.handleView()->frame();
                const double side = b.height();
                EXPECT_EQ(slider.currentValue(), value) << when;
                EXPECT_NEAR(shown.width(), side, 1e-6) << when;
                // The knob is a square of the slider's height whose centre moves over the width
                // less one side. For a width of 300, a side of 30 and a value of 0.5: 0.75 × 270 +
                // 15 = 217.5, checked within one point.
                EXPECT_NEAR(shown.midX(), (value + 1) / 2 * (b.width() - side) + side / 2, 1) << when;
            };
            for (kit::Size size : {kit::Size{1280, 800}, kit::Size{375, 667}, kit::Size{480, 720}}) {
                const std::string at = std::to_string(int(size.width)) + "x" + std::to_string(int(size.height));
                host->resizeWindow(size);
                // Checked right after the resize, before any clock time, and again after half a
                // second, so neither the first frame nor a later layout pass may move the knob.
                expectOnItsValue("resized to " + at);
                host->advance(0.5);
                expectOnItsValue("settled at " + at);
                screenshot(std::string("shade_knob_") + (classic ? "painters_" : "digital_") + (towards > 0.5 ? "tinted_" : "shaded_") + at);
            }
            host.reset();
        }
}

// Analogous shows the angle slider; a value of 0.5 becomes addToAngle and moves dcw3 to the
// analogous angle for that offset, and applyMode(nullptr) sets the offset back to 0.
TEST_F(DcwVCTest, AngleSliderWidensTheHarmonyAndResetsOnModeChange) {
    auto screen = open(1);  // analogous
    EXPECT_FALSE(screen->angleSlider()->isHidden());
    EXPECT_FLOAT_EQ(screen->angleSlider()->minimumValue(), -1.8325956f);
    screen->angleSlider()->setValue(0.5f);
    screen->angleSlider()->sendActions(kit::ControlEvent::valueChanged);
    EXPECT_FLOAT_EQ(screen->addToAngle, 0.5f);
    const float a = screen->dcw1->currentAngle();
    EXPECT_FLOAT_EQ(screen->dcw3->currentAngle(), *wheels::companionAngles(wheels::Mode::analogous, a, 0.5f)[1]);
    screen->applyMode(nullptr);
    EXPECT_FLOAT_EQ(screen->addToAngle, 0);
    host.reset();
    // With adjustable schemas off the slider never shows.
    appDelegate->savedData.isAdjustableSchemas = false;
    auto fixed = open(1);
    EXPECT_TRUE(fixed->angleSlider()->isHidden());
}

// The screen lives in an inner scope; once it is popped and the test's own pointer is gone, a weak
// pointer that has expired shows nothing else, repeating timers included, still holds it.
TEST_F(DcwVCTest, LeavingStopsEveryTimerSoTheScreenIsFreed) {
    std::weak_ptr<wheels::DcwVC> weak;
    {
        auto screen = open(7);  // mono: the repeating pulse runs
        ASSERT_TRUE(screen->editCCBtnAnimationTimer() && screen->editCCBtnAnimationTimer()->isValid());
        weak = screen;
        nav()->popViewController(false);
        host->advance(0.5);
        // Leaving must clear the edit button's pulse timer, not only stop it.
        EXPECT_FALSE(screen->editCCBtnAnimationTimer());
    }
    host->advance(3);
    EXPECT_TRUE(weak.expired());
}

// The hint is up after one second and gone after 5.1 seconds in all; opening the editor then
// passes two colours and marks the hint as shown, while the showTryIt key reads true.
TEST_F(DcwVCTest, TryItHintShowsOnceUntilTheEditorWasOpened) {
    auto screen = open(0);
    host->advance(1.0);
    EXPECT_TRUE(screen->tryItImageView()->superview());
    host->advance(4.1);
    EXPECT_FALSE(screen->tryItImageView()->superview());
    host->tap(screen->editCCBtn());
    host->advance(1);
    auto editor = std::dynamic_pointer_cast<wheels::DcwEditCcVC>(nav()->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(*editor->numberOfColors, 2);
    EXPECT_EQ(editor->color(1), screen->color1);
    EXPECT_TRUE(appDelegate->savedData.tryItWasShown);
    EXPECT_TRUE(defaults().boolean(app::Keys::showTryIt));
}

TEST_F(DcwVCTest, ImportByHexMovesTheWheelAndARefusedCodeIsToldAndChangesNothing) {
    struct Case {
        std::string typed;
        std::string told;
    };
    const std::string sixDigits = "The code was not taken: HEX codes here have six digits, like FF4050.";
    const std::vector<Case> refused = {
        {"zz12", "The code was not taken: it is not a HEX color code like FF4050."},
        {"#abc", sixDigits},
        {"abc", sixDigits},
        {"12345", sixDigits},
        {"ffffff", "The code was not taken: white and black cannot be used here."},
    };
    std::shared_ptr<wheels::DcwVC> screen;
    // Each entry taps import, picks Enter HEX color, waits for the alert, fills its only field and
    // taps Add, with half a second after each step.
    const auto enterHex = [&](const std::string& typed) {
        host->tap(screen->importColorBtn());
        ASSERT_TRUE(host->answerAlert(app::Strings::text("Enter HEX color")));
        host->advance(0.5);
        auto alert = host->presentedAlert();
        ASSERT_TRUE(alert);
        alert->fillTextField(0, typed);
        ASSERT_TRUE(host->answerAlert(app::Strings::text("Add")));
        host->advance(0.5);
    };
    // The toast is drawn so that screenshots and the pixel comparison include it.
    app::Toast::install();  // drawn, so that the pictures and the pixels show it
    for (const auto& device : kit::DeviceProfile::all()) {
        defaults().set(0, app::Keys::lastDcwCombination);
        screen = push(kit::make<wheels::DcwVC>(), device);
        // Five seconds let the one-time hint come and go, so it cannot change the pixels between
        // the render before and after a refused code.
        host->advance(5);  // past the one-time hint
        for (const auto& c : refused) {
            SCOPED_TRACE(device.name + ": " + c.typed);
            const auto colour = screen->color1;
            const auto stored = defaults().string(app::Keys::lastColorInDcw);
            const auto before = host->render(1);
            app::Alerts::shared().resetRecord();
            enterHex(c.typed);
            EXPECT_EQ(toast(), c.told);
            // A refused code must be told through the toast with its exact text, still showing
            // after 3.3 seconds and gone 0.4 seconds later.
            EXPECT_TRUE(app::Toast::shared().isShowing());
            if (&c == &refused.front() || &c == &refused[1] || &c == &refused.back())
                screenshot("dcw-hex-refused-" + std::string(&c == &refused.front() ? "code-" : &c == &refused[1] ? "short-" : "white-") + device.name);
            // Up long enough to be read by a user who typed the code looking at the keyboard.
            host->advance(3.3);
            EXPECT_TRUE(app::Toast::shared().isShowing());
            host->advance(0.4);  // the toast goes
            EXPECT_EQ(screen->color1, colour);
            EXPECT_EQ(defaults().string(app::Keys::lastColorInDcw), stored);
            // Once the toast is gone, the colour, the stored key and every rendered byte must
            // equal those taken before the code was typed.
            EXPECT_EQ(host->render(1).rgbaBytes(), before.rgbaBytes());
        }
    }
    // The user's next key or click takes the message away at once, a click on the message too.
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "key" : "click");
        enterHex("abc");
        ASSERT_TRUE(app::Toast::shared().isShowing());
        if (byKey) host->pressKey(kit::host::Key::tab);
        else host->tap(app::Toast::shared().bg()->frame().center());
        EXPECT_FALSE(app::Toast::shared().isShowing());
    }
    // The toast view is removed and the alert presenter emptied before the accepted codes, which
    // must raise no toast.
    app::Toast::shared().bg()->removeFromSuperview();
    app::Alerts::shared().setPresenter({});

    app::Alerts::shared().resetRecord();
    // Surrounding spaces and a leading '#' are accepted, so the colour becomes 3366CC.
    enterHex(" #3366CC ");
    EXPECT_EQ(colour::hexString(screen->color1), "3366CC");
    EXPECT_FALSE(toast());
    host->tap(screen->importColorBtn());
    host->answerAlert(app::Strings::text("Enter RGB color"));
    host->advance(0.5);
    auto alert = host->presentedAlert();
    ASSERT_TRUE(alert);
    // In the RGB alert 300 comes out as FF, the empty field as 00 and 128 as 80, giving FF0080.
    alert->fillTextField(0, "300");
    alert->fillTextField(1, "");
    alert->fillTextField(2, "128");
    host->answerAlert(app::Strings::text("Add"));
    host->advance(0.5);
    EXPECT_EQ(colour::hexString(screen->color1), "FF0080");
}

// A second tap on the info button closes the view it opened; every mode then gives its own title
// and a non-empty body.
TEST_F(DcwVCTest, InfoShowsTheTextOfTheCurrentMode) {
    auto screen = open(0);
    host->tap(screen->infoBtn());
    ASSERT_TRUE(screen->infoView());
    host->tap(screen->infoBtn());
    EXPECT_FALSE(screen->infoView());
    for (auto mode : wheels::allModes) {
        screen->modeNow = mode;
        const auto [title, body] = screen->modeInfoText();
        EXPECT_EQ(title, app::Strings::text(wheels::modeTitle(mode)));
        EXPECT_FALSE(body.empty());
    }
    // Checked for the mode the loop left set, the last one in allModes.
    EXPECT_EQ(screen->modeInfoText().second.rfind("The harmonious color scheme", 0), 0u);
}

// On a pad in portrait the main wheel is 0.8 of the view's width wide and 400 points taller than
// that; after rotation it is 0.7 of the wider landscape width.
TEST_F(DcwVCTest, WheelsAreSizedByDeviceAndRefittedOnRotation) {
    defaults().set(0, app::Keys::lastDcwCombination);
    auto screen = push(kit::make<wheels::DcwVC>(), kit::DeviceProfile::pad());
    const double portraitWidth = screen->view()->bounds().width();
    EXPECT_NEAR(screen->dcw1->frame().width(), 0.8 * portraitWidth, 1e-9);
    EXPECT_NEAR(screen->dcw1->frame().height(), 400 + 0.8 * portraitWidth, 1e-9);
    host->setOrientation(kit::DeviceOrientation::landscapeLeft);
    host->advance(1);
    const double landscapeWidth = screen->view()->bounds().width();
    ASSERT_GT(landscapeWidth, portraitWidth);
    EXPECT_NEAR(screen->dcw1->frame().width(), 0.7 * landscapeWidth, 1e-9);
    // Outside split screen the wheel uses a third of its size and a half-size handle.
    const auto& w = *screen->dcw1;
    const double m = std::min(w.bounds().width(), w.bounds().height());
    // The radius is a third of the wheel's smaller side less a third of the handle width; for a
    // side of 600 and a handle of 60 that is 200 − 20 = 180.
    EXPECT_NEAR(w.radius(), m / 3 - w.handleSize().width / 3, 1e-9);
    EXPECT_NEAR(w.handleView()->frame().width(), w.handleSize().width * 0.5, 1e-9);
}

} // namespace
