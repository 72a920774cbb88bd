#include "app/ui/Toast.h"

#include "app/ui/Alerts.h"
#include "app/ui/Ext.h"
#include "app/ui/LayoutConstants.h"
#include "colour/ThemeColors.h"
#include "kit/base/Make.h"
#include "kit/runtime/Timer.h"
#include "kit/ui/Application.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <utility>

namespace app {

Toast& Toast::shared() {
    static Toast* toast = new Toast();  // kept for the whole run, never torn down with statics
    return *toast;
}

void Toast::install() {
    Alerts::shared().setPresenter(
        [](const std::string& text, bool atTop, ToastLength length) { shared().show(text, atTop, length); });
}

Toast::Toast() {
    bg_ = kit::make<kit::View>();
    bg_->layer()->setCornerRadius(5);
    bg_->setBackgroundColor(colour::panelBackgroundColor());
    lbl_ = kit::make<kit::Label>();
    lbl_->setTextColor(kit::Color::whiteColor());
    lbl_->setNumberOfLines(0);
    lbl_->setLineBreakMode(kit::LineBreakMode::wordWrap);
    lbl_->setTextAlignment(kit::TextAlignment::center);
}

bool Toast::isShowing() const { return bg_->superview() != nullptr; }

void Toast::show(const std::string& text, bool atTop, ToastLength length) {
    if (notice_ && isShowing()) {
        const auto same = [&](const Waiting& w) { return w.text == text; };
        if (text != lbl_->text() && std::none_of(waiting_.begin(), waiting_.end(), same))
            waiting_.push_back({text, atTop, length});
        return;
    }
    // Waiting with nothing showing, they waited behind a notice taken away otherwise (its window closed): gone too.
    if (!isShowing()) waiting_.clear();
    notice_ = length == ToastLength::notice;
    ++shown_;
    if (t_) t_->invalidate();
    t_.reset();
    lbl_->removeFromSuperview();
    bg_->removeFromSuperview();
    lbl_->setText(text);

    auto window = kit::Application::shared().keyWindow();
    if (!window) return;
    fitText(*window, atTop);

    window->addSubview(bg_);
    if (atTop) {
        // Below the top bar's buttons (the back button's row under the safe area), so that the
        // screen can still be left while the toast shows.
        anchorWithCenter(*bg_, window->safeAreaLayoutGuide().topAnchor(), window->leftAnchor(), std::nullopt,
                         window->rightAnchor(), window->centerXAnchor(), std::nullopt, topBarBottom + smallGap, 15, 0,
                         15);
    } else {
        anchor(*bg_, std::nullopt, window->leftAnchor(), window->bottomAnchor(), window->rightAnchor(), 0, sidePadding,
               -sidePadding, sidePadding);
        bg_->centerXAnchor().equalTo(window->centerXAnchor())->setActive(true);
    }
    bg_->addSubview(lbl_);
    anchorWithCenter(*lbl_, std::nullopt, bg_->leftAnchor(), std::nullopt, bg_->rightAnchor(), std::nullopt,
                     bg_->centerYAnchor(), 0, 4, 0, 4);
    // 70 points tall, or taller when the text needs more lines (a long file name): the panel grows,
    // the text never runs out of it.
    bg_->heightAnchor().equalToConstant(70)->withPriority(kit::layout::priority::low)->setActive(true);
    bg_->heightAnchor().greaterThanOrEqualToConstant(70)->setActive(true);
    lbl_->topAnchor().greaterThanOrEqualTo(bg_->topAnchor(), 8)->setActive(true);

    // The timer holds the toast weakly, as a toast that is gone has nothing left to remove.
    std::weak_ptr<int> alive = alive_;
    const bool read = length != ToastLength::glance;
    if (!notice_) {
        t_ = kit::Timer::scheduled(read ? readSeconds : glanceSeconds, false, [alive](kit::Timer& timer) {
            timer.invalidate();
            if (alive.lock()) shared().dismiss();
        });
    }
    // Every toast waits on screen as a message; one to be read has been seen once the user goes on
    // (a key, a click). Only this toast: a later one is left alone.
    kit::Application::shared().showWaitingMessage({
        .shows = [alive, shown = shown_] { return alive.lock() && shared().shown_ == shown && shared().isShowing(); },
        .close = [] { shared().dismiss(); },
        .endsAtAnyInput = read,
    });
}

void Toast::fitText(const kit::View& window, bool atTop) {
    // Between the panel's edge and the label (4 at each side), above and below it (8 at least).
    constexpr double insideWidth = 8, insideHeight = 16;
    constexpr double largest = 18, smallest = 11;
    const auto bounds = window.bounds();
    const auto insets = window.safeAreaInsets();
    const double width = bounds.width() - (atTop ? 30 : 2 * sidePadding) - insideWidth;
    const double top = insets.top + (atTop ? topBarBottom + smallGap : smallGap);
    const double room = bounds.height() - top - sidePadding - insideHeight;
    double size = largest;
    lbl_->setFont(kit::Font::system(size, kit::FontWeight::regular));
    while (size > smallest && lbl_->sizeThatFits({width, 1e6}).height > room)
        lbl_->setFont(kit::Font::system(--size, kit::FontWeight::regular));
}

void Toast::dismiss() {
    if (t_) t_->invalidate();
    t_.reset();
    bg_->removeFromSuperview();
    notice_ = false;
    if (waiting_.empty()) return;
    auto rest = std::exchange(waiting_, {});
    auto next = std::move(rest.front());
    rest.pop_front();
    show(next.text, next.atTop, next.length);
    waiting_ = std::move(rest);
}

} // namespace app
