/*
 * Keeps the base recogniser's bookkeeping: its action targets with owner tokens, the list of
 * touches it follows with their centroid, and each state it enters, queued as a transition for the
 * dispatcher to take. The touch callbacks add touches on begin, refresh lastLocation_ on move, and
 * drop them on end or cancel. setState is the one place that both changes state_ and records the
 * transition, and reset clears touches, state and queued transitions together. sendActions runs
 * the actions that were registered when it was called.
 */
#include "kit/ui/GestureRecognizer.h"

#include "kit/base/Clock.h"
#include "kit/ui/View.h"

#include <algorithm>

namespace kit {

GestureRecognizer::GestureRecognizer(Action action) {
    if (action) addTarget(std::move(action));
}

void GestureRecognizer::addTarget(Action action, const void* owner) {
    if (action) targets_.push_back({std::move(action), owner});
}

// Removes every target with that token; a null token removes all targets that were added without
// one.
void GestureRecognizer::removeTarget(const void* owner) {
    std::erase_if(targets_, [&](const Target& t) { return t.owner == owner; });
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Disabling cancels a gesture under way and fails one with fingers down that is still
    // possible; with no touches it stays possible, and re-enabling changes no state.
    if (!enabled_) {
        if (state_ == State::began || state_ == State::changed) setState(State::cancelled);
        else if (state_ == State::possible && !touches_.empty()) setState(State::failed);
    }
}

bool GestureRecognizer::mayBegin() {
    // The view is asked first and the delegate only if the view agrees; an expired view or
    // delegate is skipped and counts as agreeing.
    if (auto view = view_.lock(); view && !view->gestureRecognizerShouldBegin(*this)) return false;
    if (auto d = delegate(); d && !d->gestureRecognizerShouldBegin(*this)) return false;
    return true;
}

Point GestureRecognizer::locationIn(const View* view) const {
    // With no touches this returns the centroid kept from the last update; otherwise the mean of
    // the window positions, e.g. touches at (0,0) and (10,20) give (5,10).
    Point p = lastLocation_;
    if (!touches_.empty()) {
        p = {};
        for (auto& t : touches_) {
            p.x += t->windowLocation().x;
            p.y += t->windowLocation().y;
        }
        p.x /= static_cast<double>(touches_.size());
        p.y /= static_cast<double>(touches_.size());
    }
    return view ? view->convertPointFrom(p, nullptr) : p;
}

Point GestureRecognizer::locationOfTouch(std::size_t index, const View* view) const {
    // An index past the last touch falls back to the centroid instead of failing.
    if (index >= touches_.size()) return locationIn(view);
    return touches_[index]->locationIn(view);
}

void GestureRecognizer::trackTouches(const TouchSet& touches) {
    for (auto& t : touches)
        if (std::find(touches_.begin(), touches_.end(), t) == touches_.end()) touches_.push_back(t);
    lastLocation_ = locationIn(nullptr);
}

void GestureRecognizer::forgetTouch(const Touch* touch) {
    // The centroid is taken before the removal so that lastLocation_ still includes the finger
    // that leaves.
    if (!touches_.empty()) lastLocation_ = locationIn(nullptr);
    std::erase_if(touches_, [&](auto& t) { return t.get() == touch; });
}

void GestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) { trackTouches(touches); }

void GestureRecognizer::touchesMoved(const TouchSet&, const Event&) { lastLocation_ = locationIn(nullptr); }

void GestureRecognizer::touchesEnded(const TouchSet& touches, const Event&) {
    lastLocation_ = locationIn(nullptr);
    for (auto& t : touches) forgetTouch(t.get());
}

void GestureRecognizer::touchesCancelled(const TouchSet& touches, const Event&) {
    for (auto& t : touches) forgetTouch(t.get());
    // Only a gesture under way is cancelled and only a possible one fails; ended or failed states
    // stay as they are.
    if (state_ == State::began || state_ == State::changed) setState(State::cancelled);
    else if (state_ == State::possible) setState(State::failed);
}

void GestureRecognizer::reset() {
    // lastLocation_ is left as it was, and queued transitions are dropped without being taken.
    touches_.clear();
    state_ = State::possible;
    transitions_.clear();
}

bool GestureRecognizer::actsOn(State state) const {
    return state == State::began || state == State::changed || state == State::ended || state == State::cancelled;
}

void GestureRecognizer::setState(State state) {
    state_ = state;
    // Every call is queued, even one that repeats the current state.
    transitions_.push_back(state);
}

double GestureRecognizer::timeNow() const { return Clock::current().now(); }

void GestureRecognizer::sendActions() {
    // Holding a shared reference keeps the recogniser alive if an action drops its other owners;
    // shared_from_this needs it to be owned by a shared_ptr already. Targets removed during the
    // loop still run this time, and ones added wait for the next call.
    auto self = shared_from_this();
    const auto targets = targets_; // an action may add or remove targets
    for (auto& t : targets) t.action(*this);
}

} // namespace kit
