/*
 * Drives the shade slider: a knob view over a rounded gradient track, where the knob's horizontal
 * place maps to a value from -1 to 1 and, through shadeOf, to the primary colour blended toward
 * black or white. initialize creates the knob, layers and double-tap recognizer, so it must run
 * before layout, tracking or keyboard use. Drags move the knob directly, a click beside the knob
 * moves it through trackClick_ on release, and keyboard keys go through dragFromKeyboard. All of
 * these meet in moveHandleTo, which sets currentValue_, recolours the knob and sends valueChanged;
 * resetSlider returns everything to 0.
 */
#include "wheels/DcwSlider.h"

#include "colour/HexText.h"
#include "kit/base/Make.h"
#include "kit/ui/TapGesture.h"

#include <algorithm>

namespace wheels {

namespace {
// Maps the position, bounds and path keys to no action, so the layers given this table take
// changes of those properties without an implicit action of their own.
const std::map<std::string, std::nullptr_t> kNoActions{{"position", nullptr}, {"bounds", nullptr}, {"path", nullptr}};
}

HueSliderTrackLayer::HueSliderTrackLayer() : gradient_(std::make_shared<kit::GradientLayer>()) {
    gradient_->setActions(kNoActions);
    addSublayer(gradient_);
}

void DCWSLIDER::initialize() {
    handleView_ = kit::make<DCWHANDLER>();
    // The middle of the view is where value 0 puts the knob: placeHandleForValue gives (0 + 1) *
    // 0.5 * (W - knob) + knob / 2 = W / 2.
    handleCenterX_ = bounds().size.width * 0.5;
    trackLayer_->setBackgroundColor(kit::Color::blueColor());
    trackLayer_->setMasksToBounds(true);
    trackLayer_->setActions(kNoActions);
    layer()->addSublayer(trackLayer_);
    handleView_->setColor(kit::Color::blueColor());
    handleView_->circleLayer()->setBorderWidth(3.0);
    // The circle layer has no bounds of its own, so its border must not show as a dot.
    handleView_->circleLayer()->setBorderColor(kit::Color::clearColor());
    // The knob takes no touches, so they reach this control's tracking methods and the double-tap
    // recognizer.
    handleView_->setUserInteractionEnabled(false);
    addSubview(handleView_);
    auto doubleTap = kit::make<kit::TapGesture>();
    doubleTap->setNumberOfTapsRequired(2);
    std::weak_ptr<View> weakSelf = weak_from_this();
    // The lambda holds a raw this; the weak pointer stops it from acting once the slider is gone.
    doubleTap->addTarget([this, weakSelf](kit::GestureRecognizer& recognizer) {
        if (weakSelf.lock()) doubleTapRecognized(recognizer.locationIn(this));
    });
    addGestureRecognizer(doubleTap);
    layoutTrack();
    showSliderColor(sliderColor());
    updateTrackGradient(primaryColor_);
}

void DCWSLIDER::setPrimaryColor(const kit::Color& color) {
    primaryColor_ = color;
    showSliderColor(sliderColor());
    updateTrackGradient(color);
}

// The amount is the value's magnitude either way, so -0.4 and 0.4 blend by 0.4, one toward black
// and one toward white.
kit::Color shadeOf(const kit::Color& color, double value) {
    if (value < 0) return colour::blendColors(color, kit::Color::blackColor(), -value);
    return colour::blendColors(color, kit::Color::whiteColor(), value);
}

kit::Color DCWSLIDER::sliderColor() const { return shadeOf(primaryColor_, currentValue_); }

void DCWSLIDER::layoutTrack() {
    const auto b = bounds();
    // The knob is as wide as the view is tall, and the track is inset by half a knob at each end:
    // for a 200 x 40 view, dx 20 and dy 10 give a track at x 20, 160 wide and 20 high, with corner
    // radius 10.
    const double dx = handleWidth() * 0.5, dy = b.size.height * 0.25;
    trackLayer_->setFrame({b.origin.x + dx, b.origin.y + dy, std::max(0.0, b.size.width - 2 * dx),
                           std::max(0.0, b.size.height - 2 * dy)});
    trackLayer_->setCornerRadius(trackLayer_->bounds().size.height * 0.5);
    updateTrackGradient(primaryColor_);
    // Runs after the track frame is set, so the knob is placed for the new size at the current
    // value.
    placeHandleForValue();
    layoutSliderHandle();
}

void DCWSLIDER::layoutSliderHandle() {
    const double w = handleWidth();
    handleView_->setFrame({handleCenterX_ - w / 2, bounds().size.height / 2 - w / 2, w, w});
}

void DCWSLIDER::showSliderColor(const kit::Color& color) {
    handleView_->setColor(color);
    // At value 0 the delegate is not told; resetSlider reports 0 itself.
    if (currentValue_ != 0 && delegate_) delegate_->sliderDidChooseColor(*this, color);
}

void DCWSLIDER::updateTrackGradient(const kit::Color& p) {
    auto& g = trackLayer_->gradient();
    g->setFrame(trackLayer_->bounds());
    g->setStartPoint({0, 0.5});
    g->setEndPoint({1, 0.5});
    // The stops run left to right, matching the knob: value -1 at the dark left end, +1 at the
    // light right end.
    g->setColors(std::vector<kit::Color>{colour::blendColors(p, kit::Color::blackColor(), 0.65), p,
                                         colour::blendColors(p, kit::Color::whiteColor(), 0.65)});
}

void DCWSLIDER::placeHandleForValue() {
    // The width the knob is about to be given: after a resize its present one is the old size's.
    const double knob = handleWidth();
    // For a 200-wide view with a 40 knob, value 0.5 gives 1.5 * 0.5 * 160 + 20 = 140; -1 gives 20
    // and +1 gives 180, the track's two ends.
    handleCenterX_ = (currentValue_ + 1) * 0.5 * (bounds().size.width - knob) + knob * 0.5;
    handleView_->setColor(sliderColor());
    layoutSliderHandle();
}

void DCWSLIDER::resetSlider() {
    handleCenterX_ = bounds().size.width * 0.5;
    layoutSliderHandle();
    handleView_->setColor(primaryColor_);
    currentValue_ = 0;
    // Unlike showSliderColor, this reports to the delegate even though the value is now 0.
    sendActions(kit::ControlEvent::valueChanged);
    if (delegate_) delegate_->sliderDidChooseColor(*this, sliderColor());
}

void DCWSLIDER::didMoveToSuperview() { updateTrackGradient(primaryColor_); }

bool DCWSLIDER::beginTracking(const kit::Touch& touch, const kit::Event&) {
    const kit::Point p = touch.locationIn(this);
    trackClick_.forget();
    // Only the first tap of a sequence clears the flag, so on the second tap doubleTapRecognized
    // still sees that the first click moved the knob.
    if (touch.tapCount() == 1) knobMovedByClick_ = false;
    if (handleView_->frame().contains(p)) return true;
    // Beside the knob: a click moves it there once it is let go.
    trackClick_.begin(p);
    return true;
}

bool DCWSLIDER::continueTracking(const kit::Touch& touch, const kit::Event&) {
    const kit::Point p = touch.locationIn(this);
    // While a click is pending, its own result decides whether tracking continues, and the knob
    // does not follow the finger.
    if (trackClick_.isPending()) return trackClick_.follow(p);
    moveHandleTo(p.x);
    return true;
}

void DCWSLIDER::endTracking(const kit::Touch* touch, const kit::Event* event) {
    // With no touch or event (a cancelled touch) a pending click moves nothing.
    if (touch && event && trackClick_.isPending()) {
        const auto click = trackClick_.end(touch->locationIn(this));
        // A click that end() turns down moves nothing and also skips editingDidEnd.
        if (!click) return;
        moveHandleTo(click->x);
        knobMovedByClick_ = true;
    }
    sendActions(kit::ControlEvent::editingDidEnd);
}

void DCWSLIDER::moveHandleTo(double x) {
    const auto track = trackLayer_->frame();
    // The std::max keeps the upper bound from falling below the lower one on an empty track,
    // because std::clamp needs lo <= hi.
    handleCenterX_ = std::clamp(x, track.minX(), std::max(track.minX(), track.maxX()));
    const double trackWidth = trackLayer_->bounds().size.width;
    // This is the inverse of placeHandleForValue: with a 160 track and a 40 knob, a centre of 140
    // gives 2 * ((140 - 20) / 160 - 0.5) = 0.5. On a zero-width track the value is left unchanged.
    if (trackWidth > 0) currentValue_ = 2 * ((handleCenterX_ - handleWidth() * 0.5) / trackWidth - 0.5);
    showSliderColor(sliderColor());
    // Actions are off for this transaction, so the knob follows the finger at once.
    kit::Transaction::begin();
    kit::Transaction::setDisableActions(true);
    layoutSliderHandle();
    kit::Transaction::commit();
    sendActions(kit::ControlEvent::valueChanged);
}

bool DCWSLIDER::stepFromKeyboard(int direction) {
    // Each key press moves the knob a twentieth of the track, for example 8 points on a 160-wide
    // track.
    return dragFromKeyboard(handleCenterX_ + direction * trackLayer_->bounds().size.width / keyboardStepsAlongTrack);
}

bool DCWSLIDER::moveToEndFromKeyboard(int direction) {
    const auto track = trackLayer_->frame();
    return dragFromKeyboard(direction < 0 ? track.minX() : track.maxX());
}

bool DCWSLIDER::dragFromKeyboard(double x) {
    // A disabled slider returns false, which reports the key as unhandled.
    if (!isEnabled()) return false;
    moveHandleTo(x);
    sendActions(kit::ControlEvent::editingDidEnd);
    return true;
}

std::optional<kit::View::FocusShape> DCWSLIDER::focusRingShape() const {
    return FocusShape{bounds(), bounds().size.height / 2};
}

bool DCWSLIDER::winsTouchOver(const kit::GestureRecognizer& recognizer) const {
    return claimsTapsAndSwipes(recognizer);
}

void DCWSLIDER::doubleTapRecognized(kit::Point location) {
    // A double click on the track: its first click brought the knob under the second; no reset.
    if (knobMovedByClick_) return;
    // Only a double tap that lands on the knob resets it.
    if (handleView_->frame().contains(location)) resetSlider();
}

} // namespace wheels
