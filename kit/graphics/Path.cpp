/*
 * Builds and queries an outline made only of move, line, cubic and close elements. Each builder
 * checks that its input is finite, and one given no current point first starts a subpath, so the
 * first element after construction or clear() is a moveTo. current_ and subpathStart_ are the
 * state that builders share. Quadratics, arcs, ellipses and rounded rectangles all become cubics
 * through curveTo, often by way of arcSegment. boundingBox and contains replay the elements in
 * order, with each segment starting where the element before it ended.
 */
#include "kit/graphics/Path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kit {

namespace {

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool finite(double v) { return std::isfinite(v); }
constexpr double twoPi = 2 * std::numbers::pi;

// The point at angle a on the circle; with y pointing down, growing angles turn clockwise on
// screen.
Point polar(Point c, double r, double a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a)}; }

// Flattens a cubic into `out` (excluding its start point), fine enough for hit tests.
void flatten(Point p0, Point c1, Point c2, Point p3, std::vector<Point>& out) {
    // The control polygon is at least as long as the curve, so this takes about one piece per half
    // unit, clamped to 4..256. For example, a length of 10 gives 20 pieces and a length of 1 gives
    // 4.
    const double len = distance(p0, c1) + distance(c1, c2) + distance(c2, p3);
    const int n = std::clamp(static_cast<int>(std::ceil(len / 0.5)), 4, 256);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        out.push_back({u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
                       u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y});
    }
}

// Values of t in (0, 1) where the derivative of a one-dimensional cubic vanishes.
void extremaOf(double p0, double c1, double c2, double p3, std::vector<double>& ts) {
    // Half-derivative coefficients: B'(t)/3 = a t² + b t + c.
    const double a = -p0 + 3 * c1 - 3 * c2 + p3, b = 2 * (p0 - 2 * c1 + c2), c = c1 - p0;
    auto keep = [&](double t) { if (t > 0 && t < 1) ts.push_back(t); };
    // When a is near zero the derivative is linear, with root -c/b; if b is also near zero the
    // derivative is constant and has no root.
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12) keep(-c / b);
        return;
    }
    // A zero discriminant pushes the same root twice, which does no harm to the bounds.
    const double d = b * b - 4 * a * c;
    if (d < 0) return;
    const double s = std::sqrt(d);
    keep((-b + s) / (2 * a));
    keep((-b - s) / (2 * a));
}

} // namespace

void Path::moveTo(Point p) {
    if (!finite(p)) return;
    elements_.push_back({Kind::moveTo, {p}});
    current_ = subpathStart_ = p;
}

void Path::lineTo(Point p) {
    if (!finite(p)) return;
    if (!current_) return moveTo(p);
    elements_.push_back({Kind::lineTo, {p}});
    current_ = p;
}

void Path::quadCurveTo(Point q, Point end) {
    if (!finite(q) || !finite(end)) return;
    // Starting at the control point makes s equal q, so the first cubic control lands on q.
    if (!current_) moveTo(q);
    const Point s = *current_;
    // Degree elevation puts each cubic control two thirds of the way from an end toward q. For
    // example, s=(0,0), q=(3,0), end=(3,3) gives c1=(2,0) and c2=(3,1).
    curveTo({s.x + 2.0 / 3 * (q.x - s.x), s.y + 2.0 / 3 * (q.y - s.y)},
            {end.x + 2.0 / 3 * (q.x - end.x), end.y + 2.0 / 3 * (q.y - end.y)}, end);
}

void Path::curveTo(Point c1, Point c2, Point end) {
    if (!finite(c1) || !finite(c2) || !finite(end)) return;
    if (!current_) moveTo(c1);
    elements_.push_back({Kind::curveTo, {c1, c2, end}});
    current_ = end;
}

void Path::close() {
    if (!current_) return;
    elements_.push_back({Kind::close, {}});
    // The next segment continues from the subpath start; subpathStart_ stays set until the next
    // moveTo.
    current_ = subpathStart_;
}

void Path::clear() {
    elements_.clear();
    current_.reset();
    subpathStart_ = {};
}

