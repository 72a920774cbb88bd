/*
 * Instances nest through the pointer below. tellNotice adds to the innermost live one, or else
 * toasts at once. Each destructor pops itself and posts its texts, joined by newlines, as one
 * notice.
 */
#include "app/storage/LaunchNotices.h"

#include "app/ui/Alerts.h"
#include "kit/runtime/DispatchQueue.h"

namespace app {
namespace {

LaunchNotices* holding = nullptr;

} // namespace

LaunchNotices::LaunchNotices() : outer_(holding) { holding = this; }

LaunchNotices::~LaunchNotices() {
    holding = outer_;
    if (texts_.empty()) return;
    std::string all;
    for (const auto& text : texts_) all += (all.empty() ? "" : "\n") + text;
    // This goes through tellNotice again, so a holder that is live when it runs gathers it.
    kit::DispatchQueue::main().async([all] { tellNotice(all); });
}

void tellNotice(const std::string& text) {
    if (!holding) {
        Alerts::shared().showToast(text, false, ToastLength::notice);
        return;
    }
    holding->texts_.push_back(text);
}

} // namespace app
