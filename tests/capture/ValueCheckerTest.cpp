/*
 * Checks the value checker camera screen. It shows the camera upright in sepia, freezes and
 * unfreezes on a tap on the picture, and rebuilds the same layout on each unfreeze. A ratio button
 * cycles overlays, and the golden ratio grid must fit the shown picture on many window shapes. The
 * file also covers closing the help on a freeze tap, choosing a high frame-rate format, returning
 * from the photo checker, and having no camera, no input or no access. Freezing stops the capture
 * and leaves only the filtered picture in the view; unfreezing rebuilds the screen and restarts
 * the capture.
 */
#include "CameraScreensFixture.h"
#include "capture/ValueCheckerImageVC.h"
#include "capture/ValueCheckerVC.h"
#include "colour/HexText.h"
#include "kit/base/Console.h"
#include "kit/graphics/filters/Filters.h"
#include "kit/ui/Application.h"

using capture::ValueCheckerVC;
using namespace kit::media;

namespace {

struct ValueCheckerTest : CameraScreensFixture {
    std::shared_ptr<ValueCheckerVC> open() {
        auto screen = push<ValueCheckerVC>("ValueCheckerVC");
        settle();
        return screen;
    }
    // Taps the middle of the picture, away from every control.
    void tapPicture() { host->tap(kit::Point{190, 420}); }
    // The default back device, so a test can set an input error on the device the next screen will
    // open.
    static std::shared_ptr<CaptureDevice> camera() { return CaptureDevice::defaultDevice(CaptureDevicePosition::back); }
};

} // namespace

