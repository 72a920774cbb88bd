#pragma once
// A line handed to the ink a segment and a join at a time, for a line whose points lie apart on the
// device: its points in device pixels, a point that is not finite breaking it.
#include "charting/bar_line/ColumnCoverage.h"
#include "kit/base/Geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace charting {

class PointByPoint {
public:
    explicit PointByPoint(ColumnCoverage& ink) : ink_(ink) {}

    // The rasteriser strokes points rounded to 1/256 of a device pixel: where a join is mitred or
    // bevelled, and where a dash ends, is found there, as the stroke finds it.
    static kit::Point onGrid(kit::Point p) {
        constexpr double grid = 256, most = 0x1p50;
        if (!kit::isFinite(p)) return p;
        return {std::round(std::clamp(p.x * grid, -most, most)) / grid, std::round(std::clamp(p.y * grid, -most, most)) / grid};
    }

    // A `smooth` point lies on a curve, flattened: the stroke turns round it, whatever its joins.
    void add(kit::Point p, bool smooth = false) {
        if (!kit::isFinite(p)) {
            count_ = 0;
            return;
        }
        if (count_ > 0 && p == last_) return;
        if (count_ > 0) ink_.addSegment(last_, p);
        if (count_ > 1) {
            if (lastSmooth_) ink_.roundJoin(beforeLast_, last_, p);
            else if (lastTurn_) {
                const auto [in, out] = *lastTurn_;
                ink_.strokeJoin({last_.x - in.x, last_.y - in.y}, last_, {last_.x + out.x, last_.y + out.y});
            }
            else ink_.strokeJoin(beforeLast_, last_, p);
        }
        beforeLast_ = last_;
        last_ = p;
        lastSmooth_ = smooth;
        lastTurn_.reset();
        count_ = count_ < 2 ? count_ + 1 : 2;
    }

    // The line comes into the last point along `in` and leaves it along `out`: where two curves meet, the
    // stroke joins them as their ends run, not as their flattened parts do.
    void turnLast(kit::Point in, kit::Point out) {
        if (count_ > 0) lastTurn_.emplace(in, out);
    }

private:
    ColumnCoverage& ink_;
    kit::Point beforeLast_, last_;
    bool lastSmooth_ = false;
    // The directions the line comes into the last point and leaves it, where they are not its segments'.
    std::optional<std::pair<kit::Point, kit::Point>> lastTurn_;
    // Distinct points of the open piece so far (counted up to two).
    int count_ = 0;
};

} // namespace charting
