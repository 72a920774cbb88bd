/*
 * Checks the colour picker camera screen: each frame colours the current slot, add fixes that slot
 * and makes the next one current, delete steps back, and the screen saves records or opens the
 * wheel or the combination editor. It also checks how frames are oriented and dropped, the
 * behaviour without a camera or without access, stopping on leave, and value-button sizes per
 * device. The fixture's frame delivers one camera frame; per the tests' comments, the first is red
 * and the next green. The panel's numberOfColors counts the current slot as well as the fixed
 * ones, and slots are numbered from 1.
 */
#include "CameraScreensFixture.h"
#include "app/storage/DataModel.h"
#include "capture/ColorPicker2VC.h"
#include "capture/OrientedImage.h"
#include "colour/HexText.h"
#include "kit/base/Console.h"
#include "kit/store/Defaults.h"
#include "kit/ui/Application.h"
#include "colour/ThemeColors.h"
#include "wheels/digital/DcwEditCcVC.h"
#include "wheels/digital/DcwVC.h"

using capture::ColorPicker2VC;

namespace {

struct ColorPickerTest : CameraScreensFixture {
    // Pushes the screen and settles, so its capture session is running before the test begins.
    std::shared_ptr<ColorPicker2VC> open() {
        auto screen = push<ColorPicker2VC>("ColorPicker2VC");
        settle();
        return screen;
    }
    std::string hex(const kit::Color& c) const { return colour::hexString(c); }
    std::string slotHex(ColorPicker2VC& s, int k) const { return hex(s.panel().color(k)); }
    // Fetches every saved combination from the app's view context. The test reads them in the
    // order they were saved.
    std::vector<app::CustomColorCombination> saved() const {
        return app::fetchRecords<app::CustomColorCombination>(*appDelegate->persistentContainer().viewContext(),
                                                              app::CustomColorCombination::fetchRequest());
    }
    // A horizontal scale above 1.01 in the view's transform is taken as the pulse that draws
    // attention to a button.
    static bool pulsing(const kit::View& view) { return view.transform().a > 1.01; }
};

} // namespace

TEST_F(ColorPickerTest, TheColourUnderTheDotFollowsTheCurrentSlotAndAddFixesIt) {
    auto s = open();
    auto& panel = s->panel();
    EXPECT_TRUE(s->session()->isRunning());
    // One slot, the current one, and none fixed: so there is no label for slot 1 and the wheel
    // button is hidden.
    EXPECT_EQ(panel.numberOfColors, 1);
    EXPECT_FALSE(panel.labelButton(1));
    EXPECT_TRUE(panel.openDcwBtn()->isHidden());

    ASSERT_TRUE(frame(*s->session()));  // red
    EXPECT_EQ(slotHex(*s, 1), "FF0000");
    EXPECT_EQ(hex(*panel.colorView(1)->backgroundColor()), "FF0000");
    // The value button shows the lightness of the slot's colour as grey: for red, 7F7F7F.
    EXPECT_EQ(hex(*panel.valueButton(1)->layer()->backgroundColor()), "7F7F7F");  // lightness grey

    // Add fixes slot 1 and labels it with its hex and its name. It also shows the wheel button now
    // that one colour is fixed.
    host->tap(panel.addBtn());
    EXPECT_EQ(panel.numberOfColors, 2);
    EXPECT_FALSE(panel.openDcwBtn()->isHidden());
    ASSERT_TRUE(panel.labelButton(1));
    EXPECT_EQ(panel.labelButton(1)->currentTitle(), "FF0000 |  RED");
    // The new frame changes only the current slot, so the fixed red stays.
    frame(*s->session());  // green goes to slot 2 only
    EXPECT_EQ(slotHex(*s, 1), "FF0000");
    EXPECT_EQ(slotHex(*s, 2), "00FF00");
    s->addColor();
    frame(*s->session());
    screenshot("camera-picker-three-slots");

    // Two more adds reach five slots, with four fixed. The wheel button is hidden again, and
    // frames no longer change any colour.
    for (int i = 0; i < 2; ++i) s->addColor();
    EXPECT_EQ(panel.numberOfColors, 5);
    EXPECT_TRUE(panel.openDcwBtn()->isHidden());
    const auto before = panel.colors;
    frame(*s->session());
    EXPECT_EQ(panel.colors, before);  // all four fixed
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(panel.labelButton(k)) << k;
    // Adding at five slots does nothing but pulse the delete button.
    s->addColor();
    EXPECT_EQ(panel.numberOfColors, 5);
    EXPECT_TRUE(pulsing(*panel.deleteBtn()));
}

