#include "kit/ui/FocusNavigator.h"

#include "kit/ui/CellScrollView.h"
#include "kit/ui/Control.h"
#include "kit/ui/FocusRing.h"
#include "kit/ui/KeyboardTap.h"
#include "kit/ui/ReadingOrder.h"
#include "kit/ui/Responder.h"
#include "kit/ui/View.h"

#include <algorithm>

namespace kit {
namespace {

// What has the keys, and the ring that shows it. A list rings what the keys act on in it itself:
// its selected item, else the whole list; two rings at once would blur which one counts.
// `opener` had the ring when it entered `menu` from outside: it gets it back when the menu closes.
// `ringHidden`: the ring is not drawn while its view lies outside what the keys act in.
struct Focus {
    std::weak_ptr<View> view;
    FocusRing ring;
    bool ringHidden = false;
    std::weak_ptr<View> menu;
    std::weak_ptr<View> opener;
    // Where the ring was on screens that others cover.
    struct Left {
        std::weak_ptr<const View> screen;
        std::weak_ptr<View> view;
        std::weak_ptr<View> opener;
        bool of(const View& s) const { return screen.lock().get() == &s; }
    };
    std::vector<Left> covered;
};

Focus& focus() {
    static Focus focus;
    return focus;
}

bool takesFocus(View& view) {
    if (auto* control = dynamic_cast<Control*>(&view)) return control->takesKeyboardFocus();
    return dynamic_cast<CellScrollView*>(&view) != nullptr;
}

// A view off the window counts only where a scroll view between it and the scope can bring it in.
bool reachable(const View& view, const View& scope, const Rect& inWindow) {
    auto window = scope.window();
    if (!window) return false;
    if (inWindow.intersects(window->bounds())) return true;
    for (auto v = view.superview(); v && v.get() != &scope; v = v->superview())
        if (auto* scroll = dynamic_cast<ScrollView*>(v.get()); scroll && scroll->canScroll()) return true;
    return false;
}

using Stop = PlacedView;

void collect(const std::shared_ptr<View>& view, const View& scope, std::vector<Stop>& stops) {
    if (view.get() != &scope && !takesInput(*view)) return;
    if (takesFocus(*view)) {
        const Rect frame = view->convertRectTo(view->bounds(), nullptr);
        if (reachable(*view, scope, frame)) stops.push_back({view, frame});
        // A control's parts are the control, unless it has stops of their own inside.
        if (auto* control = dynamic_cast<Control*>(view.get()); control && !control->hasKeyboardStopsInside()) return;
    }
    for (const auto& child : view->subviews()) collect(child, scope, stops);
}

// The controls of the scope's own sequence take the places reading order gave them, in its order.
void followSequence(std::vector<Stop>& stops, const View& scope) {
    std::vector<std::size_t> places;
    std::vector<Stop> listed;
    for (const auto& weak : scope.focusSequence()) {
        const auto view = weak.lock();
        const auto at = std::ranges::find_if(stops, [&](const Stop& s) { return s.view == view; });
        const bool twice = std::ranges::any_of(listed, [&](const Stop& s) { return s.view == view; });
        if (!view || at == stops.end() || twice) continue;
        places.push_back(std::size_t(at - stops.begin()));
        listed.push_back(*at);
    }
    std::ranges::sort(places);
    for (std::size_t k = 0; k < places.size(); ++k) stops[places[k]] = std::move(listed[k]);
}

void bringIntoView(View& view, const View& scope) {
    for (auto v = view.superview(); v && v.get() != &scope; v = v->superview())
        if (auto* scroll = dynamic_cast<ScrollView*>(v.get()))
            scroll->scrollRectToVisible(view.convertRectTo(view.bounds(), scroll));
}

// Draws the ring on the view that has it, or takes the drawing away (the record stays).
void drawRing(const std::shared_ptr<View>& view, bool shown) {
    auto* list = dynamic_cast<CellScrollView*>(view.get());
    focus().ring.show(shown && !list ? view : nullptr);
    if (list) list->setShowsSelectionRing(shown);
    focus().ringHidden = !shown;
}

void leave(const std::shared_ptr<View>& view) {
    if (!view) return;
    if (auto* list = dynamic_cast<CellScrollView*>(view.get())) list->setShowsSelectionRing(false);
    if (view->isFirstResponder()) view->resignFirstResponder();
}

void focusOn(const std::shared_ptr<View>& view, View& scope, const std::shared_ptr<View>& previous) {
    if (previous != view) leave(previous);
    // The record of a menu holds while the ring stays in it. Entering one from outside, the ring
    // notes where it was, shown or not (a menu's button hides while its menu is open).
    if (const auto menu = focus().menu.lock(); !menu || !view->isDescendantOf(menu.get())) {
        focus().menu.reset();
        focus().opener.reset();
    }
    if (auto holder = focus().view.lock(); holder && holder != view && holder->window() && !holder->isDescendantOf(&scope)) {
        focus().menu = scope.weak_from_this();
        focus().opener = holder;
    }
    focus().view = view;
    bringIntoView(*view, scope);
    drawRing(view, true);
    if (dynamic_cast<KeyInput*>(view.get())) view->becomeFirstResponder();
}

// The stops of the scope in order, with `extra` (a stop that hid itself) placed where it shows.
std::vector<std::shared_ptr<View>> orderWith(View& scope, const std::shared_ptr<View>& extra) {
    std::vector<Stop> stops;
    collect(scope.shared_from_this(), scope, stops);
    if (extra) stops.push_back({extra, extra->convertRectTo(extra->bounds(), nullptr)});
    sortInReadingOrder(stops);
    followSequence(stops, scope);
    std::vector<std::shared_ptr<View>> order;
    for (auto& stop : stops) order.push_back(std::move(stop.view));
    return order;
}

// The view with the ring when it is in the scope but no longer shows.
std::shared_ptr<View> hiddenRingIn(const View& scope) {
    auto view = focus().view.lock();
    return view && view->window() && view->isDescendantOf(&scope) && !showsAndTakesInput(*view) ? view : nullptr;
}

} // namespace

std::vector<std::shared_ptr<View>> FocusNavigator::focusOrder(View& scope) { return orderWith(scope, nullptr); }

std::shared_ptr<View> FocusNavigator::focused(View& scope) {
    // A field the user clicked into keeps the keys from the ring left elsewhere.
    if (auto typing = std::dynamic_pointer_cast<View>(Responder::currentFirstResponder());
        typing && typing->isDescendantOf(&scope) && showsAndTakesInput(*typing))
        return typing;
    auto view = focus().view.lock();
    return view && view->isDescendantOf(&scope) && showsAndTakesInput(*view) ? view : nullptr;
}

bool FocusNavigator::moveFocus(View& scope, bool backwards) {
    auto current = focused(scope);
    const auto hidden = current ? nullptr : hiddenRingIn(scope);
    if (hidden) current = hidden;
    const auto order = orderWith(scope, hidden);
    if (order.size() == (hidden ? 1u : 0u)) return false;
    auto at = std::find(order.begin(), order.end(), current);
    std::shared_ptr<View> next;
    if (at == order.end()) {
        const auto first = scope.firstFocus();
        next = first && std::ranges::find(order, first) != order.end() ? first : backwards ? order.back() : order.front();
    } else if (backwards) {
        next = at == order.begin() ? order.back() : *(at - 1);
    } else {
        next = at + 1 == order.end() ? order.front() : *(at + 1);
    }
    focusOn(next, scope, current);
    return true;
}

std::shared_ptr<View> FocusNavigator::ringHolder() {
    auto view = focus().view.lock();
    return view && view->window() ? view : nullptr;
}

void FocusNavigator::returnFocus(const std::shared_ptr<View>& view) {
    if (!view || !showsAndTakesInput(*view)) return;
    focusOn(view, *view->window(), focus().view.lock());
}

void FocusNavigator::keepRingShown() {
    // While a menu is on record the ring is in it, or went with its entries (a rebuilt menu).
    const auto view = focus().view.lock();
    const auto opener = focus().opener.lock();
    if (!opener || (view && showsAndTakesInput(*view)) || !showsAndTakesInput(*opener)) return;
    focusOn(opener, *opener->window(), view);
}

void FocusNavigator::passRing(const View& from, const std::shared_ptr<View>& to) {
    const auto view = focus().view.lock();
    if (view && view->isDescendantOf(&from)) returnFocus(to);
}

void FocusNavigator::showRingOnlyIn(const View& scope) {
    const auto view = ringHolder();
    if (!view) return;
    const bool inScope = view->isDescendantOf(&scope);
    if (inScope == focus().ringHidden) drawRing(view, inScope);
}

void FocusNavigator::screenCovered(const View& screen) {
    auto& covered = focus().covered;
    std::erase_if(covered, [&](const Focus::Left& left) { return left.screen.expired() || left.of(screen); });
    const auto view = ringHolder();
    if (view && !focus().ringHidden && view->isDescendantOf(&screen))
        covered.push_back({screen.weak_from_this(), view, focus().opener});
}

void FocusNavigator::screenShownAgain(const View& screen) {
    auto& covered = focus().covered;
    const auto left = std::ranges::find_if(covered, [&](const Focus::Left& l) { return l.of(screen); });
    if (left == covered.end()) return;
    const auto view = left->view.lock(), opener = left->opener.lock();
    covered.erase(left);
    returnFocus(view && showsAndTakesInput(*view) ? view : opener);
}

bool FocusNavigator::activate(View& scope) {
    const auto view = focused(scope);
    if (!view || dynamic_cast<KeyInput*>(view.get())) return false;
    if (auto* list = dynamic_cast<CellScrollView*>(view.get())) return list->activateSelection();
    auto* control = dynamic_cast<Control*>(view.get());
    if (!control) return false;
    // A control worked by a tap gesture rather than by actions of its own: what the tap does.
    constexpr auto tapEvents = ControlEvent::touchDown | ControlEvent::touchUpInside | ControlEvent::primaryActionTriggered;
    if (control->isEnabled() && control->numberOfActions(tapEvents) == 0 && ownTapFromKeyboard(*control)) return true;
    return control->activateFromKeyboard();
}

bool FocusNavigator::arrow(View& scope, ArrowKey key, bool large) {
    const auto view = focused(scope);
    if (!view || dynamic_cast<KeyInput*>(view.get())) return false;
    if (auto* list = dynamic_cast<CellScrollView*>(view.get())) return list->moveSelectionByKey(key);
    auto* control = dynamic_cast<Control*>(view.get());
    const int direction = key == ArrowKey::right || key == ArrowKey::up ? 1 : -1;
    return control && (large ? control->largeStepFromKeyboard(direction) : control->stepFromKeyboard(direction));
}

bool FocusNavigator::moveToEnd(View& scope, int direction) {
    const auto view = focused(scope);
    auto* control = dynamic_cast<Control*>(view.get());
    return control && !dynamic_cast<KeyInput*>(view.get()) && control->moveToEndFromKeyboard(direction);
}

bool FocusNavigator::moveThroughMenu(View& scope, ArrowKey key) {
    if (key != ArrowKey::up && key != ArrowKey::down) return false;
    if (dynamic_cast<KeyInput*>(focused(scope).get())) return false;
    if (!moveFocus(scope, key == ArrowKey::up)) return false;
    // A list shows where the keys are in it by its selected item: the first, if none is yet.
    if (auto* list = dynamic_cast<CellScrollView*>(focused(scope).get()); list && !list->selection())
        list->moveSelectionByKey(key);
    return true;
}

} // namespace kit
