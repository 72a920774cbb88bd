#pragma once
// The ends of a line's pieces as its points go by, for the caps drawn there: each piece's first and last
// point, and which way the line leaves them (towards its first and from its last point that lies
// elsewhere). A piece whose points all lie on one spot is a dot, which a round or square cap still draws.
#include "kit/base/Geometry.h"

#include <optional>

namespace charting {

class LineEnds {
public:
    struct End {
        kit::Point at;
        // From the line into the end, or none for a dot.
        std::optional<kit::Point> outward;
    };

    void add(kit::Point p) {
        if (!open_) {
            first_ = last_ = p;
            open_ = true;
            headed_ = false;
            return;
        }
        if (p == last_) return;
        if (!headed_) {
            heading_ = p;
            headed_ = true;
        }
        beforeLast_ = last_;
        last_ = p;
    }
    // Ends the open piece, handing its two ends (one for a dot) to `cap`.
    template <class Cap>
    void close(Cap&& cap) {
        if (!open_) return;
        open_ = false;
        if (!headed_) {
            cap(End{first_, std::nullopt});
            return;
        }
        cap(End{first_, kit::Point{first_.x - heading_.x, first_.y - heading_.y}});
        cap(End{last_, kit::Point{last_.x - beforeLast_.x, last_.y - beforeLast_.y}});
    }

private:
    kit::Point first_, heading_, last_, beforeLast_;
    bool open_ = false, headed_ = false;
};

} // namespace charting
