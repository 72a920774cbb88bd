/*
 * Runs the live value checker. Each back-camera frame is toned sepia on the sample queue, passed
 * through the FrameHandoff and shown full screen, with a golden-ratio grid placed over the
 * picture's own frame. initialize must run before the view loads, because buildScreen adds the
 * buttons that initialize creates. viewDidLoad picks the camera and builds the screen, and
 * viewWillAppear asks for access, starting the session only when it is granted. A tap freezes the
 * picture, which stops the camera and strips the screen down to the picture; the next tap rebuilds
 * the screen, replacing the last build's constraints and tap.
 */
#include "capture/ValueCheckerVC.h"

#include "app/settings/BackNavigation.h"
#include "app/ui/Ext.h"
#include "app/ui/LayoutConstants.h"
#include "app/ui/SafeBottom.h"
#include "app/ui/SoftShadow.h"
#include "app/ui/Strings.h"
#include "capture/BackgroundSession.h"
#include "capture/CameraPermission.h"
#include "capture/CameraTrouble.h"
#include "capture/InfoButton.h"
#include "colour/ThemeColors.h"
#include "kit/base/Console.h"
#include "kit/base/Make.h"
#include "kit/graphics/filters/Filters.h"
#include "kit/runtime/DispatchQueue.h"
#include "kit/ui/Application.h"
#include "kit/ui/Assets.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/SwipeGesture.h"

#include <algorithm>
#include <numbers>
#include <optional>

namespace capture {

using namespace kit::media;

namespace {

std::shared_ptr<kit::Button> assetButton(const char* asset) {
    auto button = kit::make<kit::Button>();
    button->setImage(kit::Assets::imageNamed(asset), kit::ControlState::normal);
    return button;
}

// The constraints are returned so that buildScreen can keep them and deactivate them on the next
// build.
kit::layout::ConstraintList pinToEdges(kit::View& view, kit::View& root) {
    return app::anchor(view, root.topAnchor(), root.leftAnchor(), root.bottomAnchor(), root.rightAnchor());
}

// Where the picture is drawn in its view: whole and undistorted, centred; the view's bounds while it
// has none.
kit::Rect pictureFrame(const kit::ImageView& picture) {
    const kit::Rect b = picture.bounds();
    const auto& image = picture.image();
    if (!image || image->size().width <= 0 || image->size().height <= 0) return b;
    const kit::Size size = image->size();
    // Example: a 1280 x 720 image in bounds 0,0,400,800 gives scale min(0.3125, 1.11) = 0.3125, so
    // the picture is 400 x 225 and starts at y = 400 - 112.5 = 287.5.
    const double scale = std::min(b.width() / size.width, b.height() / size.height);
    const kit::Size fitted{size.width * scale, size.height * scale};
    return {b.midX() - fitted.width / 2, b.midY() - fitted.height / 2, fitted.width, fitted.height};
}

} // namespace

// Makes only the views that need no callbacks; the buttons and the frame handoff use
// weak_from_this, which is empty inside a constructor, so they wait for initialize.
ValueCheckerVC::ValueCheckerVC()
    : capture_(std::make_shared<CaptureSession>()), filteredImage_(kit::make<kit::ImageView>()),
      freezeLbl_(kit::make<kit::Label>()), goldenRatioImageView_(kit::make<kit::ImageView>()),
      viewForBackSwipe_(kit::make<kit::View>()) {
    // Whole and undistorted in a window of any shape: the values are judged on the real picture.
    filteredImage_->setContentMode(kit::ContentMode::scaleAspectFit);
    freezeLbl_->setTextAlignment(kit::TextAlignment::center);
    freezeLbl_->setTextColor(kit::Color::whiteColor().withAlpha(0.7020522));
    freezeLbl_->setFont(kit::Font::system(21, kit::FontWeight::medium));
    freezeLbl_->setText(app::Strings::text("Tap to freeze"));
    goldenRatioImageView_->setImage(kit::Assets::imageNamed("Golden Ratio"));
    // Stretched over the picture's frame: its lines divide the picture's own sides by the ratio.
    goldenRatioImageView_->setContentMode(kit::ContentMode::scaleToFill);
    // Hidden to match isRatioHide_ starting true; showGoldenRatio reveals it.
    goldenRatioImageView_->setHidden(true);
    goldenRatioImageView_->layer()->setMasksToBounds(true);
}

void ValueCheckerVC::initialize() {
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Each callback locks the screen again, so the handoff and the info button never keep it alive
    // and do nothing once it is gone.
    auto self = [weak] { return std::static_pointer_cast<ValueCheckerVC>(weak.lock()); };
    // Receives each sepia frame that captureOutput posts and passes it to showFrame.
    frames_ = std::make_shared<FrameHandoff>([self](std::shared_ptr<const kit::Image> frame) {
        if (auto screen = self()) screen->showFrame(std::move(frame));
    });
    ratioBtn_ = assetButton("ratio-btn");
    ratioBtn_->imageView()->setContentMode(kit::ContentMode::scaleAspectFit);
    // Fires on touchDown, so the overlay changes as soon as the finger lands.
    ratioBtn_->addTarget(this, "showGoldenRatio", kit::ControlEvent::touchDown, [this] { showGoldenRatio(); });
    backBtn_ = assetButton("back-btn");
    backBtn_->addTarget(this, "backBtnTapped", kit::ControlEvent::touchUpInside, [this] { app::backBtnTapped(*this); });
    infoBtn_ = makeInfoButton([self] {
        if (auto screen = self()) screen->showInfo();
    });
    importColorBtn_ = assetButton("Inport_color");
    importColorBtn_->addTarget(this, "importImageBtnTapped", kit::ControlEvent::touchDown,
                               [this] { importImageBtnTapped(); });
    for (auto* control : {ratioBtn_.get(), backBtn_.get(), infoBtn_.get(), importColorBtn_.get()})
        app::addSoftShadow(*control);
}

void ValueCheckerVC::viewDidLoad() {
    // If several devices face back, the last one listed wins; if none does, currentCam_ stays
    // empty.
    for (const auto& device : CaptureDevice::devices())
        if (device->position() == CaptureDevicePosition::back) backCam_ = device;
    currentCam_ = backCam_;
    // One swipe for the life of the screen: building the screen again must not stack another.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    auto swipe = kit::make<kit::SwipeGesture>([weak](kit::GestureRecognizer&) {
        if (auto screen = weak.lock()) app::backBySwipe(*screen);
    });
    swipe->setDirection(kit::SwipeDirection::right);
    viewForBackSwipe_->addGestureRecognizer(swipe);
    buildScreen();
    // Runs after buildScreen, because showTrouble hides the ratio button and the freeze label that
    // the build has just added.
    if (!currentCam_) showTrouble(noCameraFound());
}

