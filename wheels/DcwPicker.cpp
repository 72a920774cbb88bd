/*
 * Implements the hue wheel: `setupPicker` builds the handle, drag area, add button, line layer,
 * hex label, shade slider and colour/grey toggle, and `layoutPicker` places them from the bounds
 * each layout pass. `currentAngle_` (radians, counter-clockwise from 3 o'clock) is the shared
 * position: `pointOnRing` turns it into the handle's centre and the line's end, and `hueAngle_`
 * keeps it as a 0–1 hue fraction. `currentColor_` is the chosen colour shown in the hex label;
 * `applyColor`, the slider delegate, the toggle and layout each rewrite it. A drag runs
 * `handleWasMoved`, then `moveHandle`, then `layoutHandle`, `layoutHandleLine` and `showHex`.
 * `initialize` must run before any layout, because every layout method dereferences the parts it
 * creates.
 */
#include "wheels/DcwPicker.h"

#include "app/ui/ScreenType.h"
#include "colour/HexText.h"
#include "kit/base/Console.h"
#include "kit/base/Make.h"
#include "kit/runtime/NotificationCenter.h"
#include "kit/ui/Device.h"
#include "kit/ui/FocusRing.h"
#include "kit/ui/PanGesture.h"
#include "wheels/HueRing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wheels {

namespace {
// Converts between radians and hue fractions: an angle of π is hue 0.5, and hue 0.25 is π/2.
constexpr double kTwoPi = 2 * std::numbers::pi;
}

void DCWPICKER::initialize() {
    setupPicker();
}

void DCWPICKER::setupPicker() {
    setBackgroundColor(kit::Color::clearColor());
    const auto b = bounds();
    // A first estimate that `layoutPicker` replaces with `radiusFor`. For bounds of 300×400 the
    // handle side is 42, so the radius is 100 − 14 = 86.
    radius_ = std::min(b.size.width, b.size.height) / 3 - handleSize().width / 3;
    handleView_ = kit::make<DCWHANDLER>(kit::Rect{0, 0, handleSize().width, handleSize().height});

    touchArea_ = kit::make<kit::View>();
    layoutTouchArea();
    auto pan = kit::make<kit::PanGesture>();
    // The gesture callback checks this weak pointer, so it moves the handle only while the control
    // is still held by a shared_ptr.
    std::weak_ptr<kit::View> weakSelf = weak_from_this();
    pan->addTarget([this, weakSelf](kit::GestureRecognizer& recognizer) {
        if (weakSelf.lock()) handleWasMoved(recognizer);
    }, this);
    touchArea_->addGestureRecognizer(pan);

    addButton_ = kit::make<DCWBUTTON>();
    layoutAddButton();
    addButton_->addTarget(this, "addButtonPressed", kit::ControlEvent::touchUpInside,
                          [this](kit::Control& sender) { addButtonPressed(sender); });

    handleLine_ = std::make_shared<kit::ShapeLayer>();
    handleLine_->setLineWidth(1.5);
    handleLine_->setStrokeColor(kit::Color::whiteColor());
    handleLine_->setFillColor(std::nullopt);

    hexLabel_ = kit::make<kit::Label>();
    layoutHexLabel();
    hexLabel_->layer()->setCornerRadius(2.0);
    hexLabel_->setAdjustsFontSizeToFitWidth(true);
    hexLabel_->setTextAlignment(kit::TextAlignment::center);
    hexLabel_->setTextColor(kit::Color::rgba(0.2, 0.2, 0.2, 0.65));
    // With interaction off, touches on the label fall through to the views beneath it.
    hexLabel_->setUserInteractionEnabled(false);

    shadeSlider_ = kit::make<DCWSLIDER>();
    shadeSlider_->setDelegate(this);
    layoutShadeSlider();
    // The colour arrives through the delegate; the event itself needs nothing.
    shadeSlider_->addTarget(this, "sliderEditingDidEnd", kit::ControlEvent::valueChanged, [] {});

    colorToggleButton_ = kit::make<DCWMODE>();
    layoutColorToggle();
    colorToggleButton_->setColorState(ColorState::hue);
    colorToggleButton_->addTarget(this, "togglePickerColorMode", kit::ControlEvent::touchUpInside,
                                  [this] { toggleGrayscale(); });
    // Hidden until `setSupportsShadesOfGray(true)`; that setter also updates the button when it
    // already exists.
    colorToggleButton_->setHidden(!supportsShadesOfGray_);

    // The line layer is added before the subviews, so the handle and button are stacked above it.
    layer()->addSublayer(handleLine_);
    addSubview(handleView_);
    addSubview(addButton_);
    addSubview(touchArea_);
}

