#include "charting/raster/LineInk.h"

#include "charting/raster/Clipping.h"
#include "charting/raster/CurveFlattening.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace charting::raster {

namespace {

// The stroke's tolerance (device pixels): a dash pattern with a shorter period is laid as a coarser one of
// the same share.
constexpr double kTolerance = 0.1;
// A pattern whose gaps add up to less than this in a period (user units, the stroke's rounding of a dash's
// length) is stroked as no pattern at all: solid, whatever its dashes' caps or share.
constexpr double kNoGaps = 1.0 / 512;

} // namespace

void LineInk::begin(const Style& style, const kit::Rect& deviceClip) {
    coverage_.begin(deviceClip);
    last_.reset();
    curveEnd_.reset();
    share_ = joinShare_ = 1;
    flattened_ = 0;
    dashed_ = !style.dash.isSolid();
    const auto& lengths = style.dash.lengths;
    bool joinless = false;
    if (dashed_) {
        // Its period, and its gaps' length in a period: each length is a gap once where there is an odd
        // number of them, every second one where even.
        double period = 0, gaps = 0;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            period += lengths[i];
            if (lengths.size() % 2 == 1 || i % 2 == 1) gaps += lengths[i];
        }
        if (lengths.size() % 2 == 1) period *= 2;
        if (gaps < kNoGaps) {
            dashed_ = false;
        } else if (period * style.scale < kTolerance) {
            // The stroke lays it as a pattern of its tolerance's period that strokes the same share, its
            // dashes as long as that share less what their caps add. Butt dashes ink their share of each
            // pass over a pixel, and of each corner (a dash runs through it as often). Round or square
            // caps run into each other: solid, and each segment ends in its caps; a corner is joined as
            // often as a dash runs through it, its dashes' share of the period (none where the caps are
            // longer than the period, as square ones mostly are).
            dashed_ = false;
            const double width = style.width / style.scale, tolerance = kTolerance / style.scale;
            const double share = Dasher::strokedShare(lengths, style.cap, width), stroked = share * tolerance;
            if (style.cap == kit::LineCap::butt) share_ = share;
            const double rounded = Dasher::kRoundCapShare;
            const double on = style.cap == kit::LineCap::round
                                  ? std::max(tolerance * (share - rounded) / (1 - rounded), stroked - rounded * width)
                                  : std::max(0.0, stroked - width);
            if (style.cap != kit::LineCap::butt) {
                joinShare_ = std::min(on / tolerance, 1.0);
                joinless = !(joinShare_ > 0);
            }
        }
    }
    if (layered()) depth_.begin(deviceClip);
    weighted_ = !joinless && joinShare_ < 1;
    if (weighted_) unjoined_.begin(deviceClip);
    stroker_.begin({style.width / 2, style.cap, style.join, style.miterLimit, joinless}, deviceClip, layered() ? &depth_ : nullptr,
                   weighted_ ? &unjoined_ : nullptr);
    if (dashed_) dasher_.begin(lengths, style.dash.phase, style.scale);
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
    // (Not where passes are counted: each one darkens what it passes over.)
    const bool unioned = !dashed_ && !layered() && !weighted_;
    if (curved && unioned && coverage_.holds(reachOf({a, b, c, d}))) {
        lineThrough(d, false);
        curveEnd_ = kit::Point{-back->x, -back->y};
        return;
    }
    if (unioned && coverage_.holds(reachOf({d}))) {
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
    if (weighted_) {
        // The joins ink their share of what they add to the rest.
        const kit::AlphaMask& rest = unjoined_.finish();
        for (int r = 0; r < mask.height; ++r) {
            const int y = mask.y + r - rest.y;
            if (y < 0 || y >= rest.height) continue;
            std::uint8_t* row = mask.row(r);
            const std::uint8_t* restRow = rest.bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rest.stride);
            for (int c = 0; c < mask.width; ++c) {
                const int x = mask.x + c - rest.x;
                const double base = x >= 0 && x < rest.width ? restRow[x] : 0;
                row[c] = static_cast<std::uint8_t>(std::lround(base + std::max(0.0, row[c] - base) * joinShare_));
            }
        }
        return mask;
    }
    if (!layered()) return mask;
    // A pixel's passes each ink their share of what they cover, the gaps of one falling anywhere against
    // those of another: k of them over a point leave (1 - share)^k of it clear. k is taken as the pixel's
    // depth over its coverage, the passes' mean count over what they cover (one where a pass lies alone).
    depth_.finish();
    // What k passes ink of a point, 1 - (1 - share)^k, at every kSteps-th of a pass up to kMostPasses
    // (past which it is all but 1 for any share that shows), between which it is near enough straight.
    constexpr int kSteps = 32, kMostPasses = 64;
    const double clear = std::log1p(-share_);
    inked_.resize(kSteps * kMostPasses + 2);
    for (std::size_t i = 0; i < inked_.size(); ++i) inked_[i] = float(-std::expm1(double(i) / kSteps * clear));
    for (int r = 0; r < mask.height; ++r) {
        std::uint8_t* row = mask.row(r);
        for (int c = 0; c < mask.width; ++c) {
            std::uint8_t& v = row[c];
            if (v == 0) continue;
            const float covered = float(v) / 255.0f;
            const float at = std::clamp(depth_.at(mask.x + c, mask.y + r) / covered, 1.0f, float(kMostPasses)) * kSteps;
            const auto below = static_cast<std::size_t>(at);
            const float part = at - float(below), share = inked_[below] + (inked_[below + 1] - inked_[below]) * part;
            v = static_cast<std::uint8_t>(float(v) * share + 0.5f);
        }
    }
    return mask;
}

} // namespace charting::raster
