#pragma once
// Where a segment lies within a box, and the grid the stroke puts points on.
#include "kit/base/Geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace charting::raster {

inline kit::Point pointAlong(kit::Point a, kit::Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// The length of the segment from a to b, whose ends may lie far beyond any surface.
inline double lengthBetween(kit::Point a, kit::Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::max(std::abs(dx), std::abs(dy)) < 0x1p500 ? std::sqrt(dx * dx + dy * dy) : std::hypot(dx, dy);
}

inline bool isInside(const kit::Rect& box, kit::Point p) {
    return p.x >= box.minX() && p.x <= box.maxX() && p.y >= box.minY() && p.y <= box.maxY();
}

// The part of the segment from a to b within `box`: the parameters along it where it enters and leaves;
// none when it misses the box. A point far beyond any surface is taken as one along the same line much
// nearer, so that the numbers of the part inside stay exact whatever the far point's.
inline std::optional<std::pair<double, double>> partWithin(const kit::Rect& box, kit::Point a, kit::Point b) {
    constexpr double far = 0x1p40;
    const double span = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    const double nearer = span > far ? far / span : 1.0;
    const double dx = (b.x - a.x) * nearer, dy = (b.y - a.y) * nearer;
    double t0 = 0, t1 = 1;
    // Keeps the part where p t <= q.
    const auto keep = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        return t0 <= t1;
    };
    if (keep(-dx, a.x - box.minX()) && keep(dx, box.maxX() - a.x) && keep(-dy, a.y - box.minY()) && keep(dy, box.maxY() - a.y))
        return std::pair{t0 * nearer, t1 * nearer};
    return std::nullopt;
}

// The stroke puts the points of a path on a grid of 1/256 device pixel, halves to even: where a join
// turns and where a dash ends are found there, as the stroke finds them.
inline double onGrid(double v) {
    constexpr double grid = 256, most = 0x1p50;
    // Rounded by the double's own rounding, halves to even, without a library call.
    constexpr double rounding = 0x1.8p52;
    return (std::clamp(v * grid, -most, most) + rounding - rounding) / grid;
}
inline kit::Point onGrid(kit::Point p) {
    if (!kit::isFinite(p)) return p;
    return {onGrid(p.x), onGrid(p.y)};
}

} // namespace charting::raster
