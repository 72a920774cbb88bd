#include "charting/core/PathCutting.h"

#include "charting/raster/Clipping.h"
#include "charting/raster/CurveFlattening.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace charting {

namespace {

double saturated(double v) { return std::clamp(v, -kFarthest, kFarthest); }

using raster::isInside;

bool curveWithin(const kit::Rect& box, kit::Point a, const kit::Path::Element& e) {
    return isInside(box, a) && isInside(box, e.points[0]) && isInside(box, e.points[1]) && isInside(box, e.points[2]);
}

// A corner of a polygon being clipped: the edge that ends at it is a curve (controls c1, c2) or straight.
struct Vertex {
    kit::Point p;
    bool curve = false;
    kit::Point c1, c2;
    Vertex(kit::Point at) : p(at) {}
    Vertex(kit::Point at, kit::Point control1, kit::Point control2) : p(at), curve(true), c1(control1), c2(control2) {}
};

// One side of the box: points with sign * coordinate <= limit are kept.
struct Side {
    bool vertical; // x = limit
    double sign, limit;
    bool keeps(kit::Point p) const { return sign * (vertical ? p.x : p.y) <= limit; }
    // Where the segment from a (kept) to b (not), or b to a, crosses the side.
    kit::Point crossing(kit::Point a, kit::Point b) const {
        const double edge = limit * sign;
        if (vertical) {
            const double t = (edge - a.x) / (b.x - a.x);
            return {edge, a.y + (b.y - a.y) * t};
        }
        const double t = (edge - a.y) / (b.y - a.y);
        return {a.x + (b.x - a.x) * t, edge};
    }
};

// Sutherland-Hodgman against one side. Edges that lie inside keep their curves: curves are within the box
// or flattened before.
void clipPolygon(const std::vector<Vertex>& in, std::vector<Vertex>& out, const Side& side) {
    out.clear();
    if (in.empty()) return;
    Vertex previous = in.back();
    bool previousKept = side.keeps(previous.p);
    for (const Vertex& v : in) {
        const bool kept = side.keeps(v.p);
        if (kept) {
            if (!previousKept) out.push_back(Vertex(side.crossing(v.p, previous.p)));
            out.push_back(previousKept ? v : Vertex(v.p));
        } else if (previousKept) {
            out.push_back(Vertex(side.crossing(previous.p, v.p)));
        }
        previous = v;
        previousKept = kept;
    }
}

// The part of the segment from a to b within the box, cut side by side. Each cut point is found from the
// side it lies on and the segment's other coordinate, from the end within that side: exact however far
// the other end lies (a parameter along a segment from a far point would place it only as finely as the
// far point is placed).
struct SegmentPart {
    kit::Point a, b;
    bool cutAtA = false, cutAtB = false;
};
std::optional<SegmentPart> segmentWithin(const kit::Rect& box, kit::Point a, kit::Point b) {
    const Side sides[] = {{true, -1, -box.minX()}, {true, 1, box.maxX()}, {false, -1, -box.minY()}, {false, 1, box.maxY()}};
    SegmentPart part{a, b};
    for (const Side& side : sides) {
        const bool keepsA = side.keeps(part.a), keepsB = side.keeps(part.b);
        if (!keepsA && !keepsB) return std::nullopt;
        if (!keepsA) {
            part.a = side.crossing(part.b, part.a);
            part.cutAtA = true;
        } else if (!keepsB) {
            part.b = side.crossing(part.a, part.b);
            part.cutAtB = true;
        }
    }
    return part;
}

void append(kit::Path& path, const kit::Path::Element& e) {
    switch (e.kind) {
    case kit::Path::Kind::moveTo: path.moveTo(e.points[0]); break;
    case kit::Path::Kind::lineTo: path.lineTo(e.points[0]); break;
    case kit::Path::Kind::curveTo: path.curveTo(e.points[0], e.points[1], e.points[2]); break;
    case kit::Path::Kind::close: path.close(); break;
    }
}

} // namespace