void ValueCheckerVC::buildScreen() {
    // An unfreeze builds the screen again: the last build's constraints go first, or every freeze
    // would leave one more set of them for each later layout to solve.
    kit::layout::Constraint::deactivate(builtLayout_);
    builtLayout_.clear();
    // Collects every constraint list made below into builtLayout_, so the next build can
    // deactivate them.
    const auto keep = [this](const kit::layout::ConstraintList& made) {
        builtLayout_.insert(builtLayout_.end(), made.begin(), made.end());
    };
    auto root = view();
    root->setBackgroundColor(colour::screenBackgroundColor());
    root->addSubview(filteredImage_);
    keep(pinToEdges(*filteredImage_, *root));

    // A fresh tap in place of the last one, so that one tap toggles once.
    if (frozeTap_) root->removeGestureRecognizer(frozeTap_.get());
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    frozeTap_ = kit::make<kit::TapGesture>([weak](kit::GestureRecognizer&) {
        if (auto screen = std::static_pointer_cast<ValueCheckerVC>(weak.lock())) screen->frozeHandle();
    });
    root->addGestureRecognizer(frozeTap_);

    // A strip on the left edge, from top to bottom, whose width is backSwipeAreaWidth; it carries
    // the back swipe installed in viewDidLoad.
    root->addSubview(viewForBackSwipe_);
    keep(app::anchor(*viewForBackSwipe_, root->topAnchor(), root->leftAnchor(), root->bottomAnchor(), std::nullopt, 0,
                     0, 0, 0, app::backSwipeAreaWidth));
    root->addSubview(backBtn_);
    keep(app::anchor(*backBtn_, root->safeAreaLayoutGuide().topAnchor(), root->leftAnchor(), std::nullopt, std::nullopt,
                     1, 0, 0, 0, 45, 40));
    root->addSubview(ratioBtn_);
    // Pinned to the right edge and centred on the back button's vertical centre, so the two
    // buttons sit in one row.
    keep(app::anchorWithCenter(*ratioBtn_, std::nullopt, std::nullopt, std::nullopt, root->rightAnchor(), std::nullopt,
                               backBtn_->centerYAnchor(), 0, 0, 0, 0, 45, 21));
    filteredImage_->addSubview(goldenRatioImageView_);  // placed by placeGoldenRatio
    root->addSubview(freezeLbl_);
    keep(app::anchorWithCenter(*freezeLbl_, std::nullopt, root->leftAnchor(), std::nullopt, root->rightAnchor(),
                               root->centerXAnchor(), std::nullopt, 0, 15, 0, 15, 0, 40));
    keep(app::pinBottomInsideSafeArea(*freezeLbl_, *root, 24));
    root->addSubview(infoBtn_);
    // The info button and then the import button stack under the ratio button on its centre line,
    // each below the one before.
    keep(app::anchorWithCenter(*infoBtn_, ratioBtn_->bottomAnchor(), std::nullopt, std::nullopt, std::nullopt,
                               ratioBtn_->centerXAnchor(), std::nullopt, 20, 0, 0, 0, 45, 40));
    root->addSubview(importColorBtn_);
    keep(app::anchorWithCenter(*importColorBtn_, infoBtn_->bottomAnchor(), std::nullopt, std::nullopt, std::nullopt,
                               infoBtn_->centerXAnchor(), std::nullopt, 4, 0, 0, 0, 45, 40));
}