TEST_F(ValueCheckerTest, ShowsTheCameraUprightInSepia) {
    auto s = open();
    EXPECT_TRUE(kit::Application::shared().isIdleTimerDisabled());
    ASSERT_TRUE(frame(*s->capture()));  // red, landscape 32 x 18
    const auto& picture = s->filteredImage()->image();
    ASSERT_TRUE(picture);
    // The landscape 32 x 18 frame is shown turned upright, as 18 x 32.
    EXPECT_EQ(picture->pixelWidth(), 18);
    EXPECT_EQ(picture->pixelHeight(), 32);
    // The expected pixel is the same sepia filter applied to a 1 x 1 picture, compared against a
    // pixel inside the frame.
    const auto redInSepia = kit::filters::sepiaTone(*kit::Image::fromRGBA(1, 1, std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(picture->pixelRGBA(5, 5), redInSepia->pixelRGBA(0, 0));
    // The output's connection is set to portrait, which is how frames arrive upright.
    EXPECT_EQ(s->capture()->outputs().front()->connection()->videoOrientation, VideoOrientation::portrait);
    screenshot("value-checker-live");
}

TEST_F(ValueCheckerTest, FreezingStopsTheCameraAndLeavesThePictureAlone) {
    auto s = open();
    tapPicture();  // before any frame: label only, still live
    EXPECT_FALSE(s->isFrozen());
    // The label changes even though nothing was frozen and the capture keeps running.
    EXPECT_EQ(s->freezeLbl()->text(), "Tap to unfreeze");
    EXPECT_TRUE(s->capture()->isRunning());

    frame(*s->capture());
    // Once a frame has arrived, a tap freezes: the capture stops, the filtered picture is the
    // view's only subview, and no frame can be stepped.
    tapPicture();
    ASSERT_TRUE(s->isFrozen());
    EXPECT_FALSE(s->capture()->isRunning());
    EXPECT_EQ(s->view()->subviews(), (std::vector<std::shared_ptr<kit::View>>{s->filteredImage()}));
    EXPECT_FALSE(s->capture()->stepFrame());
    screenshot("value-checker-frozen");

    // Unfreezing rebuilds the screen, and every control must be back inside its view.
    tapPicture();
    settle();
    EXPECT_FALSE(s->isFrozen());
    EXPECT_TRUE(s->capture()->isRunning());
    EXPECT_EQ(s->freezeLbl()->text(), "Tap to freeze");
    for (const auto& control : std::vector<std::shared_ptr<kit::View>>{s->backBtn(), s->ratioBtn(), s->infoBtn(),
                                                                       s->importColorBtn(), s->viewForBackSwipe()})
        EXPECT_TRUE(control->isDescendantOf(s->view().get()));
    tapPicture();  // one tap, one toggle, also after the screen was built again
    EXPECT_TRUE(s->isFrozen());
}

// Each unfreeze builds the screen again; a build that kept the last one's constraints made every
// later tap slower, until a run of taps queued more work than a close would wait for.
TEST_F(ValueCheckerTest, FreezingAndUnfreezingLeavesTheSameLayoutToSolve) {
    auto s = open();
    const std::vector<std::shared_ptr<kit::View>> parts{
        s->backBtn(),   s->ratioBtn(),         s->infoBtn(),       s->importColorBtn(),
        s->freezeLbl(), s->viewForBackSwipe(), s->filteredImage(), s->goldenRatioImageView()};
    // For each part, records its constraint count and frame, so any constraints left over from a
    // rebuild show up as a changed count.
    const auto layout = [&] {
        std::vector<std::pair<std::size_t, kit::Rect>> out;
        for (const auto& part : parts) out.emplace_back(part->constraints().size(), part->frame());
        return out;
    };
    // A frame is needed first, since a tap before any frame does not freeze. The two taps make one
    // freeze and one unfreeze.
    const auto cycle = [&] {
        frame(*s->capture());
        tapPicture();
        tapPicture();
        settle();
    };
    cycle();
    const auto first = layout();
    // Ten more cycles must leave the same counts and frames as the first cycle, and an unfrozen
    // screen.
    for (int i = 0; i < 10; ++i) cycle();
    EXPECT_FALSE(s->isFrozen());
    EXPECT_EQ(layout(), first);
}

TEST_F(ValueCheckerTest, RatioButtonCyclesTheOverlaysAndFreezingResetsTheCycle) {
    useCamera("synthetic:gradient@64x36");
    auto s = open();
    frame(*s->capture());
    const auto& overlay = s->goldenRatioImageView();
    std::vector<std::pair<bool, bool>> seen;  // hidden, isRatioHide
    for (int i = 0; i < 4; ++i) {
        host->tap(s->ratioBtn());
        seen.emplace_back(overlay->isHidden(), s->isRatioHide());
        screenshot("value-checker-ratio-" + std::to_string(i + 1));
    }
    // Four taps cycle through three states: the first two show the overlay, the third hides it,
    // and the fourth starts again.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{false, true}, {false, false}, {true, true}, {false, true}}));
    host->tap(s->ratioBtn());  // "Golden Ratio 2"
    frame(*s->capture());
    // A freeze and unfreeze resets the cycle, so the overlay is hidden and the next tap shows the
    // first overlay again.
    tapPicture();
    tapPicture();
    settle();
    EXPECT_TRUE(overlay->isHidden());
    host->tap(s->ratioBtn());
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_TRUE(s->isRatioHide());  // the first overlay again
}

// The grid lies over the picture's frame, whatever the shapes of the picture and the window: its lines
// divide the picture's own sides by the golden ratio (a grid fitted to itself covered only a portrait
// band in the middle of a landscape picture).
TEST_F(ValueCheckerTest, TheGoldenRatioGridFitsThePicturesFrame) {
    const auto all = kit::DeviceProfile::all();
    std::vector<kit::DeviceProfile> devices(all.begin(), all.end());
    // Two named window sizes are added to the device profiles.
    devices.push_back(*kit::DeviceProfile::named("1152x720"));
    devices.push_back(*kit::DeviceProfile::named("900x700"));
    // The camera's frames are turned upright: 18 x 32 gives a landscape picture, 32 x 18 a portrait one.
    for (const char* camera : {"synthetic:gradient@18x32", "synthetic:gradient@32x18"}) {
        for (const auto& device : devices) {
            SCOPED_TRACE(std::string(camera) + " on " + device.name);
            useCamera(camera);
            auto s = push<ValueCheckerVC>("ValueCheckerVC", device);
            settle();
            ASSERT_TRUE(frame(*s->capture()));
            const auto& picture = *s->filteredImage();
            const kit::Size size = picture.image()->size();
            // The picture view's bounds in window coordinates. The picture is aspect-fitted and
            // centred inside them: for a 300 x 600 box and an 18 x 32 picture, scale = min(16.67,
            // 18.75) = 16.67, giving 300 x 533 centred vertically.
            const kit::Rect b = picture.convertRectTo(picture.bounds(), nullptr);
            const double scale = std::min(b.width() / size.width, b.height() / size.height);
            const kit::Rect shown{b.midX() - size.width * scale / 2, b.midY() - size.height * scale / 2,
                                  size.width * scale, size.height * scale};
            // A render before the grid is shown, to compare against.
            const auto without = host->render();
            host->tap(s->ratioBtn());
            const auto& grid = *s->goldenRatioImageView();
            const kit::Rect covered = grid.convertRectTo(grid.bounds(), nullptr);
            EXPECT_NEAR(covered.x(), shown.x(), 0.5);
            EXPECT_NEAR(covered.y(), shown.y(), 0.5);
            EXPECT_NEAR(covered.width(), shown.width(), 0.5);
            EXPECT_NEAR(covered.height(), shown.height(), 0.5);
            // The lines at 0.382 and 0.618 of each side show over the picture; the middle is left clear.
            const auto with = host->render();
            const double px = device.scale;
            // Sums the RGB difference between the two renders at a fraction of the shown rect,
            // converted to device pixels by the profile's scale.
            const auto changed = [&](double fx, double fy) {
                const int x = int((shown.x() + fx * shown.width()) * px), y = int((shown.y() + fy * shown.height()) * px);
                const auto a = without.pixelRGBA(x, y), c = with.pixelRGBA(x, y);
                return std::abs(int(a[0]) - int(c[0])) + std::abs(int(a[1]) - int(c[1])) + std::abs(int(a[2]) - int(c[2]));
            };
            for (const double f : {0.382, 0.618}) {
                EXPECT_GT(changed(f, 0.2), 60) << "line across at " << f;
                EXPECT_GT(changed(0.2, f), 60) << "line down at " << f;
            }
            EXPECT_EQ(changed(0.5, 0.5), 0);
            const std::string shape = size.width > size.height ? "landscape-" : "portrait-";
            screenshot("value-checker-grid-" + shape + device.name);
            // The spiral covers the same rect as the grid.
            host->tap(s->ratioBtn());  // the spiral, on its side over a landscape picture
            EXPECT_EQ(grid.convertRectTo(grid.bounds(), nullptr), covered);
            screenshot("value-checker-spiral-" + shape + device.name);
            // The navigation and host are reset before the next profile, in that order.
            nav.reset();
            host.reset();
        }
    }
}

// A tap on the picture while the help is open closes the help and freezes, both in one tap.
TEST_F(ValueCheckerTest, AFreezeTapClosesTheHelpFirst) {
    auto s = open();
    host->tap(s->infoBtn());
    ASSERT_TRUE(s->infoView());
    frame(*s->capture());
    tapPicture();
    EXPECT_FALSE(s->infoView());
    EXPECT_TRUE(s->isFrozen());
}

// Selection takes the last format whose top rate is exactly 120, which is index 4 with range
// 30-120; the 240 format and index 2 do not count. The minimum duration becomes 1/120 and the
// maximum 1/30 from that range's low end. The device is unlocked afterwards.
TEST_F(ValueCheckerTest, TheLastFormatReachingExactly120FramesStaysActive) {
    CaptureDevice device("synthetic:bars", CaptureDevicePosition::back,
                         {{1280, 720, {{1, 60}}}, {1280, 720, {{1, 120}}}, {1920, 1080, {{1, 240}}},
                          {640, 480, {{1, 30}, {1, 120}}}, {1280, 720, {{30, 120}}}, {640, 480, {{1, 60}}}});
    ValueCheckerVC::selectHighFrameRateFormat(device);
    EXPECT_EQ(device.activeFormat(), &device.formats()[4]);
    EXPECT_DOUBLE_EQ(device.activeVideoMinFrameDuration(), 1.0 / 120);
    EXPECT_DOUBLE_EQ(device.activeVideoMaxFrameDuration(), 1.0 / 30);
    EXPECT_FALSE(device.isLockedForConfiguration());

    // When locking fails, each of the two matching formats logs the failure and the error, and no
    // format becomes active.
    CaptureDevice locked("synthetic:bars", CaptureDevicePosition::back, {{1280, 720, {{1, 120}}}, {1280, 720, {{1, 120}}}});
    locked.setLockError("in use");
    kit::ConsoleCapture console;
    ValueCheckerVC::selectHighFrameRateFormat(locked);
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"Could not set active format", "in use",
                                                         "Could not set active format", "in use"}));
    EXPECT_EQ(locked.activeFormat(), nullptr);
}