kit::Point detail::mappedFarther(const kit::AffineTransform& m, kit::Point p, kit::Point q) {
    if (!kit::isFinite(p)) return q;
    if (kit::isFinite(q)) return {saturated(q.x), saturated(q.y)};
    // Overflowed: the same sums taken smaller show the side; they are as far as a point goes.
    constexpr double down = 0x1p-64, up = 0x1p64;
    const double x = m.a * (p.x * down) + m.c * (p.y * down) + m.tx * down;
    const double y = m.b * (p.x * down) + m.d * (p.y * down) + m.ty * down;
    if (!std::isfinite(x) || !std::isfinite(y)) return q;
    return {saturated(std::clamp(x, -kFarthest * down, kFarthest * down) * up),
            saturated(std::clamp(y, -kFarthest * down, kFarthest * down) * up)};
}

bool liesWithin(const kit::Path& path, const kit::Rect& box) {
    for (const kit::Path::Element& e : path.elements()) {
        const int n = e.kind == kit::Path::Kind::curveTo ? 3 : e.kind == kit::Path::Kind::close ? 0 : 1;
        for (int i = 0; i < n; ++i)
            if (!isInside(box, e.points[i])) return false;
    }
    return true;
}

kit::Path fillWithin(const kit::Path& path, const kit::Rect& box, double tolerance) {
    const Side sides[] = {{true, -1, -box.minX()}, {true, 1, box.maxX()}, {false, -1, -box.minY()}, {false, 1, box.maxY()}};
    kit::Path out;
    std::vector<Vertex> polygon, clipped;
    kit::Point at;
    const auto flush = [&] {
        for (const Side& side : sides) {
            clipPolygon(polygon, clipped, side);
            polygon.swap(clipped);
        }
        if (polygon.size() >= 3) {
            out.moveTo(polygon.front().p);
            for (std::size_t i = 1; i < polygon.size(); ++i) {
                const Vertex& v = polygon[i];
                if (v.curve) out.curveTo(v.c1, v.c2, v.p);
                else out.lineTo(v.p);
            }
            // The edge back to the start is a curve when the start was reached by one.
            const Vertex& first = polygon.front();
            if (first.curve) out.curveTo(first.c1, first.c2, first.p);
            out.close();
        }
        polygon.clear();
    };
    for (const kit::Path::Element& e : path.elements()) {
        switch (e.kind) {
        case kit::Path::Kind::moveTo:
            flush();
            at = e.points[0];
            polygon.push_back(Vertex(at));
            break;
        case kit::Path::Kind::lineTo:
            at = e.points[0];
            polygon.push_back(Vertex(at));
            break;
        case kit::Path::Kind::curveTo:
            if (curveWithin(box, at, e)) {
                polygon.push_back(Vertex(e.points[2], e.points[0], e.points[1]));
            } else {
                raster::flattenCubic(at, e.points[0], e.points[1], e.points[2], tolerance, box,
                                     [&](kit::Point p) { polygon.push_back(Vertex(p)); });
                polygon.push_back(Vertex(e.points[2]));
            }
            at = e.points[2];
            break;
        case kit::Path::Kind::close:
            flush();
            break;
        }
    }
    flush();
    return out;
}

