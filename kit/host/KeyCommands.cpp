#include "kit/host/KeyCommands.h"

#include "kit/host/Headless.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/FocusNavigator.h"
#include "kit/ui/ImagePicker.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ReadingOrder.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/View.h"

namespace kit::host {
namespace {

bool pickerKey(ImagePicker& picker, Key key) {
    if (key == Key::enter) {
        if (!picker.cropView()) return false;
        picker.confirmCrop();
    } else if (key == Key::escape) {
        if (picker.cropView()) picker.leaveCrop();
        else picker.cancel();
    } else {
        return false;
    }
    return true;
}

// Back one step: pop the innermost stack that can, else close the modal screen it sits on.
bool goBack(const std::shared_ptr<ViewController>& top) {
    for (auto vc = top; vc; vc = vc->parentViewController()) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc); nav && nav->viewControllers().size() > 1) {
            nav->popViewController(true);
            return true;
        }
        if (vc->presentingViewController()) {
            vc->dismissViewController(true);
            return true;
        }
    }
    return false;
}

bool shows(const View& view) { return !view.isHidden() && view.alpha() > 0; }

// The frontmost, innermost shown view with an Escape action: later subviews lie in front.
View* openThing(View& view) {
    if (!shows(view)) return nullptr;
    const auto& children = view.subviews();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (View* found = openThing(**child)) return found;
    return view.escapeAction() ? &view : nullptr;
}

bool closeOpenThing(ViewController& top) {
    if (!top.isViewLoaded()) return false;
    const View* open = openThing(*top.view());
    if (!open) return false;
    auto action = open->escapeAction();  // the action may drop the view that holds it
    action();
    return true;
}

std::optional<ArrowKey> arrowOf(Key key) {
    switch (key) {
    case Key::left: return ArrowKey::left;
    case Key::right: return ArrowKey::right;
    case Key::up: return ArrowKey::up;
    case Key::down: return ArrowKey::down;
    default: return std::nullopt;
    }
}

// The keys of the focus ring act in what lies open on the screen, else in the whole screen. What
// lies open, and an alert or sheet, is a menu: the arrows that step nothing there move the ring.
std::optional<bool> focusKey(ViewController& top, Key key, bool shift) {
    if (!top.isViewLoaded()) return std::nullopt;
    View* open = openThing(*top.view());
    View& scope = open ? *open : *top.view();
    if (const auto arrow = arrowOf(key)) {
        const bool menu = open || dynamic_cast<AlertController*>(&top);
        return FocusNavigator::arrow(scope, *arrow, shift) || (menu && FocusNavigator::moveThroughMenu(scope, *arrow));
    }
    switch (key) {
    case Key::tab: return FocusNavigator::moveFocus(scope, false);
    case Key::backTab: return FocusNavigator::moveFocus(scope, true);
    // Return with no ring goes on to the alert or the picker.
    case Key::enter: return FocusNavigator::activate(scope) ? std::optional(true) : std::nullopt;
    case Key::space: return FocusNavigator::activate(scope);
    // Home and End with no control to take them go on to scroll.
    case Key::home:
    case Key::end: return FocusNavigator::moveToEnd(scope, key == Key::end ? 1 : -1) ? std::optional(true) : std::nullopt;
    default: return std::nullopt;
    }
}

ScrollView* largestScrollable(View& view, ScrollView* best) {
    if (!shows(view)) return best;
    if (auto* scroll = dynamic_cast<ScrollView*>(&view); scroll && scroll->canScroll()) {
        const double area = scroll->bounds().width() * scroll->bounds().height();
        if (!best || area > best->bounds().width() * best->bounds().height()) best = scroll;
    }
    for (const auto& child : view.subviews()) best = largestScrollable(*child, best);
    return best;
}

ScrollKey scrollKeyOf(Key key) {
    switch (key) {
    case Key::pageUp: return ScrollKey::pageUp;
    case Key::pageDown: return ScrollKey::pageDown;
    case Key::home: return ScrollKey::home;
    default: return ScrollKey::end;
    }
}

// The list under the pointer (or the one holding what is under it), else the screen's largest.
bool scrollByKey(ViewController& top, Key key, std::optional<Point> pointer) {
    if (!top.isViewLoaded()) return false;
    const auto& screen = top.view();
    const ScrollKey scrollKey = scrollKeyOf(key);
    if (pointer) {
        auto window = screen->window();
        auto hit = window ? window->hitTest(*pointer, nullptr) : nullptr;
        for (auto v = hit; v && v->isDescendantOf(screen.get()); v = v->superview())
            if (auto* scroll = dynamic_cast<ScrollView*>(v.get()); scroll && scroll->scrollByKey(scrollKey)) return true;
    }
    auto* largest = largestScrollable(*screen, nullptr);
    return largest && largest->scrollByKey(scrollKey);
}

bool act(const std::shared_ptr<ViewController>& top, Key key, std::optional<Point> pointer, bool shift) {
    if (key == Key::pageUp || key == Key::pageDown || key == Key::home || key == Key::end)
        return focusKey(*top, key, shift).value_or(false) || scrollByKey(*top, key, pointer);
    if (key == Key::escape && closeOpenThing(*top)) return true;
    if (auto handled = focusKey(*top, key, shift)) return *handled;
    if (auto alert = std::dynamic_pointer_cast<AlertController>(top)) {
        switch (key) {
        case Key::escape: return alert->cancelFromKeyboard();
        case Key::enter: return alert->confirmFromKeyboard();
        default: return false;
        }
    }
    for (auto vc = top; vc; vc = vc->parentViewController())
        if (auto picker = std::dynamic_pointer_cast<ImagePicker>(vc)) return pickerKey(*picker, key);
    return key == Key::escape && goBack(top);
}

// What the keys act in: the screen on top, and what lies open on it.
struct Scope {
    std::shared_ptr<ViewController> top;
    View* open = nullptr;
    View* view() const { return open ? open : top && top->isViewLoaded() ? top->view().get() : nullptr; }
    bool operator==(const Scope&) const = default;
};

Scope scopeOf(const std::shared_ptr<ViewController>& root) {
    Scope scope{topViewControllerOf(root)};
    if (scope.top && scope.top->isViewLoaded()) scope.open = openThing(*scope.top->view());
    return scope;
}

} // namespace

bool pressKey(const std::shared_ptr<ViewController>& root, Key key, std::optional<Point> pointer, bool shift) {
    const Scope before = scopeOf(root);
    if (!before.top) return false;
    // A menu closed by a click gives the ring back to its button.
    FocusNavigator::keepRingShown();
    const bool handled = act(before.top, key, pointer, shift);
    // A control pressed that hid itself, with nothing opened in its place: the ring goes on to the
    // next control rather than vanishing with it.
    if (handled && (key == Key::enter || key == Key::space)) {
        const auto pressed = FocusNavigator::ringHolder();
        if (View* scope = scopeOf(root) == before ? before.view() : nullptr;
            scope && pressed && pressed->isDescendantOf(scope) && !showsAndTakesInput(*pressed))
            FocusNavigator::moveFocus(*scope, false);
    }
    showRingInScope(root);
    return handled;
}

void showRingInScope(const std::shared_ptr<ViewController>& root) {
    // A menu closed by a click, or by a key, gives the ring back to its button.
    FocusNavigator::keepRingShown();
    if (const View* scope = scopeOf(root).view()) FocusNavigator::showRingOnlyIn(*scope);
}

} // namespace kit::host
