/*
 * Keeps a stack of view controllers and shows only the top one's view, as the single child of a
 * container that sizes each child to its own bounds. Push, pop, pop-to-root and setViewControllers
 * first change stack_ and the parent links, then go through replaceTop, which swaps the views.
 * When the navigation controller is itself on screen, replaceTop brackets the swap with begin and
 * end appearance transitions. initialize has to run after construction to move the root given to
 * the constructor onto the stack. FocusNavigator is told when a screen is covered and when it is
 * shown again.
 */
#include "kit/ui/NavigationController.h"

#include "kit/base/Make.h"
#include "kit/ui/Device.h"
#include "kit/ui/FocusNavigator.h"
#include "kit/ui/View.h"

namespace kit {
namespace {

class ContainerView final : public View {
public:
    // The shown screen always fills the container.
    void layoutSubviews() override {
        for (const auto& child : subviews()) child->setFrame(bounds());
    }
};

} // namespace

// The root waits in pendingRoot_ because setting its parent needs shared_from_this, which cannot
// be used inside a constructor; initialize finishes the job.
NavigationController::NavigationController(std::shared_ptr<ViewController> root) : pendingRoot_(std::move(root)) {}

void NavigationController::initialize() {
    if (pendingRoot_) {
        auto root = std::move(pendingRoot_);
        root->setParent(shared_from_this());
        stack_.push_back(root);
    }
}

// The container takes the window frame. A top controller pushed before the view was loaded is
// installed here, since install does nothing until then.
void NavigationController::loadView() {
    auto container = kit::make<ContainerView>();
    container->setFrame(Device::current().windowFrame());
    setView(container);
    if (auto top = topViewController()) install(top);
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::visibleChildren() const {
    if (auto top = topViewController()) return {top};
    return {};
}

StatusBarStyle NavigationController::preferredStatusBarStyle() const {
    auto top = topViewController();
    return top ? top->preferredStatusBarStyle() : StatusBarStyle::defaultStyle;
}

// Does nothing before this controller's view is loaded. It lays out at once, so the child's frame
// is final before the appearance calls that follow in replaceTop.
void NavigationController::install(const std::shared_ptr<ViewController>& controller) {
    if (!isViewLoaded()) return;
    auto container = view();
    auto child = controller->view();
    child->setFrame(container->bounds());
    container->addSubview(child);
    container->setNeedsLayout();
    container->layoutIfNeeded();
}

void NavigationController::replaceTop(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool animated) {
    // Appearance calls are made only while this controller is appearing or has appeared; otherwise
    // the views are swapped with no calls. The order is both begins, then the swap, then both
    // ends.
    bool visible = appearance() == Appearance::appeared || appearance() == Appearance::appearing;
    // Loads the incoming view before any appearance call, so it exists when it is told it will
    // appear.
    if (to) to->view();
    if (visible) {
        if (from) from->beginAppearanceTransition(false, animated);
        if (to) to->beginAppearanceTransition(true, animated);
    }
    if (from && from->isViewLoaded()) from->view()->removeFromSuperview();
    if (to) install(to);
    if (visible) {
        if (from) from->endAppearanceTransition();
        if (to) to->endAppearanceTransition();
    }
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
    if (!controller || controller.get() == this) return;
    // Pushing this controller itself, or one already on the stack, does nothing.
    if (std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    auto from = topViewController();
    controller->setParent(shared_from_this());
    stack_.push_back(controller);
    // The new screen loads before the old one is told it disappears.
    controller->view();
    // Called before the swap, while the covered view is still in the hierarchy.
    if (from && from->isViewLoaded()) FocusNavigator::screenCovered(*from->view());
    replaceTop(from, controller, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    // With one screen or none the stack is left alone and nullptr is returned, so the root is
    // never popped.
    if (stack_.size() < 2) return nullptr;
    auto from = stack_.back();
    stack_.pop_back();
    replaceTop(from, stack_.back(), animated);
    // Called after replaceTop, once the uncovered screen's view is back in the hierarchy.
    FocusNavigator::screenShownAgain(*stack_.back()->view());
    from->setParent(nullptr);
    return from;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    std::vector<std::shared_ptr<ViewController>> popped;
    if (stack_.size() < 2) return popped;
    auto from = stack_.back();
    // Everything above the root, bottom first; the root stays on the stack.
    popped.assign(stack_.begin() + 1, stack_.end());
    stack_.resize(1);
    replaceTop(from, stack_.front(), animated);
    FocusNavigator::screenShownAgain(*stack_.front()->view());
    for (auto& c : popped) c->setParent(nullptr);
    return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
    auto from = topViewController();
    // Old parent links are cleared before new ones are set, so a controller in both lists ends up
    // with this as its parent again. When the top is unchanged no views are swapped. An empty list
    // makes the top null: the old view is removed and nothing is installed.
    for (auto& c : stack_) c->setParent(nullptr);
    stack_ = std::move(controllers);
    for (auto& c : stack_) c->setParent(shared_from_this());
    auto to = topViewController();
    if (from != to) replaceTop(from, to, animated);
}

} // namespace kit
