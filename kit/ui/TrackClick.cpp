/*
 * Measures how far a press has wandered, in a straight line, from where begin stored it; past
 * slop, it is no longer a click.
 */
#include "kit/ui/TrackClick.h"

#include <cmath>

namespace kit {

bool TrackClick::follow(Point at) {
    if (start_ && std::hypot(at.x - start_->x, at.y - start_->y) > slop) start_.reset();
    return start_.has_value();
}

std::optional<Point> TrackClick::end(Point at) {
    const bool click = follow(at);
    start_.reset();
    return click ? std::optional<Point>(at) : std::nullopt;
}

} // namespace kit
