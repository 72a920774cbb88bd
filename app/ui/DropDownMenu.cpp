/*
 * A drop-down menu template that rebuilds its views each time it opens or closes. showDropDownMenu
 * first removes the current button, row stack and tap recognizer. Closed, it then adds one button
 * showing the selected title. Open, it adds a vertical stack with one button per title, plus a tap
 * recognizer on the parent and an Escape action, both of which close it. A row press reaches
 * buttonPressed, which toggles the state, reports the chosen index to the delegate, and rebuilds.
 * initialize must run first, since it creates the views that the first rebuild removes.
 */
#include "app/ui/DropDownMenu.h"

#include "app/ui/Haptic.h"
#include "app/ui/Ext.h"
#include "kit/base/Make.h"
#include "kit/ui/Button.h"
#include "kit/ui/FocusNavigator.h"
#include "kit/ui/StackView.h"
#include "kit/ui/TapGesture.h"
#include "kit/ui/View.h"

namespace app {

// The constructor only stores settings and creates no views. The parent and the centering view are
// reached through lock(), so the menu does not keep them alive.
template <class D>
BasicDropDownMenu<D>::BasicDropDownMenu(std::shared_ptr<kit::View> parentView, std::optional<DropDownMenuStickTo> stickTo,
                                        std::shared_ptr<kit::View> yCenterTo, std::vector<std::string> elementsTitles,
                                        int selectedElement, kit::Color backgroundColor, kit::Color textColor,
                                        bool withRoundedCorners, bool rounded, double paddingTop, double paddingRight,
                                        double menuWidth, double menuHeight, double fontSize, double cornerRadius)
    : parentView_(parentView), stickTo_(stickTo), yCenterTo_(yCenterTo), paddingTop_(paddingTop),
      paddingRight_(paddingRight), menuWidth_(menuWidth), menuHeight_(menuHeight), fontSize_(fontSize),
      backgroundColor_(backgroundColor), textColor_(textColor), withRoundedCorners_(withRoundedCorners),
      cornerRadius_(cornerRadius), rounded_(rounded), elementsTitles_(std::move(elementsTitles)),
      selectedElement_(selectedElement) {}

template <class D>
void BasicDropDownMenu<D>::initialize() {
    // These placeholder views exist so the first showDropDownMenu has objects to remove and to
    // pass the focus ring from.
    menuButton_ = kit::make<kit::Button>();
    buttonsStack_ = kit::make<kit::StackView>();
    closeTGR_ = kit::make<kit::TapGesture>();
    isOpen_ = false;
    showDropDownMenu();
}

template <class D>
void BasicDropDownMenu<D>::round(kit::View& view) {
    if (!withRoundedCorners_) return;
    // `rounded_` makes a capsule: a row height of 40 gives radius 20. The open stack uses the same
    // radius, although it is taller.
    view.layer()->setCornerRadius(rounded_ ? menuHeight_ / 2 : cornerRadius_);
}

namespace {
// This is alpha compositing, with the result made opaque. For example, red at alpha 0.5 over white
// gives (1, 0.5, 0.5, 1). The alpha of `under` is ignored.
kit::Color over(const kit::Color& top, const kit::Color& under) {
    const double a = top.alpha();
    return kit::Color::rgba(top.red() * a + under.red() * (1 - a), top.green() * a + under.green() * (1 - a),
                            top.blue() * a + under.blue() * (1 - a), 1);
}
} // namespace

template <class D>
kit::Color BasicDropDownMenu<D>::openRowColor() const {
    // The row colour as it looks over the screen, made opaque: an open menu lies over other
    // controls, and their text must not show through its rows.
    auto parent = parentView_.lock();
    const auto screen = parent ? parent->backgroundColor() : std::nullopt;
    // The parent's background is first flattened over black (black when it has none), then the row
    // colour is laid over that.
    return over(backgroundColor_, over(screen.value_or(kit::Color::blackColor()), kit::Color::blackColor()));
}

template <class D>
std::shared_ptr<kit::Button> BasicDropDownMenu<D>::makeRow(int index) {
    auto button = kit::make<kit::Button>();
    // `index` must lie within elementsTitles_. The callers pass either a loop index or the clamped
    // selection.
    button->setTitle(elementsTitles_[static_cast<std::size_t>(index)], kit::ControlState::normal);
    // The tag carries the row's index back to buttonPressed.
    button->setTag(index);
    button->titleLabel()->setFont(kit::Font::system(fontSize_));
    button->setTitleColor(textColor_, kit::ControlState::normal);
    button->setBackgroundColor(backgroundColor_);
    // Captured weakly, so a row's handler does not keep the menu alive.
    std::weak_ptr<BasicDropDownMenu> weak = this->weak_from_this();
    button->addTarget(this, "buttonPressed:", kit::ControlEvent::touchDown, [weak](kit::Control& sender) {
        if (auto self = weak.lock()) self->buttonPressed(static_cast<kit::Button&>(sender));
    });
    return button;
}

template <class D>
void BasicDropDownMenu<D>::showDropDownMenu() {
    auto parent = parentView_.lock();
    // The old views are kept so the focus ring can be passed from them once the new button exists.
    const auto oldButton = menuButton_;
    const auto oldStack = buttonsStack_;
    menuButton_->removeFromSuperview();
    buttonsStack_->removeFromSuperview();
    // The old recognizer is removed on every rebuild; a new one is added only while open.
    if (parent) parent->removeGestureRecognizer(closeTGR_.get());
    // With no parent or no titles, the old views are gone and nothing new is shown.
    if (!parent || elementsTitles_.empty()) return;
    auto yCenter = yCenterTo_.lock();
    const int count = static_cast<int>(elementsTitles_.size());

    if (isOpen_) {
        std::weak_ptr<BasicDropDownMenu> weak = this->weak_from_this();
        // A fresh recognizer is made for each opening. A tap anywhere on the parent then goes to
        // tapCloseMenu.
        closeTGR_ = kit::make<kit::TapGesture>([weak](kit::GestureRecognizer&) {
            if (auto self = weak.lock()) self->tapCloseMenu();
        });
        closeTGR_->setNumberOfTapsRequired(1);
        parent->addGestureRecognizer(closeTGR_);

        buttonsStack_ = kit::make<kit::StackView>();
        buttonsStack_->setAxis(kit::layout::Axis::vertical);
        buttonsStack_->setDistribution(kit::StackDistribution::fillEqually);
        buttonsStack_->setClipsToBounds(true);
        buttonsStack_->setEscapeAction([weak] {
            if (auto self = weak.lock()) self->tapCloseMenu();
        });
        for (int i = 0; i < count; ++i) {
            auto row = makeRow(i);
            // Each row gets the opaque colour so controls under the open menu do not show through.
            row->setBackgroundColor(openRowColor());
            buttonsStack_->addArrangedSubview(row);
        }
        parent->addSubview(buttonsStack_);
        // The stack is one row height per title: 4 titles of 40 give 160.
        double height = menuHeight_ * count;
        // Stuck to the top, it sits paddingTop_ below the safe area and is centered horizontally.
        // With no stickTo_, no constraints are set.
        if (stickTo_ == DropDownMenuStickTo::top) {
            anchorWithCenter(*buttonsStack_, parent->safeAreaLayoutGuide().topAnchor(), std::nullopt, std::nullopt,
                             std::nullopt, parent->centerXAnchor(), std::nullopt, paddingTop_, 0, 0, 0, menuWidth_, height);
        } else if (stickTo_ == DropDownMenuStickTo::left) {
            // The first row sits where the collapsed button was.
            anchorWithCenter(*buttonsStack_, yCenter ? OptionalAnchor(yCenter->centerYAnchor()) : std::nullopt,
                             std::nullopt, std::nullopt, parent->rightAnchor(), std::nullopt, std::nullopt,
                             -menuHeight_ / 2, 0, 0, paddingRight_, menuWidth_, height);
        }
        round(*buttonsStack_);
        // The open path returns here, so the focus ring is passed only when the menu closes.
        return;
    }

    // An out-of-range selection shows the first title: -1 or count both give 0.
    int index = (selectedElement_ < 0 || selectedElement_ >= count) ? 0 : selectedElement_;
    menuButton_ = makeRow(index);
    // The closed text colour applies only to the collapsed button; open rows use textColor_.
    if (closedTextColor_) menuButton_->setTitleColor(*closedTextColor_, kit::ControlState::normal);
    parent->addSubview(menuButton_);
    if (stickTo_ == DropDownMenuStickTo::top) {
        anchorWithCenter(*menuButton_, parent->safeAreaLayoutGuide().topAnchor(), std::nullopt, std::nullopt, std::nullopt,
                         parent->centerXAnchor(), std::nullopt, paddingTop_, 0, 0, 0, menuWidth_, menuHeight_);
    } else if (stickTo_ == DropDownMenuStickTo::left) {
        anchorWithCenter(*menuButton_, std::nullopt, std::nullopt, std::nullopt, parent->rightAnchor(), std::nullopt,
                         yCenter ? OptionalAnchor(yCenter->centerYAnchor()) : std::nullopt, 0, 0, 0, paddingRight_,
                         menuWidth_, menuHeight_);
    }
    round(*menuButton_);
    // The keyboard's ring, on the menu as it closes, goes to its new button.
    parent->layoutIfNeeded();
    // Both old views are tried because either one may have held the ring before this rebuild.
    kit::FocusNavigator::passRing(*oldStack, menuButton_);
    kit::FocusNavigator::passRing(*oldButton, menuButton_);
}

template <class D>
void BasicDropDownMenu<D>::setClosedTextColor(const kit::Color& color) {
    closedTextColor_ = color;
    // The colour applies at once to the current collapsed button and to every later one.
    if (menuButton_) menuButton_->setTitleColor(color, kit::ControlState::normal);
}

template <class D>
void BasicDropDownMenu<D>::buttonPressed(kit::Button& sender) {
    lightImpact();
    // Keep the menu alive through the rebuild: the pressed button is about to be removed.
    auto self = this->shared_from_this();
    if (isOpen_) {
        int tag = sender.tag();
        // The delegate hears the tag before selectedElement_ changes. A delegate that is gone is
        // skipped.
        if (auto d = delegate.lock()) d->didSelectElement(tag);
        selectedElement_ = tag;
        isOpen_ = false;
    } else {
        // A press on the collapsed button only opens the menu and reports nothing.
        isOpen_ = true;
    }
    showDropDownMenu();
}

template <class D>
void BasicDropDownMenu<D>::tapCloseMenu() {
    auto self = this->shared_from_this();
    // The state is toggled, not set. It is reached only from the tap recognizer and the stack's
    // Escape action, which exist only while open, so it closes without changing the selection.
    isOpen_ = !isOpen_;
    showDropDownMenu();
}

// Explicit instantiations for both delegate types, since the member definitions live in this file.
template class BasicDropDownMenu<DropDownMenuDelegate>;
template class BasicDropDownMenu<DropDownMenuDelegate2>;

} // namespace app
