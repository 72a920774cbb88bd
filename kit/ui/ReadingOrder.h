#pragma once
// The order in which a reader meets views on the screen: rows from the top, each from the left.
#include "kit/base/Geometry.h"

#include <memory>
#include <vector>

namespace kit {

class View;

struct PlacedView {
    std::shared_ptr<View> view;
    Rect frame;  // in window coordinates
};

// Whether a view is shown and takes input: the keyboard passes over any other.
bool takesInput(const View& view);
// The same for the view and every view it lies in, up to its window: a key acts on nothing else.
bool showsAndTakesInput(const View& view);

// A view joins a row while its top lies above the middle of the row's first view.
void sortInReadingOrder(std::vector<PlacedView>& views);

} // namespace kit