// Always 14% of the width; unlike `handleFrameSizeFor`, it is not halved on a pad in landscape.
kit::Size DCWPICKER::handleSize() const {
    const double side = bounds().size.width * 0.14;
    return {side, side};
}

void DCWPICKER::setSupportsShadesOfGray(bool supports) {
    supportsShadesOfGray_ = supports;
    if (colorToggleButton_) colorToggleButton_->setHidden(!supports);
}

void DCWPICKER::setIsFirstDCW(bool first) {
    isFirstDCW_ = first;
    setNeedsDisplay();
}

void DCWPICKER::setIsClassic(bool classic) {
    // Redraws only on a real change, whereas `setIsFirstDCW` redraws on every call.
    if (isClassic_ == classic) return;
    isClassic_ = classic;
    setNeedsDisplay();
}

// The slider value encodes the colour's side. At full brightness the value is 1 − saturation, so
// hsb(0.5, 0.4, 1) gives 0.6. At full saturation the value is brightness − 1, in −1…0. In any
// other case the slider takes the colour itself as its primary, with value 0.
void DCWPICKER::applyColor(const kit::Color& c) {
    const auto hsb = c.hsba();
    const auto cp = kit::Color::hsb(hsb.hue, hsb.saturation, hsb.brightness, hsb.alpha);
    shadeSlider_->setPrimaryColor(kit::Color::hsb(hsb.hue, 1, 1, 1));
    // Hue 0.25 gives π/2, which `pointOnRing` places straight above the centre.
    currentAngle_ = static_cast<float>(kTwoPi * cp.hsba().hue);
    currentColor_ = cp;
    if (hsb.brightness >= 1.0) {
        shadeSlider_->setCurrentValue(1 - hsb.saturation);
    } else if (hsb.saturation >= 1.0) {
        shadeSlider_->setCurrentValue(hsb.brightness - 1);
    } else {
        shadeSlider_->setPrimaryColor(kit::Color::hsb(hsb.hue, hsb.saturation, hsb.brightness, 1));
        shadeSlider_->setCurrentValue(0);
    }
    shadeSlider_->placeHandleForValue();
    addButton_->setColor(cp);
    // Unless in grey mode, this resets the handle's colour to the full hue, while `currentColor_`
    // keeps the exact colour.
    layoutHandle();
    layoutHandleLine();
    showHex();
}

float DCWPICKER::angleOfPoint(kit::Point p) const {
    const auto b = bounds();
    // The offsets are centre minus point, with y growing downward. A point due right gives
    // atan2(−d, 0) + π/2 = 0, one above gives π/2, and one to the left gives π. A point just below
    // due right gives a small negative angle, which is wrapped to just under 2π.
    float a = std::atan2(static_cast<float>(b.midX() - p.x), static_cast<float>(b.midY() - p.y)) + 1.5707963f;
    if (a < 0) a += 6.283185f;
    return a;
}

void DCWPICKER::moveHandle(std::optional<kit::Point> point) {
    if (point) {
        currentAngle_ = angleOfPoint(*point);
        // The hue goes with the angle before the observers run: they colour the combination from
        // it, and would otherwise stay one move behind the handle.
        if (colorToggleButton_->colorState() != ColorState::grayscale) hueAngle_ = currentAngle_ / kTwoPi;
        // Observers run before the label is written, so a colour they store here is the one shown.
        kit::NotificationCenter::defaultCenter().post(moveAllNotification);
    }
    // Without a point, the handle, line and label are redrawn at the stored angle.
    layoutHandle();
    // The slider under the wheel shows the range of the handle's hue, wherever the handle goes.
    shadeSlider_->setPrimaryColor(handleView_->color());
    layoutHandleLine();
    showHex();
}

