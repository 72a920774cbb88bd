/*
 * Recognises a run of taps. touchesBegan fails on too many fingers, or on a later tap that starts
 * too far from the first. touchesMoved fails when a finger drifts from where the tap began.
 * touchesEnded counts a tap once every finger is up. Between taps, deadline and tick fail the wait
 * after the interval, and reset clears the counters.
 */
#include "kit/ui/TapGesture.h"

#include "kit/ui/View.h"

#include <algorithm>

namespace kit {

bool TapGesture::canPrevent(const GestureRecognizer& other) const {
    const auto* tap = dynamic_cast<const TapGesture*>(&other);
    // A single tap (1 required) cannot prevent a double tap (2), but a double can prevent a single
    // or any other kind.
    return !tap || tap->numberOfTapsRequired() <= numberOfTapsRequired();
}

bool TapGesture::isWaiting() const { return state() == State::possible && taps_ > 0 && numberOfTouches() == 0; }

void TapGesture::touchesBegan(const TouchSet& touches, const Event& event) {
    if (state() != State::possible) return;
    const bool firstFinger = numberOfTouches() == 0;
    // A second tap that comes too late starts a new gesture, as if the wait had already failed.
    if (firstFinger && taps_ > 0 && timeNow() - lastLift_ > kMaximumInterval) taps_ = 0;
    GestureRecognizer::touchesBegan(touches, event);
    // This is the peak finger count of the current tap, checked against the required count on the
    // last lift.
    mostTouches_ = std::max(mostTouches_, numberOfTouches());
    if (numberOfTouches() > static_cast<std::size_t>(touchesRequired_)) {
        fail();
        return;
    }
    const Point here = locationIn(nullptr);
    if (firstFinger) {
        tapStart_ = here;
        if (taps_ == 0) firstTap_ = here;
        else if (distance(here, firstTap_) > kTapDistance) fail();
    }
}

void TapGesture::touchesMoved(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    if (state() == State::possible && distance(locationIn(nullptr), tapStart_) > kAllowableMovement) fail();
}

void TapGesture::touchesEnded(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesEnded(touches, event);
    if (state() != State::possible || numberOfTouches() > 0) return;
    // Too few fingers fails here; too many already failed on touch-down.
    if (mostTouches_ != static_cast<std::size_t>(touchesRequired_)) {
        fail();
        return;
    }
    mostTouches_ = 0;
    ++taps_;
    lastLift_ = timeNow();
    if (taps_ >= tapsRequired_) setState(State::ended);
}

std::optional<double> TapGesture::deadline() const {
    // The extra microsecond puts the deadline past tick's strict test: a lift at 1.0 gives
    // 1.350001.
    if (isWaiting()) return lastLift_ + kMaximumInterval + 1e-6;
    return std::nullopt;
}

void TapGesture::tick(double now) {
    if (isWaiting() && now - lastLift_ > kMaximumInterval) fail();
}

bool TapGesture::tapFromKeyboard() {
    auto on = view();
    if (!on || !isEnabled() || state() != State::possible || numberOfTouches() > 0 || taps_ > 0) return false;
    // Only a one-tap, one-finger recogniser can be played from a key.
    if (tapsRequired_ != 1 || touchesRequired_ != 1 || !mayBegin()) return false;
    const Rect b = on->bounds();
    lastLocation_ = on->convertPointTo({b.midX(), b.midY()}, nullptr);
    sendActions();
    return true;
}

void TapGesture::reset() {
    GestureRecognizer::reset();
    taps_ = 0;
    mostTouches_ = 0;
}

} // namespace kit