void Path::arcSegment(Point c, double r, double from, double sweep) {
    const Point start = polar(c, r, from);
    // The line from an existing current point to the arc start is what forms the straight edges of
    // addRoundedRect.
    if (current_) lineTo(start);
    else moveTo(start);
    if (sweep == 0 || r == 0) return;
    // Pieces of at most an eighth of a turn keep the cubic within a few millionths of the radius.
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 4) - 1e-9)));
    // Handle length ratio for each piece. A quarter turn gives 0.5523, the constant used in
    // addEllipse. A negative sweep makes k negative, which flips the handles.
    const double step = sweep / n, k = 4.0 / 3.0 * std::tan(step / 4);
    double a = from;
    for (int i = 0; i < n; ++i, a += step) {
        const double b = a + step;
        const Point p0 = polar(c, r, a), p3 = polar(c, r, b);
        // The handles lie along the tangent (-sin, cos) at each end.
        curveTo({p0.x - k * r * std::sin(a), p0.y + k * r * std::cos(a)},
                {p3.x + k * r * std::sin(b), p3.y - k * r * std::cos(b)}, p3);
    }
}

void Path::arc(Point center, double radius, double start, double end, bool clockwise) {
    if (!finite(center) || !finite(radius) || !finite(start) || !finite(end)) return;
    radius = std::abs(radius);
    double sweep = 0;
    if (start != end) {
        // The angle walked in the chosen direction, kept in [0, 2π). std::fmod keeps the sign of
        // its dividend, hence the fix-up. For example, start 0 and end -π/2 clockwise: fmod gives
        // -π/2, then 3π/2; counter-clockwise the sweep is -π/2.
        double d = std::fmod(clockwise ? end - start : start - end, twoPi);
        if (d < 0) d += twoPi;
        // Distinct angles that fmod maps to 0 are whole turns apart, so they draw a full circle.
        if (d == 0) d = twoPi;
        sweep = clockwise ? d : -d;
    }
    arcSegment(center, radius, start, sweep);
}

void Path::relativeArc(Point center, double radius, double start, double delta) {
    if (!finite(center) || !finite(radius) || !finite(start) || !finite(delta)) return;
    arcSegment(center, std::abs(radius), start, std::clamp(delta, -twoPi, twoPi));
}

// The rectangle is not standardized here, so a negative width reverses the direction of the
// outline.
void Path::addRect(const Rect& r) {
    if (!finite(r.origin) || !finite(r.size.width) || !finite(r.size.height)) return;
    moveTo(r.origin);
    lineTo({r.x() + r.width(), r.y()});
    lineTo({r.x() + r.width(), r.y() + r.height()});
    lineTo({r.x(), r.y() + r.height()});
    close();
}

void Path::addEllipse(const Rect& in) {
    if (!finite(in.origin) || !finite(in.size.width) || !finite(in.size.height)) return;
    const Rect r = in.standardized();
    const double rx = r.width() / 2, ry = r.height() / 2, cx = r.midX(), cy = r.midY();
    const double k = 0.5522847498307936;
    // The four quarter arcs go down first, which with y down walks clockwise on screen.
    moveTo({cx + rx, cy});
    curveTo({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry});
    curveTo({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy});
    curveTo({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry});
    curveTo({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy});
    close();
}

void Path::addRoundedRect(const Rect& in, double radius) {
    if (!finite(in.origin) || !finite(in.size.width) || !finite(in.size.height) || !finite(radius)) return;
    const Rect r = in.standardized();
    // A radius of zero or less ends as a plain rectangle; one larger than half the shorter side is
    // cut to it.
    const double rad = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    if (rad == 0) return addRect(r);
    const double pi = std::numbers::pi;
    moveTo({r.minX() + rad, r.minY()});
    // The first arc starts at the top of its corner circle, so the moveTo and the arc's joining
    // line trace the top edge.
    arcSegment({r.maxX() - rad, r.minY() + rad}, rad, -pi / 2, pi / 2);
    arcSegment({r.maxX() - rad, r.maxY() - rad}, rad, 0, pi / 2);
    arcSegment({r.minX() + rad, r.maxY() - rad}, rad, pi / 2, pi / 2);
    arcSegment({r.minX() + rad, r.minY() + rad}, rad, pi, pi / 2);
    close();
}