// Shows `currentColor_`, which may be a shade or grey, not the handle's pure hue.
void DCWPICKER::showHex() { hexLabel_->setText(colour::hexStringWithHash(currentColor_)); }

// Moves the origin to the centre so that `paintHueRing` can draw in centre-relative coordinates;
// save and restore undo the transform.
void DCWPICKER::drawHueRing(kit::Context* context, double R, double r, float resolution) {
    if (!context) return;
    const auto b = bounds();
    context->save();
    context->translate(b.midX(), b.midY());
    paintHueRing(*context, R, r, resolution, isClassic_);
    context->translate(-b.midX(), -b.midY());
    context->restore();
}

// Only the first wheel paints a ring. Before layout, `radius_` is 0, so `R` ≤ 0 and nothing is
// drawn.
void DCWPICKER::drawRect(kit::Context& context, const kit::Rect& rect) {
    kit::Control::drawRect(context, rect);
    if (!isFirstDCW_) return;
    const double R = ringOuterRadius(), r = ringInnerRadius();
    if (R <= 0) return;
    // The same ring as drawHueRing at resolution 1, drawn once and reused.
    if (auto ring = cachedHueRing(bounds().size, R, std::max(0.0, r), isClassic_, std::max(1.0, kit::Screen::scale())))
        context.drawImage(*ring, bounds());
}

void DCWPICKER::layoutSubviews() {
    kit::Control::layoutSubviews();
    layoutPicker();
}

// The order matters: the radius and handle frame must be set before `layoutHandle` places the
// handle, and `layoutColorToggle` reads the add button's frame. Each pass resets `currentColor_`
// to the handle's colour and sends valueChanged, which drops any slider shade.
void DCWPICKER::layoutPicker() {
    const auto size = bounds().size;
    radius_ = radiusFor(size);
    layoutAddButton();
    handleView_->setFrame({{0, 0}, handleFrameSizeFor(size)});
    // An owner may give the wheel a new size; the drag area follows it.
    layoutTouchArea();
    layoutHandle();
    currentColor_ = handleView_->color();
    addButton_->setColor(kit::Color::whiteColor());
    sendActions(kit::ControlEvent::valueChanged);
    shadeSlider_->setPrimaryColor(handleView_->color());
    layoutShadeSlider();
    layoutHandleLine();
    layoutHexLabel();
    layoutColorToggle();
}

namespace {
// A pad in landscape, full screen, gets a smaller wheel with half-size handles.
bool isPadLandscape() {
    // Split screen counts as not landscape, so the wheel keeps its full size there.
    const auto orientation = kit::Device::orientation();
    return kit::Device::userInterfaceIdiom() == kit::UserInterfaceIdiom::pad && !app::isSplitScreen() &&
           (orientation == kit::DeviceOrientation::landscapeLeft || orientation == kit::DeviceOrientation::landscapeRight);
}
} // namespace

// For 300×400 on a phone this gives 150 − 21 = 129; on a pad in landscape it gives 100 − 14 = 86.
double DCWPICKER::radiusFor(kit::Size size) {
    const double m = std::min(size.width, size.height), hs = size.width * 0.14;
    return isPadLandscape() ? m / 3 - hs / 3 : m * 0.5 - hs * 0.5;
}

kit::Size DCWPICKER::handleFrameSizeFor(kit::Size size) {
    // For a width of 300 the side is 42, or 21 on a pad in landscape.
    const double side = size.width * 0.14 * (isPadLandscape() ? 0.5 : 1.0);
    return {side, side};
}