kit::Path strokeWithin(const kit::Path& path, const kit::Rect& box, double tolerance) {
    kit::Path out, sub;
    // Whether the current subpath goes on from the current point, and whether it was cut.
    bool drawing = false, cut = false;
    kit::Point at, start;
    const auto segment = [&](kit::Point a, kit::Point b) {
        const auto part = segmentWithin(box, a, b);
        if (!part) {
            drawing = false;
            cut = true;
            return;
        }
        if (!drawing || part->cutAtA) {
            cut = cut || part->cutAtA;
            sub.moveTo(part->a);
        }
        sub.lineTo(part->b);
        drawing = !part->cutAtB;
        cut = cut || part->cutAtB;
    };
    const auto flush = [&] {
        out.addPath(sub);
        sub.clear();
    };
    for (const kit::Path::Element& e : path.elements()) {
        switch (e.kind) {
        case kit::Path::Kind::moveTo:
            flush();
            at = start = e.points[0];
            drawing = isInside(box, at);
            cut = !drawing;
            if (drawing) sub.moveTo(at);
            break;
        case kit::Path::Kind::lineTo:
            segment(at, e.points[0]);
            at = e.points[0];
            break;
        case kit::Path::Kind::curveTo:
            if (curveWithin(box, at, e)) {
                if (!drawing) sub.moveTo(at);
                sub.curveTo(e.points[0], e.points[1], e.points[2]);
                drawing = true;
            } else {
                kit::Point from = at;
                raster::flattenCubic(at, e.points[0], e.points[1], e.points[2], tolerance, box, [&](kit::Point p) {
                    segment(from, p);
                    from = p;
                });
                segment(from, e.points[2]);
            }
            at = e.points[2];
            break;
        case kit::Path::Kind::close:
            if (!cut) {
                sub.close();
            } else {
                segment(at, start);
                // Cut elsewhere, a closed subpath through its start inside the box: its last part goes on
                // into its first, keeping the join there.
                const auto& elements = sub.elements();
                if (drawing && !elements.empty() && elements.front().kind == kit::Path::Kind::moveTo &&
                    elements.front().points[0] == start) {
                    std::size_t firstEnd = 1;
                    while (firstEnd < elements.size() && elements[firstEnd].kind != kit::Path::Kind::moveTo) ++firstEnd;
                    if (firstEnd < elements.size()) {
                        kit::Path merged;
                        for (std::size_t i = firstEnd; i < elements.size(); ++i) append(merged, elements[i]);
                        for (std::size_t i = 1; i < firstEnd; ++i) append(merged, elements[i]);
                        sub = std::move(merged);
                    }
                }
            }
            flush();
            at = start;
            drawing = false;
            cut = false;
            break;
        }
    }
    flush();
    return out;
}

void segmentsWithin(const std::vector<kit::Point>& points, const kit::Rect& box, std::vector<kit::Point>& out) {
    out.clear();
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        const kit::Point a = points[i], b = points[i + 1];
        if (!kit::isFinite(a) || !kit::isFinite(b)) continue;
        const auto part = segmentWithin(box, a, b);
        if (!part) continue;
        out.push_back(part->a);
        out.push_back(part->b);
    }
}

double miterRatioDrawn(const kit::Path& path, double limit) {
    double most = 1;
    // The direction the path leaves its current point in, and the one it came in.
    kit::Point at{}, start{};
    std::optional<kit::Point> in, first;
    const auto unit = [](kit::Point from, kit::Point to) -> std::optional<kit::Point> {
        const double dx = to.x - from.x, dy = to.y - from.y;
        const double length = std::hypot(dx, dy);
        if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
        return kit::Point{dx / length, dy / length};
    };
    const auto corner = [&](const std::optional<kit::Point>& out) {
        if (!in || !out) return;
        // 1 / sin(half the angle), squared: 2 / (1 + the dot of the two directions).
        const double dot = in->x * out->x + in->y * out->y;
        const double squared = 2 / (1 + dot);
        if (std::isfinite(squared) && squared <= limit * limit) most = std::max(most, std::sqrt(squared));
    };
    const auto toward = [&](std::optional<kit::Point> out, std::optional<kit::Point> arrive) {
        if (!out) return;
        corner(out);
        if (!first) first = out;
        in = arrive ? arrive : out;
    };
    for (const kit::Path::Element& e : path.elements()) {
        switch (e.kind) {
        case kit::Path::Kind::moveTo:
            at = start = e.points[0];
            in.reset();
            first.reset();
            break;
        case kit::Path::Kind::lineTo: {
            const auto d = unit(at, e.points[0]);
            toward(d, d);
            at = e.points[0];
            break;
        }
        case kit::Path::Kind::curveTo: {
            const kit::Point b = e.points[0], c = e.points[1], d = e.points[2];
            auto leave = unit(at, b);
            if (!leave) leave = unit(at, c);
            if (!leave) leave = unit(at, d);
            auto arrive = unit(c, d);
            if (!arrive) arrive = unit(b, d);
            if (!arrive) arrive = unit(at, d);
            toward(leave, arrive);
            at = d;
            break;
        }
        case kit::Path::Kind::close: {
            const auto d = unit(at, start);
            toward(d, d);
            corner(first);
            at = start;
            in.reset();
            first.reset();
            break;
        }
        }
    }
    return most;
}

