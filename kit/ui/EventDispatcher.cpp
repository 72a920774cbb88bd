/*
 * Routes raw touches to gesture recognisers and views, and wheel events up the view chain. The
 * touch entry points build or update Touch objects in active_ (by identifier), feed them to
 * recognisers, and replay the recognisers' queued state changes, where each touch sequence gets
 * one winner. Only then do they deliver the touches to views, and afterwards reset recognisers
 * that have finished. Ended and cancelled touches stay in finishing_ for the rest of their own
 * call, so events and lookups still include them. live_ holds every recogniser that has heard a
 * touch and established_ those that have won; a timer calls update at the earliest recogniser
 * deadline.
 */
#include "kit/ui/EventDispatcher.h"

#include "kit/base/Clock.h"
#include "kit/runtime/Timer.h"
#include "kit/ui/Application.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/View.h"
#include "kit/ui/WheelEvent.h"

#include <algorithm>

namespace kit {

namespace {

constexpr double kTapInterval = 0.35;  // seconds between taps that count as one multi-tap
constexpr double kTapDistance = 20;    // points between taps that count as one multi-tap

using State = GestureRecognizer::State;

bool isTerminal(State s) { return s == State::ended || s == State::cancelled || s == State::failed; }
bool isActive(State s) { return s == State::began || s == State::changed; }

// Either delegate lets the two recognise at the same time.
bool together(GestureRecognizer& a, GestureRecognizer& b) {
    if (auto d = a.delegate(); d && d->gestureRecognizerShouldRecognizeSimultaneously(a, b)) return true;
    if (auto d = b.delegate(); d && d->gestureRecognizerShouldRecognizeSimultaneously(b, a)) return true;
    return false;
}

// Linear search, which keeps insertion order; callers check it before each push so no list gets
// duplicates.
template <class T>
bool contains(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

EventDispatcher::EventDispatcher(std::shared_ptr<View> window) : window_(std::move(window)) {}

// The wake timer's callback captures this, so it is invalidated here to keep it from running after
// destruction.
EventDispatcher::~EventDispatcher() {
    if (wake_) wake_->invalidate();
}

// Takes the earliest deadline of all live recognisers. With deadlines 5.2 and 5.0 and the time now
// 4.9, a timer fires in 0.1 s. A valid timer already due at 4.95 is kept, since its update
// reschedules anyway. A deadline already past gives a zero delay.
void EventDispatcher::scheduleWake() {
    std::optional<double> next;
    for (auto& r : live_)
        if (auto d = r->deadline()) next = next ? std::min(*next, *d) : *d;
    if (!next) return;
    if (wake_ && wake_->isValid() && wakeAt_ <= *next) return;
    if (wake_) wake_->invalidate();
    wakeAt_ = *next;
    // The timer is invalidated when this dispatcher dies, so the raw pointer never dangles.
    wake_ = Timer::scheduled(std::max(0.0, *next - Clock::current().now()), false, [this] {
        // Cleared before update so that scheduleWake, run inside update, does not take this spent
        // timer as still pending.
        wake_.reset();
        update();
    });
}

std::shared_ptr<View> EventDispatcher::hitTest(Point p) const {
    return window_ ? window_->hitTest(p, nullptr) : nullptr;
}

bool EventDispatcher::scrollWheel(const WheelEvent& event) {
    // A finger on the screen owns the content; a wheel meanwhile would fight it.
    if (hasActiveTouches()) return false;
    // Offers the event to the hit view, then to each superview, stopping at the first that handles
    // it.
    for (auto v = hitTest(event.location); v; v = v->superview())
        if (v->scrollWheel(event)) return true;
    return false;
}

// Touches ended or cancelled in this call are no longer in active_, so finishing_ adds them and
// they still appear in the event of their own delivery.
Event EventDispatcher::makeEvent(double now) const {
    TouchSet all;
    for (auto& [id, t] : active_) all.push_back(t);
    for (auto& t : finishing_)
        if (!contains(all, t)) all.push_back(t);
    return Event(now, std::move(all));
}

// Walks from the hit view up to the root, so inner views' recognisers come first, and that is the
// priority order used later. Recognisers already busy (active) or finished are left out, so only
// those still possible join. A recogniser is also left out when a view lower on the path wins the
// touch over it; each view is added to below only after its own recognisers are checked.
std::vector<std::shared_ptr<GestureRecognizer>> EventDispatcher::recognizersFor(const std::shared_ptr<View>& hit) const {
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    std::vector<const View*> below; // views passed on the way up, which may claim the touch
    for (auto v = hit; v; v = v->superview()) {
        for (auto& r : v->gestureRecognizers()) {
            if (!r->isEnabled() || isTerminal(r->state()) || isActive(r->state())) continue;
            const bool claimed = std::any_of(below.begin(), below.end(), [&](const View* c) { return c->winsTouchOver(*r); });
            if (!claimed) out.push_back(r);
        }
        below.push_back(v.get());
    }
    return out;
}

TouchSet EventDispatcher::touchesOf(const GestureRecognizer* r) const {
    TouchSet out;
    auto consider = [&](const std::shared_ptr<Touch>& t) {
        for (auto& tr : t->recognizers_)
            if (tr.get() == r) { out.push_back(t); return; }
    };
    for (auto& [id, t] : active_) consider(t);
    for (auto& t : finishing_)
        if (!contains(out, t)) consider(t);
    return out;
}

// A touch is held back from its view while any of its recognisers delays touches began and is
// still possible.
bool EventDispatcher::holds(const Touch& touch) const {
    return std::any_of(touch.recognizers_.begin(), touch.recognizers_.end(),
                       [](auto& r) { return r->delaysTouchesBegan() && r->state() == State::possible; });
}

// Skipped: touches with no view, touches not meant for the view (toView_ false, as for an extra
// finger on a single-touch view), and touches already cancelled there. Later phases reach only
// touches whose began was delivered. Began itself skips held touches, which flushHeld delivers
// once released.
void EventDispatcher::deliver(Phase phase, const TouchSet& touches, const Event& event) {
    // Group by view, keeping the order in which the views first appear.
    std::vector<std::pair<std::shared_ptr<View>, TouchSet>> groups;
    for (auto& t : touches) {
        if (!t->view_ || !t->toView_ || t->cancelledInView_) continue;
        if (phase != Phase::began && !t->beganDelivered_) continue;
        if (phase == Phase::began) {
            if (t->beganDelivered_ || holds(*t)) continue;
            t->beganDelivered_ = true;
        }
        auto it = std::find_if(groups.begin(), groups.end(), [&](auto& g) { return g.first == t->view_; });
        if (it == groups.end()) groups.push_back({t->view_, {t}});
        else it->second.push_back(t);
    }
    for (auto& [view, set] : groups) {
        switch (phase) {
        case Phase::began: view->touchesBegan(set, event); break;
        case Phase::moved: view->touchesMoved(set, event); break;
        case Phase::ended: view->touchesEnded(set, event); break;
        case Phase::cancelled: view->touchesCancelled(set, event); break;
        }
    }
}

// Touches the view heard begin get touchesCancelled. Held ones are only marked, so their began is
// never sent. The flag is set after deliver because deliver skips flagged touches.
void EventDispatcher::cancelInViews(const TouchSet& touches, const Event& event) {
    TouchSet toCancel;
    for (auto& t : touches) {
        if (t->cancelledInView_) continue;
        if (t->beganDelivered_) toCancel.push_back(t);
        else t->cancelledInView_ = true; // held: the view never hears of it
    }
    deliver(Phase::cancelled, toCancel, event);
    for (auto& t : toCancel) t->cancelledInView_ = true;
}

// Gives views the began of touches no longer held. finishing_ is included so a touch that ended
// while held still gets its began before touchesEnded delivers its end.
void EventDispatcher::flushHeld(const Event& event) {
    TouchSet ready;
    for (auto& [id, t] : active_)
        if (!t->beganDelivered_ && !t->cancelledInView_ && !holds(*t)) ready.push_back(t);
    for (auto& t : finishing_)
        if (!t->beganDelivered_ && !t->cancelledInView_ && !holds(*t) && !contains(ready, t)) ready.push_back(t);
    if (!ready.empty()) deliver(Phase::began, ready, event);
}

void EventDispatcher::feedRecognizers(Phase phase, const TouchSet& touches, const Event& event) {
    // Each recogniser hears, in priority order, the touches of this delivery that are its own.
    RecognizerList order;
    for (auto& t : touches)
        for (auto& r : t->recognizers_)
            if (!contains(order, r)) order.push_back(r);
    for (auto& r : order) {
        // Finished recognisers hear no more touches, but the cancelled phase reaches the case
        // below, which also skips them.
        if (phase != Phase::cancelled && isTerminal(r->state())) continue;
        TouchSet mine;
        for (auto& t : touches)
            if (contains(t->recognizers_, r)) mine.push_back(t);
        switch (phase) {
        case Phase::began: r->touchesBegan(mine, event); break;
        case Phase::moved: r->touchesMoved(mine, event); break;
        case Phase::ended: r->touchesEnded(mine, event); break;
        case Phase::cancelled:
            if (!isTerminal(r->state())) r->touchesCancelled(mine, event);
            break;
        }
        // Joining live_ lets processTransitions replay its changes and cleanUp later reset it.
        if (!contains(live_, r)) live_.push_back(r);
    }
}

void EventDispatcher::processTransitions() {
    const Event event = makeEvent(Clock::current().now());
    // A copy: actions may add recognisers or touches may end; new ones wait for the next round.
    const RecognizerList order = live_;
    for (auto& r : order) {
        State previous = State::possible;
        for (State s : r->takeTransitions()) {
            // previous restarts as possible on each call, so a began or ended that directly
            // follows possible in this batch counts as recognising.
            const bool recognising = previous == State::possible && (s == State::began || s == State::ended);
            previous = s;
            const TouchSet mine = touchesOf(r.get());
            if (recognising && !r->mayBegin()) {
                r->fail();
                // Discards the transitions fail queued, and break drops the rest of this batch.
                r->takeTransitions();
                break;
            }
            if (recognising) {
                // One winner per touch sequence: an earlier winner keeps it, the rest fail,
                // except pairs allowed to work together.
                bool lost = false;
                RecognizerList rivals;
                for (auto& t : mine)
                    for (auto& other : t->recognizers_)
                        if (other != r && !contains(rivals, other) && !together(*r, *other)) rivals.push_back(other);
                // A rival whose recognition was already handled keeps the sequence; rivals that
                // are still possible, or recognised later in this same round, lose it.
                for (auto& other : rivals) {
                    // Example: rival A won in an earlier round and can prevent r, so r loses.
                    // Rival B reached began or ended this round: r loses only if B prevents r and
                    // r cannot prevent B; when each can prevent the other, whichever live_ reaches
                    // first wins.
                    const bool established = contains(established_, other);
                    // Recognising in this same round: the one that prevents without being prevented wins.
                    const bool alsoNow = !established && (isActive(other->state()) || other->state() == State::ended);
                    if (established && other->canPrevent(*r)) lost = true;
                    if (alsoNow && other->canPrevent(*r) && !r->canPrevent(*other)) lost = true;
                }
                if (lost) {
                    r->fail();
                    r->takeTransitions();
                    break;
                }
                // The winner fails only the rivals it can prevent; the others go on with the same
                // touches.
                for (auto& other : rivals) {
                    if (!r->canPrevent(*other)) continue;
                    if (other->state() != State::failed && other->state() != State::cancelled) {
                        other->fail();
                        other->takeTransitions();
                    }
                }
                established_.push_back(r);
                if (r->cancelsTouchesInView()) cancelInViews(mine, event);
            }
            // Actions come after the conflict check, so a recogniser that lost never sends them.
            if (r->actsOn(s)) r->sendActions();
        }
    }
    // Failures and wins in this round may release touches that were held.
    flushHeld(event);
}

void EventDispatcher::cleanUp() {
    std::erase_if(live_, [&](const std::shared_ptr<GestureRecognizer>& r) {
        // A recogniser with any touch left is never removed.
        const bool touched = !touchesOf(r.get()).empty();
        if (touched) return false;
        // A recogniser that is possible and waiting stays in live_, so ticks and later transitions
        // still reach it.
        if (isTerminal(r->state()) || (r->state() == State::possible && !r->isWaiting()) || isActive(r->state())) {
            // Done, or (when active) its fingers are gone without an ending and nothing can end it.
            std::erase(established_, r);
            r->reset();
            return true;
        }
        return false;
    });
}

void EventDispatcher::update() {
    const double now = Clock::current().now();
    const RecognizerList order = live_;
    // Ticks a copy, since the list may change while recognisers run.
    for (auto& r : order) r->tick(now);
    processTransitions();
    cleanUp();
    scheduleWake();
}

void EventDispatcher::touchesBegan(const std::vector<TouchInput>& inputs) {
    // Timed transitions due before this input are settled first, so they are judged without the
    // new touch.
    update();
    Application::shared().noteUserInput(Application::Input::other);
    const double now = Clock::current().now();
    TouchSet fresh;
    for (const TouchInput& in : inputs) {
        // An identifier already down is ignored.
        if (active_.count(in.identifier)) continue;
        auto hit = hitTest(in.location);
        int tapCount = 1;
        // Example: a tap ended at 1.00 s at (100,100) with count 1; a touch at 1.20 s at (110,105)
        // is 0.20 s and about 11 points away, so its count is 2. A negative lastTapTime_ never
        // counts as a prior tap.
        if (lastTapTime_ >= 0 && now - lastTapTime_ <= kTapInterval && distance(in.location, lastTapPoint_) <= kTapDistance)
            tapCount = lastTapCount_ + 1;
        auto touch = std::make_shared<Touch>(in.identifier, in.location, now, hit, tapCount);
        if (hit) {
            touch->recognizers_ = recognizersFor(hit);
            if (!hit->isMultipleTouchEnabled()) {
                for (auto& [id, other] : active_)
                    if (other->view_ == hit && other->toView_) touch->toView_ = false;
            }
        }
        active_[in.identifier] = touch;
        fresh.push_back(touch);
    }
    if (fresh.empty()) return;
    const Event event = makeEvent(now);
    // Recognisers go before the view, so one that holds or cancels touches in the view acts before
    // the view hears the began.
    feedRecognizers(Phase::began, fresh, event);
    processTransitions();
    deliver(Phase::began, fresh, event);
    cleanUp();
    scheduleWake();
}

void EventDispatcher::touchesMoved(const std::vector<TouchInput>& inputs) {
    update();
    const double now = Clock::current().now();
    TouchSet moved;
    for (const TouchInput& in : inputs) {
        auto it = active_.find(in.identifier);
        if (it == active_.end()) continue;
        auto& t = it->second;
        // previous_ keeps the last location so the move delta can be taken from the touch.
        t->previous_ = t->location_;
        t->location_ = in.location;
        t->timestamp_ = now;
        t->phase_ = TouchPhase::moved;
        moved.push_back(t);
    }
    if (moved.empty()) return;
    const Event event = makeEvent(now);
    feedRecognizers(Phase::moved, moved, event);
    processTransitions();
    deliver(Phase::moved, moved, event);
    cleanUp();
    scheduleWake();
}

void EventDispatcher::touchesEnded(const std::vector<TouchInput>& inputs) {
    update();
    const double now = Clock::current().now();
    TouchSet ended;
    for (const TouchInput& in : inputs) {
        auto it = active_.find(in.identifier);
        if (it == active_.end()) continue;
        auto t = it->second;
        // Removed from active_ but kept in finishing_ for the rest of this call.
        active_.erase(it);
        // A touch ending where its last move left it keeps that move's previous location.
        if (t->location_ != in.location) t->previous_ = t->location_;
        t->location_ = in.location;
        t->timestamp_ = now;
        t->phase_ = TouchPhase::ended;
        ended.push_back(t);
        finishing_.push_back(t);
        // With several touches ending together, the last one in inputs sets the tap record.
        lastTapTime_ = now;
        lastTapPoint_ = in.location;
        lastTapCount_ = t->tapCount_;
    }
    if (ended.empty()) return;
    const Event event = makeEvent(now);
    feedRecognizers(Phase::ended, ended, event);
    processTransitions();
    deliver(Phase::ended, ended, event);
    // Cleared before cleanUp, so recognisers whose only touches just ended have none left and can
    // be reset.
    finishing_.clear();
    cleanUp();
}

void EventDispatcher::touchesCancelled(const std::vector<int>& identifiers) {
    const double now = Clock::current().now();
    TouchSet cancelled;
    for (int id : identifiers) {
        auto it = active_.find(id);
        if (it == active_.end()) continue;
        auto t = it->second;
        // Location is left as it was; only time and phase change.
        active_.erase(it);
        t->timestamp_ = now;
        t->phase_ = TouchPhase::cancelled;
        cancelled.push_back(t);
        finishing_.push_back(t);
    }
    if (cancelled.empty()) return;
    const Event event = makeEvent(now);
    feedRecognizers(Phase::cancelled, cancelled, event);
    processTransitions();
    deliver(Phase::cancelled, cancelled, event);
    finishing_.clear();
    cleanUp();
}

} // namespace kit