// The width is the ring's chord at ±30° (cos 30° ≈ 0.866), widened by 20%. For 300×400, radius 129
// and padding 15: c = 114, height 29.6, width ≈ 236.9, x ≈ 31.5, y = 300 + 100.64. A lowest edge
// of 380 lifts y to 350.4. Sizes are clamped at 0 when padding exceeds the radius.
kit::Rect DCWPICKER::shadeSliderFrameFor(kit::Size size, double radius, double padding, std::optional<double> lowestEdge) {
    const double c = radius - padding;
    const double height = (size.height - 2 * padding) * 0.08;
    const double width = ((size.width / 2 + c * 0.8660254037844384) - (size.width / 2 + c * (-0.8660254037844388))) * 1.2;
    double y = size.width + height * 3.4;
    if (lowestEdge) y = std::min(y, *lowestEdge - height);
    return {size.width / 2 - width / 2, y, std::max(0.0, width), std::max(0.0, height)};
}

void DCWPICKER::layoutTouchArea() {
    const double w = bounds().size.width, h = bounds().size.height;
    // Covers the full width and the middle three fifths of the height; for h = 400 that is y 80,
    // height 240.
    touchArea_->setFrame({0, h / 5, w, h - 2 * (h / 5)});
}

namespace {
constexpr double kAddButtonSide = 10;
}

void DCWPICKER::layoutAddButton() {
    const auto b = bounds();
    // A fixed 10×10 square centred in the bounds, and the fixed start of the handle line.
    addButton_->setFrame({b.midX() - kAddButtonSide / 2, b.midY() - kAddButtonSide / 2, kAddButtonSide, kAddButtonSide});
}

// In grey mode the handle moves but keeps its grey colour and the last `hueAngle_`.
void DCWPICKER::layoutHandle() {
    handleView_->setCenter(pointOnRing(currentAngle_));
    if (colorToggleButton_ && colorToggleButton_->colorState() == ColorState::grayscale) return;
    hueAngle_ = currentAngle_ / kTwoPi;
    handleView_->setColor(kit::Color::hsb(currentAngle_ / kTwoPi, 1, 1, 1));
}

void DCWPICKER::layoutHandleLine() {
    kit::Path path;
    // Runs from the button's centre to the middle of the ring's band, at `trackRadius`.
    path.moveTo(addButton_->center());
    path.lineTo(pointOnRing(currentAngle_));
    handleLine_->setPath(path);
}

// Above the centre button, by the button's size, the padding, the handle's size and the stroke.
kit::Rect DCWPICKER::hexLabelFrameFor(kit::Size size, double padding, double stroke) {
    // For 300×400, padding 15, stroke 1 and handle 42: buttonTop = 195 and cy = (195 + 15 + 21.5)
    // / 1.75 ≈ 132.3, giving a 15×3.33 frame.
    const double w = kAddButtonSide * 1.5, h = kAddButtonSide / 3;
    const double buttonTop = size.height / 2 - kAddButtonSide / 2;
    const double cy = (buttonTop + padding + (handleFrameSizeFor(size).height + stroke) * 0.5) / 1.75;
    return {size.width / 2 - w / 2, cy - h / 2, w, h};
}

void DCWPICKER::layoutHexLabel() {
    hexLabel_->setFrame(hexLabelFrameFor(bounds().size, padding_, stroke_));
    // The font size equals the label's height; if that font cannot be loaded, a monospace font of
    // at least 1 point is used instead.
    hexLabel_->setFont(kit::Font::named("Menlo-Regular", hexLabel_->bounds().size.height)
                           .value_or(kit::Font::monospace(std::max(1.0, hexLabel_->bounds().size.height))));
}

void DCWPICKER::setShadeSliderLowestEdge(std::optional<double> y) {
    shadeSliderLowestEdge_ = y;
    // The value takes effect on the next `layoutSubviews`, through `layoutShadeSlider`.
    setNeedsLayout();
}

void DCWPICKER::layoutShadeSlider() {
    const kit::Rect slider = shadeSliderFrameFor(bounds().size, radius_, padding_, shadeSliderLowestEdge_);
    shadeSlider_->setFrame(slider.offsetBy(bounds().minX(), 0));
    // The slider's handle is centred on its track.
    shadeSlider_->setHandleCenterX(shadeSlider_->bounds().size.width * 0.5);
    shadeSlider_->layoutTrack();
}