// Opening the photo checker stops the capture and lets the screen sleep again. Coming back
// restarts the capture with exactly one input and one output, and frames arrive again.
TEST_F(ValueCheckerTest, PhotoCheckerAndBackRestartsTheCameraWithoutDoublingItsParts) {
    auto s = open();
    host->tap(s->importColorBtn());
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<capture::ValueCheckerImageVC>(nav->topViewController()));
    EXPECT_FALSE(s->capture()->isRunning());
    EXPECT_FALSE(kit::Application::shared().isIdleTimerDisabled());
    nav->popViewController(false);
    settle();
    EXPECT_TRUE(s->capture()->isRunning());
    EXPECT_EQ(s->capture()->inputs().size(), 1u);
    EXPECT_EQ(s->capture()->outputs().size(), 1u);
    EXPECT_TRUE(frame(*s->capture()));
}

TEST_F(ValueCheckerTest, WithoutACameraOrAnInputTheScreenStaysDark) {
    useCamera("none");
    auto s = open();
    // Without a camera there is nothing to freeze, so the tap leaves both the state and the label
    // alone.
    EXPECT_FALSE(s->currentCam());
    tapPicture();  // nothing to freeze
    EXPECT_FALSE(s->isFrozen());
    EXPECT_EQ(s->freezeLbl()->text(), "Tap to freeze");
    nav->popViewController(false);
    settle();

    useCamera(colours);
    // The input error is set on the same default back device, so opening the screen logs it and
    // adds no input.
    camera()->setInputError("device busy");
    kit::ConsoleCapture console;
    auto busy = open();
    EXPECT_TRUE(console.contains("setupInputOutput device busy"));
    EXPECT_TRUE(busy->capture()->inputs().empty());
}

// Refused access leaves the screen, shows a single-OK alert and keeps the idle timer on.
TEST_F(ValueCheckerTest, RefusedAccessLeavesTheScreenWithTheAlert) {
    useCamera(colours, false);
    auto s = open();
    EXPECT_NE(nav->topViewController(), s);
    EXPECT_EQ(alertActions(), (std::vector<std::string>{"OK"}));
    EXPECT_FALSE(kit::Application::shared().isIdleTimerDisabled());
}