void ValueCheckerVC::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    // Runs on every layout pass, because the picture's frame follows the image view's bounds.
    placeGoldenRatio();
}

void ValueCheckerVC::placeGoldenRatio() {
    // The grids are drawn upright (618 x 1000); over a landscape picture they lie on their side.
    const kit::Rect frame = pictureFrame(*filteredImage_);
    const bool landscape = frame.width() > frame.height();
    goldenRatioImageView_->setTransform(landscape ? kit::AffineTransform::rotation(std::numbers::pi / 2)
                                                  : kit::AffineTransform::identity());
    // Bounds are set before the turn, so in landscape the sides swap: an 800 x 450 picture frame
    // gets 450 x 800 bounds, which the quarter turn lays as 800 x 450.
    goldenRatioImageView_->setBounds({0, 0, landscape ? frame.height() : frame.width(),
                                      landscape ? frame.width() : frame.height()});
    // Placed by its centre, which the rotation leaves where it is.
    goldenRatioImageView_->setCenter(frame.center());
}

void ValueCheckerVC::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Access is asked each time the screen appears; the session is set up only if access is
    // granted.
    requestCameraAccess(*this, [](kit::ViewController& screen) {
        static_cast<ValueCheckerVC&>(screen).setupInputOutput();
    });
    // The display stays awake while the screen shows; viewWillDisappear lets it sleep again.
    kit::Application::shared().setIdleTimerDisabled(true);
}

void ValueCheckerVC::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    stopRunningInBackground(capture_);
    kit::Application::shared().setIdleTimerDisabled(false);
}

void ValueCheckerVC::selectHighFrameRateFormat(CaptureDevice& device) {
    for (const auto& format : device.formats()) {
        const auto& ranges = format.videoSupportedFrameRateRanges;
        // Only formats whose first range tops out at exactly 120 qualify; formats with no ranges
        // are skipped.
        if (ranges.empty() || ranges.front().maxFrameRate != 120) continue;
        std::string error;
        // A failed lock is logged and the loop moves to the next format, leaving the active format
        // unchanged.
        if (!device.lockForConfiguration(&error)) {
            kit::warn("Could not set active format");
            kit::warn(error);
            continue;
        }
        device.setActiveFormat(format);
        device.setActiveVideoMinFrameDuration(ranges.front().minFrameDuration());
        device.setActiveVideoMaxFrameDuration(ranges.front().maxFrameDuration());
        // Nothing else here changes the device: let other users configure it again.
        device.unlockForConfiguration();
    }
}

void ValueCheckerVC::setupInputOutput() {
    // With no camera there is nothing to set up; viewDidLoad has already shown the notice.
    if (!currentCam_) return;
    selectHighFrameRateFormat(*currentCam_);
    std::string error;
    auto input = CaptureDeviceInput::make(currentCam_, &error);
    if (!input) {
        kit::print("setupInputOutput " + error);
        // The notice takes the picture's place and hides the controls that need a camera.
        showTrouble(cameraCannotBeOpened(error));
        return;
    }
    capture_->setSessionPreset(SessionPreset::hd1280x720);
    // An input or output the session refuses is left out without a message.
    if (capture_->canAddInput(input)) capture_->addInput(input);
    auto output = std::make_shared<VideoDataOutput>();
    // This screen is the delegate, called on its own serial queue, so captureOutput runs off the
    // main thread.
    output->setSampleBufferDelegate(std::static_pointer_cast<ValueCheckerVC>(shared_from_this()),
                                    kit::DispatchQueue::serial("sample buffer delegate"));
    if (capture_->canAddOutput(output)) {
        capture_->addOutput(output);
        // A desktop camera does not turn with the window: whatever the window's shape, frames are
        // turned the one way that shows the camera's picture upright, the first one too.
        output->connection()->videoOrientation = VideoOrientation::portrait;
    }
    startRunningInBackground(capture_);
}

void ValueCheckerVC::captureOutput(VideoDataOutput&, SampleBuffer& sampleBuffer, CaptureConnection&) {
    if (!sampleBuffer.imageBuffer) return;  // nothing to show: the frame is let go
    // Takes a buffer from the handoff to hold the toned picture; if toning fails, nothing is
    // posted.
    kit::Image sepia = frames_->takeBuffer();
    if (kit::filters::sepiaTone(sampleBuffer.imageBuffer->image(), sepia, 1.0)) frames_->post(std::move(sepia));
}

