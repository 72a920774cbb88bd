#pragma once
// A click on a slider's track away from its knob: a press let go where it went down, which moves the
// knob there, as sliders do on a desktop. A press that wanders further is no click and moves nothing:
// a drag still starts on the knob.
#include "kit/base/Geometry.h"

#include <optional>

namespace kit {

class TrackClick {
public:
    // How far a press may wander and still be a click, in points.
    static constexpr double slop = 4;

    void begin(Point at) { start_ = at; }
    void forget() { start_.reset(); }
    bool isPending() const { return start_.has_value(); }
    // False once the press has wandered too far to be a click; it is forgotten then.
    bool follow(Point at);
    // Where the click was let go, if the press was one; the press is forgotten either way.
    std::optional<Point> end(Point at);

private:
    std::optional<Point> start_;
};

} // namespace kit
