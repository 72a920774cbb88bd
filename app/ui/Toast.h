#pragma once
// The one toast of the app: a rounded dark panel of white text on the key window, near its bottom
// (or at its top, below the top bar's buttons), gone after 1.5 seconds; one that explains a refusal
// stays 4 seconds, or until the user's next key or click (which then acts as well); a notice, until that
// key or click. Escape while a toast shows closes only the toast. The panel is 70 points tall, taller
// when the text needs more lines. A new toast replaces the one showing and starts its own time, but for
// a notice: what comes while it shows waits, and the toasts waiting show in order, each for its own time,
// one as the one before goes. A text too long for the window at the toast's size is set smaller, so that
// it is read whole.
#include "app/ui/Alerts.h"

#include <deque>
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
    // Takes the toast off the window; the first one waiting shows then.
    void dismiss();
    // The text's size: 18 points, smaller for a text too long to fit the window whole at that size (several
    // notices at once on a small phone), down to 11.
    void fitText(const kit::View& window, bool atTop);

    struct Waiting {
        std::string text;
        bool atTop;
        ToastLength length;
    };
    std::shared_ptr<kit::View> bg_;
    std::shared_ptr<kit::Label> lbl_;
    std::shared_ptr<kit::Timer> t_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    int shown_ = 0;  // counts the toasts shown, so that a wait for input ends only its own
    bool notice_ = false;  // the toast showing is a notice
    std::deque<Waiting> waiting_;
};

} // namespace app