void ValueCheckerVC::showFrame(std::shared_ptr<const kit::Image> frame) {
    // A frame already on its way when the picture froze must not replace the frozen one.
    if (isFrozen_) return;
    const auto before = filteredImage_->image() ? std::optional(filteredImage_->image()->size()) : std::nullopt;
    filteredImage_->setImage(std::move(frame));
    const auto& now = filteredImage_->image();
    // The grid moves only when the image size changes (for example the first frame after none),
    // not on every frame.
    if (now && before != now->size()) placeGoldenRatio();
}

void ValueCheckerVC::showTrouble(CameraTrouble trouble) {
    trouble.detail += " To check a picture file's values without a camera, open it with the button under the question "
                      "mark.";
    // Stores the notice in cameraNotice_, which frozeHandle checks to ignore taps.
    showCameraTrouble(cameraNotice_, *filteredImage_, trouble);
    // Nothing to freeze and nothing to lay the grid over.
    ratioBtn_->setHidden(true);
    freezeLbl_->setHidden(true);
}

void ValueCheckerVC::frozeHandle() {
    if (cameraNotice_) return;  // no camera picture on this screen
    app::tapHaptic();
    // Any open info panel closes on either toggle.
    if (infoView_) infoView_->closeInfo();
    if (isFrozen_) {
        freezeLbl_->setText(app::Strings::text("Tap to freeze"));
        startRunningInBackground(capture_);
        // The rebuild brings back the views that showFrozenFrameOnly removed; isFrozen_ is cleared
        // after it, and showFrame skips frames while it is still set.
        buildScreen();
        isFrozen_ = false;
        return;
    }
    // Freezing always hides the grid and resets the overlay cycle to its start.
    goldenRatioImageView_->setHidden(true);
    isRatioHide_ = true;
    freezeLbl_->setText(app::Strings::text("Tap to unfreeze"));
    if (!filteredImage_->image()) return;
    // The camera stops before the screen is stripped, so the last frame shown stays as the frozen
    // picture.
    capture_->stopRunning();
    showFrozenFrameOnly();
    isFrozen_ = true;
}

void ValueCheckerVC::showFrozenFrameOnly() {
    auto root = view();
    // Iterates over a copy, because removeFromSuperview changes root's subview list; the buttons
    // and the label go as well.
    for (const auto& sub : std::vector<std::shared_ptr<kit::View>>(root->subviews())) sub->removeFromSuperview();
    root->addSubview(filteredImage_);
    pinToEdges(*filteredImage_, *root);
}

void ValueCheckerVC::showGoldenRatio() {
    app::tapHaptic();
    const bool hidden = goldenRatioImageView_->isHidden();
    // A cycle of three presses: hidden, then the first grid shown, then the second grid, then
    // hidden again with isRatioHide_ back to true.
    if (isRatioHide_ && hidden) {
        goldenRatioImageView_->setImage(kit::Assets::imageNamed("Golden Ratio"));
        goldenRatioImageView_->setHidden(false);
    } else if (isRatioHide_) {
        goldenRatioImageView_->setImage(kit::Assets::imageNamed("Golden Ratio 2"));
        isRatioHide_ = false;
    } else if (!hidden) {
        goldenRatioImageView_->setHidden(true);
        isRatioHide_ = true;
    }
}

void ValueCheckerVC::showInfo() {
    app::tapHaptic();
    // Made on first use and anchored to the ratio button; infoViewDidClose resets it, so the next
    // press makes a fresh one.
    if (!infoView_) {
        infoView_ = kit::make<app::InfoView>(
            view(), ratioBtn_, std::nullopt,
            app::makeInfoAttributedText(app::Strings::text("How to use"),
                                        app::Strings::text("Point the phone at the painting, the image should not look "
                                                           "flat, it should be vibrant, otherwise you need to work on "
                                                           "the balance of value."),
                                        false),
            false, 20);
        // Registers this screen so that the panel's close reaches infoViewDidClose.
        infoView_->infoViewDelegate = std::static_pointer_cast<ValueCheckerVC>(shared_from_this());
    }
    infoView_->toggleInfo();
}

void ValueCheckerVC::importImageBtnTapped() {
    app::tapHaptic();
    auto nav = navigationController();
    if (!nav) return;
    // Pushes the photo value checker only when a navigation controller exists and the storyboard
    // gives a controller.
    if (auto photoChecker = kit::Storyboard::named("Main")->instantiateViewController("ValueCheckerImageVC"))
        nav->pushViewController(photoChecker, true);
}

} // namespace capture