const kit::Path* strokablePath(kit::Context& context, const kit::Path& path, kit::Path& storage, bool bevelFarMiters) {
    // Device pixels: a reach past the most is more than the library holds.
    constexpr double most = 0x1p20;
    const double scale = deviceScale(context);
    const double halfWidth = context.lineWidth() / 2 * scale;
    const bool miter = context.lineJoin() == kit::LineJoin::miter;
    if (miter && bevelFarMiters && halfWidth * context.miterLimit() > most / 2) context.setMiterLimit(std::max(1.0, most / 2 / halfWidth));
    const double limit = context.miterLimit();
    // The farthest a corner's miter or an end's cap reaches from the line.
    const double ratio = miter ? miterRatioDrawn(path, limit) : 1.0;
    const double reach = halfWidth * std::max(ratio, context.lineCap() == kit::LineCap::square ? std::numbers::sqrt2 : 1.0) + 1;
    if (reach > most) return nullptr;
    const kit::Rect box = drawnBox(context, std::max(reach, kCutMargin));
    const kit::Path* cut = &path;
    if (!liesWithin(path, box)) {
        storage = strokeWithin(path, box, 0.1 / scale);
        cut = &storage;
    }
    // The library bounds a mitred stroke by half its width times the limit, and draws nothing where that
    // passes what it holds: the limit it is given is what the corners left need (twice, for its rounding).
    if (miter && halfWidth * limit > kCutMargin)
        context.setMiterLimit(std::min(limit, 2 * (cut == &path ? ratio : miterRatioDrawn(*cut, limit))));
    return cut;
}

kit::Rect segmentsBox(kit::Context& context) {
    const double halfWidth = context.lineWidth() / 2 * deviceScale(context);
    // Segments stroked alone have no corners: a limit of 1 draws them as any limit does, and keeps the
    // library's bound of the stroke within what it holds.
    if (context.lineJoin() == kit::LineJoin::miter && halfWidth * context.miterLimit() > kCutMargin) context.setMiterLimit(1);
    return drawnBox(context, std::max(halfWidth * std::numbers::sqrt2 + 1, kCutMargin));
}

void addFillOutline(kit::Context& context, const kit::Path& path) {
    const kit::Rect box = drawnBox(context, kCutMargin);
    if (liesWithin(path, box)) return context.addPath(path);
    // Curves that reach out are flattened within a tenth of a device pixel, as a stroke flattens them.
    context.addPath(fillWithin(path, box, 0.1 / deviceScale(context)));
}

double deviceScale(const kit::Context& context) {
    const kit::AffineTransform toDevice = context.deviceTransform();
    return std::max(std::hypot(toDevice.a, toDevice.b), std::hypot(toDevice.c, toDevice.d));
}

kit::Rect drawnBox(const kit::Context& context, double reach) {
    const kit::AffineTransform toDevice = context.deviceTransform();
    const kit::Rect device = toDevice.apply(context.clipBoundingBox()).insetBy(-reach, -reach);
    return toDevice.inverted().apply(device).standardized();
}

} // namespace charting