TEST_F(ColorPickerTest, DeleteBringsTheLastFixedSlotBackAsCurrentAndStopsAtOne) {
    auto s = open();
    auto& panel = s->panel();
    s->addColor();
    s->addColor();
    frame(*s->session());  // red into slot 3
    // Deleting drops current slot 3 and makes slot 2 current again, so its label goes.
    s->deleteColor();
    EXPECT_EQ(panel.numberOfColors, 2);
    EXPECT_FALSE(panel.labelButton(2));
    s->addColor();
    // The re-added slot 3 still shows the deleted red until a frame overwrites it.
    EXPECT_EQ(hex(*panel.colorView(3)->backgroundColor()), "FF0000");  // the old colour, until the next frame
    frame(*s->session());
    EXPECT_EQ(slotHex(*s, 3), "00FF00");

    // Deleting stops at one slot. A further delete keeps the count at 1 and pulses the add button
    // instead.
    s->deleteColor();
    s->deleteColor();
    EXPECT_EQ(panel.numberOfColors, 1);
    s->deleteColor();
    EXPECT_EQ(panel.numberOfColors, 1);
    EXPECT_TRUE(pulsing(*panel.addBtn()));
}

TEST_F(ColorPickerTest, SavesASingleColourOrACombinationOfTheFixedColours) {
    auto s = open();
    auto& panel = s->panel();
    frame(*s->session());  // red
    s->saveColorCombination();  // N = 1: the colour under the dot
    host->advance(2);
    s->addColor();
    frame(*s->session());  // green into slot 2
    s->saveColorCombination();  // N = 2: slot 1 alone
    host->advance(2);
    s->addColor();
    s->addColor();
    s->saveColorCombination();  // N = 4: three colours
    host->advance(2);
    // Three records, in saving order. The single-colour saves (N = 1 and 2) are tagged colorPicker
    // with red. The N = 4 save is tagged custom and holds the three fixed colours, with green
    // second.
    auto records = saved();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].tag(), "colorPicker");
    EXPECT_EQ(records[0].color1(), "FF0000");
    EXPECT_EQ(records[1].tag(), "colorPicker");
    EXPECT_EQ(records[1].color1(), "FF0000");
    EXPECT_EQ(records[2].tag(), "custom");
    EXPECT_EQ(records[2].numberOfColors(), 3);
    EXPECT_EQ(records[2].color2(), "00FF00");

    // With every colour set to white, the save adds no record, checked after the same two-second
    // wait that the saves above used.
    s->addColor();
    panel.colors.fill(kit::Color::whiteColor());
    s->saveColorCombination();  // four white fields: nothing
    host->advance(2);
    EXPECT_EQ(saved().size(), 3u);
}

TEST_F(ColorPickerTest, EditorNeedsTwoFixedColoursAndTheWheelStartsFromSlotOne) {
    auto s = open();
    auto& panel = s->panel();
    frame(*s->session());
    s->addColor();
    // With one fixed colour (N = 2), the editor refuses to open: the add button pulses and nothing
    // is pushed.
    s->editCCTapped();
    EXPECT_TRUE(pulsing(*panel.addBtn()));
    EXPECT_EQ(nav->topViewController(), s);

    // The wheel button opens the non-classic wheel, set to load from the clipboard. Slot 1's hex
    // is stored under lastColorMixing.
    host->tap(panel.openDcwBtn());
    auto wheel = std::dynamic_pointer_cast<wheels::DcwVC>(nav->topViewController());
    ASSERT_TRUE(wheel);
    EXPECT_FALSE(wheel->isClassic);
    EXPECT_TRUE(wheel->instantLoadFromClipboard);
    EXPECT_EQ(kit::Defaults::standard().string(app::Keys::lastColorMixing), "FF0000");
    nav->popViewController(false);
    settle();

    // Three more adds give five slots with four fixed. The editor is pushed within a second,
    // holding those four colours in slot order.
    for (int i = 0; i < 3; ++i) s->addColor();
    s->editCCTapped();
    host->advance(1);
    auto editor = std::dynamic_pointer_cast<wheels::DcwEditCcVC>(nav->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->numberOfColors, 4);
    EXPECT_EQ(hex(*editor->color(1)), "FF0000");
    EXPECT_EQ(hex(*editor->color(4)), hex(panel.color(4)));
}

// The value button copies its grey as '#'-prefixed hex.
TEST_F(ColorPickerTest, ValueButtonCopiesItsGrey) {
    auto s = open();
    frame(*s->session());
    host->tap(s->panel().valueButton(1));
    EXPECT_EQ(pasteboard(), "#7F7F7F");
}