// Non-finite points are skipped, and the first finite one starts a new subpath; an empty vector
// adds nothing.
void Path::addLines(const std::vector<Point>& points) {
    bool first = true;
    for (Point p : points) {
        if (!finite(p)) continue;
        if (first) moveTo(p);
        else lineTo(p);
        first = false;
    }
}

// Replaying through the builders makes the other path's moveTo start a new subpath here.
void Path::addPath(const Path& other) {
    for (const Element& e : other.elements_) {
        switch (e.kind) {
        case Kind::moveTo: moveTo(e.points[0]); break;
        case Kind::lineTo: lineTo(e.points[0]); break;
        case Kind::curveTo: curveTo(e.points[0], e.points[1], e.points[2]); break;
        case Kind::close: close(); break;
        }
    }
}

// Going through the builders drops any element whose transformed coordinates are not finite.
Path Path::transformed(const AffineTransform& t) const {
    Path out;
    for (const Element& e : elements_) {
        switch (e.kind) {
        case Kind::moveTo: out.moveTo(t.apply(e.points[0])); break;
        case Kind::lineTo: out.lineTo(t.apply(e.points[0])); break;
        case Kind::curveTo: out.curveTo(t.apply(e.points[0]), t.apply(e.points[1]), t.apply(e.points[2])); break;
        case Kind::close: out.close(); break;
        }
    }
    return out;
}

Rect Path::boundingBox() const {
    // The bounds start inverted so the first point sets them; if they are still inverted at the
    // end there were no points.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    auto grow = [&](Point p) { x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y); };
    Point last{};
    for (const Element& e : elements_) {
        if (e.kind == Kind::moveTo || e.kind == Kind::lineTo) {
            grow(last = e.points[0]);
        } else if (e.kind == Kind::curveTo) {
            const Point p0 = last, c1 = e.points[0], c2 = e.points[1], p3 = e.points[2];
            // Extrema in x and y are gathered together, and the curve is evaluated at each; the
            // controls are never grown.
            std::vector<double> ts;
            extremaOf(p0.x, c1.x, c2.x, p3.x, ts);
            extremaOf(p0.y, c1.y, c2.y, p3.y, ts);
            for (double t : ts) {
                const double u = 1 - t;
                grow({u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
                      u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y});
            }
            grow(last = p3);
        }
    }
    if (x0 > x1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Path::contains(Point p, bool evenOdd) const {
    if (!finite(p)) return false;
    // Flatten every subpath into a closed polygon and count signed crossings of a ray to the right.
    int winding = 0, crossings = 0;
    std::vector<Point> poly;
    // The wrap-around index closes every polygon, so open subpaths count as closed. A polygon with
    // fewer than two points adds nothing.
    auto finish = [&] {
        const std::size_t n = poly.size();
        for (std::size_t i = 0; n > 1 && i < n; ++i) {
            const Point a = poly[i], b = poly[(i + 1) % n];
            // The half-open test counts a vertex at p.y once and skips horizontal edges, so the
            // division below never divides by zero.
            if ((a.y <= p.y) != (b.y <= p.y)) {
                const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x > p.x) {
                    // An edge going down the screen (growing y) counts +1 and one going up counts
                    // -1.
                    winding += b.y > a.y ? 1 : -1;
                    ++crossings;
                }
            }
        }
        poly.clear();
    };
    for (const Element& e : elements_) {
        switch (e.kind) {
        case Kind::moveTo: finish(); poly.push_back(e.points[0]); break;
        case Kind::lineTo: poly.push_back(e.points[0]); break;
        // poly.back() is the curve's start, because a moveTo or a close always leaves a point in
        // poly first.
        case Kind::curveTo: flatten(poly.back(), e.points[0], e.points[1], e.points[2], poly); break;
        case Kind::close: {
            // The next polygon begins at the subpath start, as close() leaves the current point
            // there.
            const Point start = poly.front();
            finish();
            poly.push_back(start);
            break;
        }
        }
    }
    finish();
    return evenOdd ? (crossings % 2) != 0 : winding != 0;
}

} // namespace kit
