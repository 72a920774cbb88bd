#pragma once
// The toast entry point. The overlay itself is drawn by a presenter that the view layer installs;
// the last text shown is kept so that callers' feedback can be checked.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace app {

// How long a toast stays. A confirmation is glanced at: 1.5 s. A message that explains why something
// was refused has to be read, by a user who may be looking at the keyboard: about 4 s, or until the
// user's next key or click. A notice tells what the user must do about their files or settings, often at
// length: it stays until the user's next key or click, and no toast replaces it before then (one that
// comes meanwhile, such as a sync's result, shows after it).
enum class ToastLength { glance, read, notice };

class Alerts {
public:
    static Alerts& shared();

    // Bottom of the key window by default, or its top.
    void showToast(const std::string& text, bool atTop = false, ToastLength length = ToastLength::glance);

    using Presenter = std::function<void(const std::string& text, bool atTop, ToastLength length)>;
    void setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

    const std::optional<std::string>& lastToastText() const { return lastText_; }
    bool lastToastAtTop() const { return lastAtTop_; }
    ToastLength lastToastLength() const { return lastLength_; }
    std::size_t toastCount() const { return count_; }
    void resetRecord();

private:
    Presenter presenter_;
    std::optional<std::string> lastText_;
    bool lastAtTop_ = false;
    ToastLength lastLength_ = ToastLength::glance;
    std::size_t count_ = 0;
};

} // namespace app
