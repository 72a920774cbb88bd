#pragma once
// A convex piece of a stroke (a segment's band, a join, a cap, a dot) as the coverage takes it: at any x
// within its reach, the heights it holds lie below each of its top edges, above each of its bottom edges
// and, for a round piece, within its circle (y grows downwards). A convex outline's top side is the lowest
// of its top edges' lines and its bottom side the highest of its bottom edges' lines, so a piece needs no
// order of its edges.
#include "kit/base/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

namespace charting::raster {

struct ConvexPiece {
    static constexpr int kMostEdges = 4;
    static constexpr double kNone = std::numeric_limits<double>::infinity();

    // An edge's line, through (x, y) with its slope: held from a point on it, so that a steep edge is
    // exact near its own x.
    // Left as they are when made: a piece's unused edges are never read.
    struct Edge {
        double x, y, slope;
        double at(double u) const { return y + slope * (u - x); }
    };
    // Beyond any height: an edge there bounds nothing.
    static constexpr double kFar = 1e30;

    // The x it reaches and its bounding heights, in device pixels.
    double left = kNone, right = -kNone, top = kNone, bottom = -kNone;
    // The first topCount and bottomCount hold edges; the rest are left as they are, unread.
    std::array<Edge, kMostEdges> tops, bottoms;
    int topCount = 0, bottomCount = 0;
    // Within `radius` of `centre`, when round.
    bool round = false;
    kit::Point centre{};
    double radius = 0;

    bool isEmpty() const { return !(left <= right) || !(top <= bottom); }

    // The heights it holds at x, top then bottom: the top below the bottom where it holds none.
    std::pair<double, double> at(double x) const {
        double high = -kNone, low = kNone;
        for (int i = 0; i < topCount; ++i) high = std::max(high, tops[i].at(x));
        for (int i = 0; i < bottomCount; ++i) low = std::min(low, bottoms[i].at(x));
        if (round) {
            const double dx = x - centre.x, across = radius * radius - dx * dx;
            if (!(across >= 0)) return {kNone, -kNone};
            const double dy = std::sqrt(across);
            high = std::max(high, centre.y - dy);
            low = std::min(low, centre.y + dy);
        }
        return {high, low};
    }

    // The outline through `corners`: a convex polygon, either way round, of up to 2 kMostEdges corners
    // (up to kMostEdges of its edges on each side).
    static ConvexPiece polygon(std::span<const kit::Point> corners) {
        ConvexPiece piece;
        double area = 0;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const kit::Point p = corners[i], q = corners[(i + 1) % corners.size()];
            area += p.x * q.y - q.x * p.y;
            piece.takeIn(p);
        }
        if (!(area != 0) || !std::isfinite(area)) {
            piece.left = kNone;
            return piece;
        }
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const kit::Point p = corners[i], q = corners[(i + 1) % corners.size()];
            // Upright edges bound it in x only. Going round with a positive area (clockwise on a screen,
            // whose y grows downwards), an edge towards larger x has the inside below it.
            if (p.x != q.x) piece.addEdge(p, (q.y - p.y) / (q.x - p.x), (q.x > p.x) == (area > 0));
        }
        return piece;
    }

    // The disc of `radius` round `centre`.
    static ConvexPiece disc(kit::Point centre, double radius) {
        ConvexPiece piece;
        piece.round = true;
        piece.centre = centre;
        piece.radius = radius;
        piece.left = centre.x - radius;
        piece.right = centre.x + radius;
        piece.top = centre.y - radius;
        piece.bottom = centre.y + radius;
        return piece;
    }

    // Keeps only the points p with (p - at) . u >= 0 (a round cap's half disc, a round join's side).
    void cutBy(kit::Point at, kit::Point u) {
        if (u.y != 0) {
            // (x - at.x) u.x + (y - at.y) u.y >= 0: y at least the line's for u.y > 0, at most below.
            addEdge(at, -u.x / u.y, u.y > 0);
        } else if (u.x > 0) {
            left = std::max(left, at.x);
        } else if (u.x < 0) {
            right = std::min(right, at.x);
        }
    }

    // Widens its bounds to take in p.
    void takeIn(kit::Point p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Bounds it by the line through p with the slope: below the line (at larger y) where `insideBelow`,
    // else above it.
    void addEdge(kit::Point p, double slope, bool insideBelow) {
        if (insideBelow && topCount < kMostEdges) tops[topCount++] = {p.x, p.y, slope};
        else if (!insideBelow && bottomCount < kMostEdges) bottoms[bottomCount++] = {p.x, p.y, slope};
    }
};

} // namespace charting::raster
