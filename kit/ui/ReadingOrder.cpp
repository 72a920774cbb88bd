/*
 * Decides which views the keyboard can reach, then orders them like lines of text. The list is
 * sorted by top edge, cut into rows, and each row is sorted by left edge; stable sorts keep the
 * incoming order for ties.
 */
#include "kit/ui/ReadingOrder.h"

#include "kit/ui/View.h"

#include <algorithm>

namespace kit {

bool takesInput(const View& view) { return !view.isHidden() && view.alpha() > 0 && view.isUserInteractionEnabled(); }

bool showsAndTakesInput(const View& view) {
    if (!view.window()) return false;
    for (const View* v = &view; v; v = v->superview().get())
        if (!takesInput(*v)) return false;
    return true;
}

void sortInReadingOrder(std::vector<PlacedView>& views) {
    std::stable_sort(views.begin(), views.end(), [](const PlacedView& a, const PlacedView& b) { return a.frame.minY() < b.frame.minY(); });
    for (auto row = views.begin(); row != views.end();) {
        const double rowMiddle = row->frame.midY();
        auto end = std::find_if(row, views.end(), [rowMiddle](const PlacedView& v) { return v.frame.minY() >= rowMiddle; });
        // A first view with no height gives end == row; stepping on keeps every row non-empty, so
        // the loop always advances.
        if (end == row) ++end;
        std::stable_sort(row, end, [](const PlacedView& a, const PlacedView& b) { return a.frame.minX() < b.frame.minX(); });
        row = end;
    }
}

} // namespace kit
