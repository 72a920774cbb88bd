#pragma once
// A cubic Bézier curve as the stroke flattens it: its points on the stroke's grid (1/256 device pixel),
// halved in those whole units (de Casteljau, each half point rounded down as a shift rounds it) until the
// control points of each part lie within the tolerance of its chord; each part is then a straight segment.
// Flattened so, a line's corners and dashes fall where the stroke puts them, however long the line.
//
// Work is bounded by what can be seen: a part that lies wholly outside `reach` (its control points do) is
// taken as its chord at once, as is a curve with a point that is not finite.
#include "kit/base/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace charting::raster {

namespace detail {

struct GridPoint {
    std::int64_t x, y;
    friend bool operator==(GridPoint, GridPoint) = default;
};

inline GridPoint toGrid(kit::Point p) {
    constexpr double most = 0x1p58;
    return {static_cast<std::int64_t>(std::nearbyint(std::clamp(p.x * 256, -most, most))),
            static_cast<std::int64_t>(std::nearbyint(std::clamp(p.y * 256, -most, most)))};
}
inline kit::Point fromGrid(GridPoint p) { return {double(p.x) / 256, double(p.y) / 256}; }
inline GridPoint halfway(GridPoint a, GridPoint b) { return {a.x + ((b.x - a.x) >> 1), a.y + ((b.y - a.y) >> 1)}; }

// The larger squared distance of the controls b and c from the chord a-d (from a, where a and d meet).
inline double flatness(GridPoint a, GridPoint b, GridPoint c, GridPoint d) {
    double bx = double(b.x - a.x) / 256, by = double(b.y - a.y) / 256;
    double cx = double(c.x - a.x) / 256, cy = double(c.y - a.y) / 256;
    if (!(a == d)) {
        const double dx = double(d.x - a.x) / 256, dy = double(d.y - a.y) / 256, v = dx * dx + dy * dy;
        const auto offChord = [&](double& px, double& py) {
            const double u = px * dx + py * dy;
            if (u <= 0) return;
            if (u >= v) {
                px -= dx;
                py -= dy;
            } else {
                px -= u / v * dx;
                py -= u / v * dy;
            }
        };
        offChord(bx, by);
        offChord(cx, cy);
    }
    return std::max(bx * bx + by * by, cx * cx + cy * cy);
}

} // namespace detail

// Calls `emit(point)` with the end of each straight part of the curve from a to d (controls b and c) but
// the last, in order, and returns whether the curve was flattened: false when it is no curve (its controls
// lie on its ends) or has a point that is not finite, and is the segment a-d. `examined`, when given,
// counts the parts looked at: the work done.
template <class Emit>
bool flattenCubic(kit::Point a, kit::Point b, kit::Point c, kit::Point d, double tolerance, const kit::Rect& reach, Emit&& emit,
                  std::size_t* examined = nullptr) {
    using detail::GridPoint;
    if (!kit::isFinite(a) || !kit::isFinite(b) || !kit::isFinite(c) || !kit::isFinite(d)) return false;
    struct Part {
        GridPoint a, b, c, d;
    };
    Part whole{detail::toGrid(a), detail::toGrid(b), detail::toGrid(c), detail::toGrid(d)};
    if (whole.a == whole.b && whole.c == whole.d) return false;
    const double enough = tolerance * tolerance;
    const auto outside = [&](const Part& p) {
        const auto [left, right] = std::minmax({p.a.x, p.b.x, p.c.x, p.d.x});
        const auto [top, bottom] = std::minmax({p.a.y, p.b.y, p.c.y, p.d.y});
        return double(right) / 256 < reach.minX() || double(left) / 256 > reach.maxX() || double(bottom) / 256 < reach.minY() ||
               double(top) / 256 > reach.maxY();
    };
    // Halving whole units ends within 64 levels: a part then has no length left.
    std::array<Part, 130> parts;
    std::size_t count = 0;
    parts[count++] = whole;
    GridPoint last = whole.a;
    while (count > 0) {
        Part p = parts[--count];
        if (examined) ++*examined;
        if (count + 2 <= parts.size() && !outside(p) && detail::flatness(p.a, p.b, p.c, p.d) >= enough) {
            const GridPoint ab = detail::halfway(p.a, p.b), bc = detail::halfway(p.b, p.c), cd = detail::halfway(p.c, p.d);
            const GridPoint abbc = detail::halfway(ab, bc), bccd = detail::halfway(bc, cd), middle = detail::halfway(abbc, bccd);
            // The first half is taken next.
            parts[count++] = {middle, bccd, cd, p.d};
            parts[count++] = {p.a, ab, abbc, middle};
            continue;
        }
        // A flat part: a segment to where the next begins.
        if (count > 0 && !(p.d == last)) {
            emit(detail::fromGrid(p.d));
            last = p.d;
        }
    }
    return true;
}

} // namespace charting::raster
