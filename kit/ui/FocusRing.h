#pragma once
// The ring that shows where the keyboard acts: a band drawn over the view (on top of its content,
// following its corners), edged on its inner side in the other colour so that it shows over
// content of several colours at once (a card of colour bands). The view's own border stays.
#include "kit/base/Color.h"

#include <memory>

namespace kit {

class View;

class FocusRing {
public:
    static constexpr double width = 3;
    static constexpr double edgeWidth = 2;
    // White over dark screens and deep colours, near-black over light ones: whichever stands out
    // more from what the ring covers.
    static Color lightColor() { return Color::whiteColor(); }
    static Color darkColor() { return Color::rgba(0.05, 0.05, 0.12); }

    FocusRing() = default;
    ~FocusRing() { clear(); }
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;

    // Moves the ring to `view` (none: takes it away).
    void show(const std::shared_ptr<View>& view);
    void clear();
    std::shared_ptr<View> view() const { return view_.lock(); }

private:
    std::weak_ptr<View> view_;
};

} // namespace kit
