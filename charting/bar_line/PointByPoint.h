#pragma once
// A line handed to the ink a segment and a join at a time, for a line whose points lie apart on the
// device: its points in device pixels, a point that is not finite breaking it.
#include "charting/bar_line/ColumnCoverage.h"
#include "kit/base/Geometry.h"

#include <algorithm>
#include <cmath>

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

    void add(kit::Point p) {
        if (!kit::isFinite(p)) {
            count_ = 0;
            return;
        }
        if (count_ > 0 && p == last_) return;
        if (count_ > 0) ink_.addSegment(last_, p);
        if (count_ > 1) ink_.strokeJoin(beforeLast_, last_, p);
        beforeLast_ = last_;
        last_ = p;
        count_ = count_ < 2 ? count_ + 1 : 2;
    }

private:
    ColumnCoverage& ink_;
    kit::Point beforeLast_, last_;
    // Distinct points of the open piece so far (counted up to two).
    int count_ = 0;
};

} // namespace charting
