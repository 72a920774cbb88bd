#include "charting/raster/LineInk.h"

#include "charting/raster/Clipping.h"
#include "charting/raster/CurveFlattening.h"

#include <algorithm>
#include <cmath>

namespace charting::raster {

namespace {

// The stroke's tolerance (device pixels): a dash pattern with a shorter period is laid as a solid line.
constexpr double kTolerance = 0.1;

} // namespace

void LineInk::begin(const Style& style, const kit::Rect& deviceClip) {
    coverage_.begin(deviceClip);
    stroker_.begin({style.width / 2, style.cap, style.join, style.miterLimit}, deviceClip);
    last_.reset();
    curveEnd_.reset();
    share_ = 1;
    flattened_ = 0;
    dashed_ = !style.dash.isSolid();
    if (!dashed_) return;
    const auto& lengths = style.dash.lengths;
    double period = 0;
    for (double length : lengths) period += length;
    if (lengths.size() % 2 == 1) period *= 2;
    if (period * style.scale < kTolerance) {
        // Its caps, round or square, run into each other: solid. Butt dashes ink their share.
        dashed_ = false;
        if (style.cap == kit::LineCap::butt) share_ = Dasher::strokedShare(lengths, style.cap, style.width / style.scale);
        return;
    }
    dasher_.begin(lengths, style.dash.phase, style.scale);
}

void LineInk::moveTo(kit::Point p) {
    breakLine();
    p = onGrid(p);
    if (!kit::isFinite(p)) return;
    if (dashed_) dasher_.moveTo(p);
    else stroker_.moveTo(p);
    last_ = p;
    lone_ = true;
}

void LineInk::lineThrough(kit::Point p, bool smooth) {
    if (dashed_) dasher_.lineTo(p, smooth);
    else stroker_.lineTo(p, smooth);
    last_ = p;
    lone_ = false;
}

void LineInk::turnLast(std::optional<kit::Point> in, std::optional<kit::Point> out) {
    curveEnd_.reset();
    if (!in && !out) return;
    if (dashed_) dasher_.turnLast(in, out);
    else stroker_.turnLast(in, out);
}

void LineInk::curveTo(kit::Point control1, kit::Point control2, kit::Point end) {
    if (!last_) return;
    const kit::Point a = *last_, b = onGrid(control1), c = onGrid(control2), d = onGrid(end);
    if (!kit::isFinite(d)) {
        breakLine();
        return;
    }
    // Which way the curve leaves its start and comes into its end: towards its first control point that
    // lies elsewhere.
    const auto towards = [](kit::Point from, kit::Point p, kit::Point q, kit::Point r) -> std::optional<kit::Point> {
        const kit::Point to = from != p ? p : from != q ? q : r;
        if (to == from) return std::nullopt;
        return kit::Point{to.x - from.x, to.y - from.y};
    };
    const auto out = towards(a, b, c, d), back = towards(d, c, b, a);
    const bool curved = out && back && kit::isFinite(b) && kit::isFinite(c) && !(a == b && c == d);
    turnLast(curveEnd_, curved ? out : std::nullopt);
    if (!curved || !flattenCubic(a, b, c, d, kFlatness, stroker_.reach(), [&](kit::Point p) { lineThrough(p, true); }, &flattened_)) {
        lineThrough(d, false);
        return;
    }
    lineThrough(d, false);
    curveEnd_ = kit::Point{-back->x, -back->y};
}

void LineInk::breakLine() {
    // A stretch of one point is a dot for round caps, as a stroke draws a segment of no length.
    if (last_ && lone_) lineThrough(*last_, false);
    turnLast(curveEnd_, std::nullopt);
    if (dashed_) dasher_.close();
    else stroker_.close();
    last_.reset();
}

kit::AlphaMask& LineInk::finish() {
    breakLine();
    kit::AlphaMask& mask = coverage_.finish();
    if (share_ < 1)
        for (auto& b : mask.bytes) b = static_cast<std::uint8_t>(std::lround(b * share_));
    return mask;
}

} // namespace charting::raster
