/*
 * Finds the tap a keyboard press should fire: the item's own tap gesture, or else those of its
 * input-taking descendants, gathered with their window rectangles and sorted in reading order so
 * that the first part whose tap fires wins.
 */
#include "kit/ui/KeyboardTap.h"

#include "kit/ui/ReadingOrder.h"
#include "kit/ui/TapGesture.h"
#include "kit/ui/View.h"

#include <algorithm>

namespace kit {
namespace {

bool hasTap(const View& view) {
    return std::ranges::any_of(view.gestureRecognizers(), [](const auto& r) { return dynamic_cast<TapGesture*>(r.get()); });
}

void collectParts(const View& view, std::vector<PlacedView>& parts) {
    // A child that takes no input is skipped with its whole subtree; a child with a tap is still
    // searched below, so nested parts are collected too.
    for (const auto& child : view.subviews()) {
        if (!takesInput(*child)) continue;
        if (hasTap(*child)) parts.push_back({child, child->convertRectTo(child->bounds(), nullptr)});
        collectParts(*child, parts);
    }
}

bool tapOn(View& view) {
    for (const auto& r : view.gestureRecognizers())
        if (auto* tap = dynamic_cast<TapGesture*>(r.get()); tap && tap->tapFromKeyboard()) return true;
    return false;
}

} // namespace

bool ownTapFromKeyboard(View& view) { return takesInput(view) && tapOn(view); }

bool tapFromKeyboard(View& item) {
    if (ownTapFromKeyboard(item)) return true;
    if (!takesInput(item)) return false;
    std::vector<PlacedView> parts;
    collectParts(item, parts);
    sortInReadingOrder(parts);
    // any_of stops at the first part whose tap fires, so at most one part acts.
    return std::ranges::any_of(parts, [](const PlacedView& part) { return tapOn(*part.view); });
}

} // namespace kit
