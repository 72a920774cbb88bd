#pragma once
// A cubic Bézier curve as the stroke flattens it: halved (de Casteljau) until each part's control
// points lie within the tolerance of its chord, each part then a straight segment.
#include "kit/base/Geometry.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace charting {

namespace detail {

// The squared distance from p to the segment from a to d.
inline double squaredDistance(kit::Point p, kit::Point a, kit::Point d) {
    const double dx = d.x - a.x, dy = d.y - a.y, px = p.x - a.x, py = p.y - a.y;
    const double length = dx * dx + dy * dy;
    const double t = length > 0 ? std::clamp((px * dx + py * dy) / length, 0.0, 1.0) : 0.0;
    const double ex = px - t * dx, ey = py - t * dy;
    return ex * ex + ey * ey;
}

} // namespace detail

// Calls `emit` with the start of each straight part of the curve from a to d (controls b and c), in
// order: a first, d not.
template <class Emit>
void flattenCubic(kit::Point a, kit::Point b, kit::Point c, kit::Point d, double tolerance, Emit&& emit) {
    struct Part {
        kit::Point a, b, c, d;
    };
    const auto half = [](kit::Point p, kit::Point q) { return kit::Point{(p.x + q.x) / 2, (p.y + q.y) / 2}; };
    // Deep enough for any curve on a surface: a part halved this often is far below the tolerance.
    std::array<Part, 40> parts;
    std::size_t count = 0;
    parts[count++] = {a, b, c, d};
    const double enough = tolerance * tolerance;
    while (count > 0) {
        const Part p = parts[--count];
        const bool flat = std::max(detail::squaredDistance(p.b, p.a, p.d), detail::squaredDistance(p.c, p.a, p.d)) < enough;
        if (flat || count + 2 > parts.size()) {
            emit(p.a);
            continue;
        }
        const kit::Point ab = half(p.a, p.b), bc = half(p.b, p.c), cd = half(p.c, p.d);
        const kit::Point abc = half(ab, bc), bcd = half(bc, cd), middle = half(abc, bcd);
        // The first half is taken next.
        parts[count++] = {middle, bcd, cd, p.d};
        parts[count++] = {p.a, ab, abc, middle};
    }
}

} // namespace charting