void DCWPICKER::layoutColorToggle() {
    const double h = bounds().size.height;
    const double side = addButton_->frame().size.width / 2.5;
    // Square, 4 points for the 10-point add button, inset h/16 from the top-left corner; for h =
    // 400 that is at (25, 25).
    colorToggleButton_->setFrame({h * 0.0625, h * 0.0625, side, side});
    colorToggleButton_->layoutSubviews();
}

// The button is disabled while this runs and re-enabled at its end. This method does not change
// the button's state; it reads it.
void DCWPICKER::toggleGrayscale() {
    colorToggleButton_->setEnabled(false);
    setNeedsDisplay();
    kit::Color k;
    // Hue state: the colour comes from the gradient's first stored colour, and the handle turns to
    // its hue. With no stored colours, the hue under the handle's current point is used.
    if (colorToggleButton_->colorState() == ColorState::hue) {
        const auto& gradient = colorToggleButton_->hueColorGradientLayer();
        if (!gradient->colors() || gradient->colors()->empty()) {
            const float a = angleOfPoint(handleView_->center());
            hueAngle_ = a / kTwoPi;
            k = kit::Color::hsb(a / kTwoPi, 1, 1, 1);
        } else {
            k = gradient->colors()->front();
            currentAngle_ = static_cast<float>(kTwoPi * k.hsba().hue);
            layoutHandleLine();
            layoutHandle();
        }
    } else {
        // The hue gradient keeps the colour for the way back.
        const auto hue = handleView_->color();
        // The gradient holds the handle's hue and a 25% blend toward black.
        colorToggleButton_->hueColorGradientLayer()->setColors(
            std::vector<kit::Color>{hue, colour::blendColors(hue, kit::Color::blackColor(), 0.25)});
        k = kit::Color::rgba(0.5, 0.5, 0.5, 1);
    }
    // Every path ends by sending valueChanged with the new colour already in `currentColor_`.
    handleView_->setColor(k);
    currentColor_ = k;
    addButton_->setColor(kit::Color::whiteColor());
    sendActions(kit::ControlEvent::valueChanged);
    showHex();
    shadeSlider_->setPrimaryColor(k);
    colorToggleButton_->setEnabled(true);
}

// Has a side effect: it stores the fraction in `hueAngle_`. For example, 3π/2 gives 0.75.
kit::Color DCWPICKER::colorForAngle(float angle) {
    hueAngle_ = angle / kTwoPi;
    return kit::Color::hsb(angle / kTwoPi, 1, 1, 1);
}

float DCWPICKER::angleForColor(const kit::Color& color) {
    return static_cast<float>(kTwoPi * color.hsba().hue);
}

kit::Point DCWPICKER::pointOnRing(float a) const {
    const auto b = bounds();
    const double r = trackRadius();
    // y is subtracted because screen y grows downward, so π/2 lands at (midX, midY − r), matching
    // `angleOfPoint`.
    return {b.midX() + r * std::cos(a), b.midY() - r * std::sin(a)};
}

// Only the chosen colour changes; the handle keeps its pure hue.
void DCWPICKER::sliderDidChooseColor(DCWSLIDER&, const kit::Color& color) {
    currentColor_ = color;
    addButton_->setColor(kit::Color::whiteColor());
    sendActions(kit::ControlEvent::valueChanged);
    showHex();
}

// On any superview change, the colour resets to the pure hue of `currentAngle_`, whatever the
// shade or grey mode.
void DCWPICKER::willMoveToSuperview(kit::View* newSuperview) {
    kit::Control::willMoveToSuperview(newSuperview);
    const float a = currentAngle_;
    hueAngle_ = a / kTwoPi;
    currentColor_ = kit::Color::hsb(a / kTwoPi, 1, 1, 1);
    handleView_->setCenter(pointOnRing(a));
    layoutHandleLine();
    handleView_->setColor(currentColor_);
    showHex();
}

