#pragma once
// The one toast of the app: a rounded dark panel of white text on the key window, near its bottom
// (or at its top, below the top bar's buttons), gone after 1.5 seconds; one that explains a refusal
// stays 4 seconds, or until the user's next key or click (which then acts as well). Escape while a
// toast shows closes only the toast. The panel is 70 points tall, taller when the text needs more
// lines. A new toast replaces the one showing and starts its own time.
#include "app/ui/Alerts.h"

#include <memory>
#include <string>

namespace kit {
class Label;
class Timer;
class View;
} // namespace kit

namespace app {

class Toast {
public:
    static Toast& shared();
    // Makes Alerts::showToast draw through this toast.
    static void install();

    static constexpr double glanceSeconds = 1.5;
    static constexpr double readSeconds = 4;

    void show(const std::string& text, bool atTop, ToastLength length = ToastLength::glance);

    const std::shared_ptr<kit::View>& bg() const { return bg_; }
    const std::shared_ptr<kit::Label>& lbl() const { return lbl_; }
    bool isShowing() const;

private:
    Toast();
    std::shared_ptr<kit::View> bg_;
    std::shared_ptr<kit::Label> lbl_;
    std::shared_ptr<kit::Timer> t_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    int shown_ = 0;  // counts the toasts shown, so that a wait for input ends only its own
};

} // namespace app
