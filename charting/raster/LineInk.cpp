#include "charting/raster/LineInk.h"

#include "charting/raster/Clipping.h"
#include "charting/raster/CurveFlattening.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    const auto flatten = [&](auto emit) { return curved && flattenCubic(a, b, c, d, kFlatness, stroker_.reach(), emit, &flattened_); };
    // A curve that adds nothing to the ink so far goes as its chord, which keeps its place in the line and
    // its ends' joins: a crowded curve's many parts cost nothing. Its parts lie within its control points'
    // box (each halving puts its points between those it halves): where that box is inked already, the curve
    // is not even flattened. Else, where it ends the line has mostly not been yet: looked at first, that
    // tells at once of most curves that they add ink; the rest are flattened and then looked at.
    parts_.clear();
    if (curved && !dashed_ && coverage_.holds(reachOf({a, b, c, d}))) {
        lineThrough(d, false);
        curveEnd_ = kit::Point{-back->x, -back->y};
        return;
    }
    if (!dashed_ && coverage_.holds(reachOf({d}))) {
        if (!flatten([&](kit::Point p) { parts_.push_back(p); })) {
            lineThrough(d, false);
            return;
        }
        if (!coverage_.holds(reachOf({a, d})))
            for (const kit::Point p : parts_) lineThrough(p, true);
    } else if (!flatten([&](kit::Point p) { lineThrough(p, true); })) {
        lineThrough(d, false);
        return;
    }
    lineThrough(d, false);
    curveEnd_ = kit::Point{-back->x, -back->y};
}

kit::Rect LineInk::reachOf(std::initializer_list<kit::Point> points) const {
    double left = std::numeric_limits<double>::infinity(), right = -left, top = left, bottom = -left;
    const auto take = [&](kit::Point p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    };
    for (const kit::Point p : points) take(p);
    for (const kit::Point p : parts_) take(p);
    // The parts' bands, the round turns between them, and the ends' turns into the chord lie within half
    // the width of the points, but for a band lengthened by up to Stroker::kNear / 2 to meet the next.
    const double hw = stroker_.style().halfWidth, margin = std::sqrt(hw * hw + Stroker::kNear * Stroker::kNear / 4);
    return {left - margin, top - margin, right - left + 2 * margin, bottom - top + 2 * margin};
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