void DCWPICKER::touchesBegan(const kit::TouchSet& touches, const kit::Event&) {
    if (touches.empty()) return;
    // touchDown is sent only when the first touch lands inside the handle's frame.
    if (handleView_->frame().contains(touches.front()->locationIn(this))) sendActions(kit::ControlEvent::touchDown);
}

void DCWPICKER::touchesMoved(const kit::TouchSet&, const kit::Event&) {}

void DCWPICKER::touchesEnded(const kit::TouchSet&, const kit::Event&) {
    // The end events are sent only while the handle's vertical scale is above 1.
    if (handleView_->transform().d > 1.0) {
        sendActions(kit::ControlEvent::touchUpInside);
        sendActions(kit::ControlEvent::editingDidEnd);
    }
}

void DCWPICKER::handleWasMoved(kit::GestureRecognizer& recognizer) {
    // Only the changed state moves the handle; began and ended positions are ignored.
    if (recognizer.state() == kit::GestureRecognizer::State::changed) moveHandle(recognizer.locationIn(this));
}

// A disabled wheel returns false, leaving the key unused. From angle 0, 15° clockwise gives −π/12;
// the drag path turns that point back into ≈ 6.02 radians.
bool DCWPICKER::turnFromKeyboard(double clockwiseDegrees) {
    if (!isEnabled()) return false;
    // Angles run counter-clockwise; a drag to this point on the ring does the rest.
    moveHandle(pointOnRing(currentAngle_ - static_cast<float>(clockwiseDegrees * std::numbers::pi / 180)));
    return true;
}

std::optional<kit::View::FocusShape> DCWPICKER::focusRingShape() const {
    const auto b = bounds();
    const kit::Point centre{b.midX(), b.midY()};
    // Clear of the handle, whose outline (a tenth of its width) lies half outside its frame; the
    // ring's band lies inside this circle.
    const auto handle = handleView_->frame().size;
    // The outline width, focus-ring widths and 1 point are added to the ring's radius. The result
    // is then clamped to the centre's distance from each edge of the window's rect, in view
    // coordinates.
    double r = trackRadius() + 0.55 * std::max(handle.width, handle.height) + kit::FocusRing::width + kit::FocusRing::edgeWidth + 1;
    if (auto window = this->window()) {
        const kit::Rect shown = window->convertRectTo(window->bounds(), this);
        r = std::min({r, centre.x - shown.minX(), shown.maxX() - centre.x, centre.y - shown.minY(), shown.maxY() - centre.y});
    }
    // When the window leaves no room, no focus ring is drawn.
    if (r <= 0) return std::nullopt;
    return FocusShape{{centre.x - r, centre.y - r, 2 * r, 2 * r}, r};
}

void DCWPICKER::addButtonPressed(kit::View& sender) {
    // The second animation holds only a weak pointer, so restoring the scale does nothing once the
    // sender is gone. The sender grows to 1.1 over 0.2 s, then returns to 1.0 over 0.1 s.
    std::weak_ptr<kit::View> weakSender = sender.shared_from_this();
    kit::View::animate(0.2, 0, kit::AnimationOptions::curveEaseIn,
                       [&sender] { sender.setTransform(kit::AffineTransform::scale(1.1, 1.1)); },
                       [weakSender](bool) {
                           kit::View::animate(0.1, [weakSender] {
                               if (auto s = weakSender.lock()) s->setTransform(kit::AffineTransform::scale(1.0, 1.0));
                           });
                       });
}

// Logs on destruction.
DCW::~DCW() { kit::print("DCW deinit"); }

// A companion drops its keyboard stop and detaches its toggle, label and slider; the picker's
// shared_ptrs still hold them.
void DCW::removeControls() {
    stopTurningFromKeyboard();
    colorToggleButton()->removeFromSuperview();
    hexLabel()->removeFromSuperview();
    shadeSlider()->removeFromSuperview();
}

} // namespace wheels