// A landscape 64 x 36 frame is shown as 36 x 64, turned a quarter turn clockwise.
TEST_F(ColorPickerTest, TheLandscapeFrameIsShownAQuarterTurnClockwise) {
    useCamera("synthetic:quadrants@64x36");
    auto s = open();
    frame(*s->session());
    const auto& picture = s->cameraView()->layer()->contents();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 36);
    EXPECT_EQ(picture->pixelHeight(), 64);
    EXPECT_EQ(hex(picture->colorAt(35, 0)), "FF0000");  // the sensor's top left is now the top right
    EXPECT_EQ(hex(picture->colorAt(0, 0)), "0000FF");
    screenshot("camera-picker-quadrants");

    // Every orientation of the tag, on a 2 x 1 picture: red on the left, blue on the right.
    const auto pair = *kit::Image::fromRGBA(2, 1, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255});
    using O = capture::ImageOrientation;
    // For each orientation, the colour expected at (0, 0) of the turned 2 x 1 picture.
    const std::vector<std::tuple<O, int, int, const char*>> cases{
        {O::up, 0, 0, "FF0000"},          {O::upMirrored, 0, 0, "0000FF"}, {O::down, 0, 0, "0000FF"},
        {O::downMirrored, 0, 0, "FF0000"}, {O::right, 0, 0, "FF0000"},      {O::rightMirrored, 0, 0, "FF0000"},
        {O::left, 0, 0, "0000FF"},         {O::leftMirrored, 0, 0, "0000FF"}};
    for (const auto& [orientation, x, y, expected] : cases) {
        const auto turned = capture::orientedImage(pair, orientation);
        ASSERT_TRUE(turned);
        // Cases whose enum value is 5 or more are treated as sideways, so the two pixels end up
        // stacked and the width is 1.
        const bool sideways = static_cast<int>(orientation) >= 5;
        EXPECT_EQ(turned->pixelWidth(), sideways ? 1 : 2) << static_cast<int>(orientation);
        EXPECT_EQ(hex(turned->colorAt(x, y)), expected) << static_cast<int>(orientation);
    }
    // An empty image yields no turned image.
    EXPECT_FALSE(capture::orientedImage(kit::Image(), O::right));
}

// An empty sample buffer is handed to the capture callback on the screen's own queue. After a
// short wait, the view still has no contents and slot 1 keeps the screen background colour.
TEST_F(ColorPickerTest, FramesWithoutPixelsAreDropped) {
    auto s = open();
    kit::media::SampleBuffer empty;
    kit::media::CaptureConnection connection;
    auto output = s->session()->outputs().front();
    s->queue()->sync([&] { s->captureOutput(*output, empty, connection); });
    host->advance(0.05);
    EXPECT_FALSE(s->cameraView()->layer()->contents());
    EXPECT_EQ(slotHex(*s, 1), hex(colour::screenBackgroundColor()));
}

// With no camera there is no device, no input and no frame to step. Slot 1 keeps the background
// colour, and the new slot 2 reads as 0000FF.
TEST_F(ColorPickerTest, WithoutACameraThePictureStaysEmptyAndThePanelOffersNothing) {
    useCamera("none");
    auto s = open();
    EXPECT_FALSE(s->device());
    EXPECT_TRUE(s->session()->inputs().empty());
    EXPECT_FALSE(s->session()->stepFrame());
    s->addColor();
    EXPECT_EQ(slotHex(*s, 1), hex(colour::screenBackgroundColor()));
    EXPECT_EQ(slotHex(*s, 2), "0000FF");
    // No colour came in: the panel shows no slot to name, even when asked to add one.
    EXPECT_FALSE(s->panel().labelButton(1));
    EXPECT_FALSE(s->panel().colorsSV()->superview());
}

// Refused access logs the denial, leaves the screen with a single-OK alert and never runs the
// session.
TEST_F(ColorPickerTest, RefusedAccessLeavesTheScreenWithThePermissionAlert) {
    useCamera(colours, false);
    kit::ConsoleCapture console;
    auto s = push<ColorPicker2VC>("ColorPicker2VC");
    settle();
    EXPECT_TRUE(console.contains("Camera authorization denied."));
    EXPECT_NE(nav->topViewController(), s);
    EXPECT_EQ(alertActions(), (std::vector<std::string>{"OK"}));
    EXPECT_FALSE(s->session()->isRunning());
}

// Popping the screen must stop its session once the host settles.
TEST_F(ColorPickerTest, LeavingTheScreenStopsTheCamera) {
    auto s = open();
    ASSERT_TRUE(s->session()->isRunning());
    nav->popViewController(false);
    settle();
    EXPECT_FALSE(s->session()->isRunning());
}

// Phone and landscape pad use padding 10 and size 28, and the upright pad uses 18 and 48. Each
// button's right edge plus the padding meets the view's width: on the upright pad, origin.x =
// width - 48 - 18.
TEST_F(ColorPickerTest, ValueButtonsAreLargerOnAPadHeldUpright) {
    auto landscapePad = kit::DeviceProfile::pad();
    landscapePad.orientation = kit::DeviceOrientation::landscapeLeft;
    const std::vector<std::tuple<kit::DeviceProfile, double, double>> cases{
        {kit::DeviceProfile::phone(), 10, 28}, {kit::DeviceProfile::pad(), 18, 48}, {landscapePad, 10, 28}};
    for (const auto& [device, padding, size] : cases) {
        // The navigation is dropped before the host, so the previous screen goes with its own
        // host.
        nav.reset();
        host.reset();  // the next host's profile must not be undone by this one going away
        auto s = push<ColorPicker2VC>("ColorPicker2VC", device);
        settle();
        EXPECT_EQ(s->panel().valueButtonPadding(), padding) << device.name;
        const auto frame = s->panel().valueButton(1)->frame();
        EXPECT_EQ(frame.size, (kit::Size{size, size})) << device.name;
        EXPECT_EQ(frame.origin.x + size + padding, s->view()->bounds().size.width) << device.name;
    }
}
