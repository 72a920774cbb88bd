/*
 * Plain value types for plane geometry: points, sizes, edge insets and rectangles, each compared
 * field by field. A Rect stores an origin and a signed size, so a negative width or height is
 * allowed, and the min/max accessors put its edges back in order. Hit tests, clipping and layout
 * combine these values through the Rect methods.
 */
#pragma once
// Plane geometry in points (doubles), y pointing down.
#include <algorithm>
#include <cmath>

namespace kit {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A point that a value which is not finite (a gap in the data) made: it has no place to be drawn.
inline bool isFinite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s) : origin(o), size(s) {}
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    // The edges are ordered whatever the sign of the size: origin.x 10 with width -4 gives minX 6
    // and maxX 10.
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    // Uses the signed width, so it is right either way: 10 + (-4)/2 = 8, the same centre as the
    // standardized rect (6, width 4).
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return {midX(), midY()}; }
    // Only an exact zero counts: a negative size is not empty, and neither is a NaN one, since NaN
    // == 0 is false.
    bool isEmpty() const { return size.width == 0 || size.height == 0; }

    // Half-open, as hit tests expect: the far edges are outside.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    // Example: Rect(10, 0, -4, 2) becomes Rect(6, 0, 4, 2).
    Rect standardized() const { return {minX(), minY(), maxX() - minX(), maxY() - minY()}; }
    // A positive dx moves both sides inward, so the width shrinks by 2*dx. Nothing is clamped: a
    // dx of more than half the width leaves a negative width.
    Rect insetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy}; }
    Rect inset(const EdgeInsets& e) const {
        return {origin.x + e.left, origin.y + e.top, size.width - e.left - e.right, size.height - e.top - e.bottom};
    }
    Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
    // The comparisons are strict, so two rects that only share an edge do not intersect, and an
    // empty rect intersects nothing.
    bool intersects(const Rect& o) const {
        return minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
    }
    // Rects that touch give a zero-size rect on the shared edge: (0,0,2,2) and (2,0,2,2) give
    // (2,0,0,2). Rects that are apart give the default rect at 0,0.
    Rect intersection(const Rect& o) const {
        double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
        double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
        if (x1 < x0 || y1 < y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // Every rect counts, empty ones included: a default Rect pulls the union out to 0,0.
    Rect unionWith(const Rect& o) const {
        double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        double x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace kit
