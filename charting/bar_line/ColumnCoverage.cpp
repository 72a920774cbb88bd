#include "charting/bar_line/ColumnCoverage.h"
#include "charting/bar_line/WideVectorClones.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace charting {

namespace {

constexpr int kSlices = PixelColumn::kSlices;
constexpr float kNone = std::numeric_limits<float>::infinity();
// The ink is computed in half slices: a slice's points reach half the line's width to either side of
// its middle, which is a half slice's edge.
constexpr int kInkSlices = 2 * kSlices;
// Heights beyond this many pixels from the clip are all the same to it: a segment to a point far away
// is inked up to there, in numbers a float holds.
constexpr double kFarOff = 1 << 24;
// A join that covers less than this share of a pixel is left out: the antialiasing of the segments'
// ends differs by about as much.
constexpr double kLeastJoin = 1.0 / 32;
// The cosine of a 30 degree turn.
constexpr double kSlightTurn = 0.8660254037844386;

// lround() without a library call, halves away from zero; `v` lies within 2^62 of zero.
std::int64_t roundToInteger(double v) {
    const auto whole = static_cast<std::int64_t>(v);
    const double rest = v - static_cast<double>(whole);
    return whole + (rest >= 0.5) - (rest <= -0.5);
}

} // namespace

void ColumnCoverage::begin(double lineWidth, double miterLimit, const kit::Rect& deviceClip, bool pointByPoint) {
    pointByPoint_ = pointByPoint;
    mask_.reset(0, 0, 0, 0);
    inStrand_ = false;
    direction_ = 0;
    inking_ = lineWidth > 0 && !deviceClip.isEmpty() && std::isfinite(deviceClip.width()) && std::isfinite(deviceClip.height());
    if (!inking_) return;
    clip_ = deviceClip;
    halfWidth_ = lineWidth / 2;
    miterLimit_ = miterLimit;
    // How many half slices a slice's ink reaches to either side of its middle: half the line's width.
    halfReach_ = std::clamp(static_cast<int>(std::lround(halfWidth_ * kInkSlices)), 1, 32 * kInkSlices);
    const auto reach = static_cast<std::int64_t>(std::ceil(halfWidth_ * std::clamp(miterLimit, 1.0, 64.0))) + 1;
    first_ = static_cast<std::int64_t>(std::floor(deviceClip.minX())) - reach;
    last_ = static_cast<std::int64_t>(std::ceil(deviceClip.maxX())) + reach;
    inkSpan_ = static_cast<std::size_t>((last_ - first_ + 1) * kInkSlices);
    inkBase_ = static_cast<double>(first_ * kInkSlices);
    inkTop_.assign(inkSpan_, kNone);
    inkBottom_.assign(inkSpan_, -kNone);
    touchedFrom_ = inkSpan_;
    touchedTo_ = 0;
    held_.assign(inkSpan_, HeldInk{{kNone, kNone}, {-kNone, -kNone}});
    heldFrom_ = inkSpan_;
    heldTo_ = 0;
    const double top = std::floor(deviceClip.minY());
    sampled_.begin(inkSpan_, inkBase_, top, static_cast<std::size_t>(std::ceil(deviceClip.maxY()) - top));
}

std::size_t ColumnCoverage::stretchesUpTo() const {
    return halfWidth_ > kThinHalfWidth ? std::numeric_limits<std::size_t>::max() : 1;
}

void ColumnCoverage::addColumn(const PixelColumn& column, std::span<const PixelColumn::Stretch> stretches,
                               std::span<const MiterTurn> turns) {
    if (!inking_) return;
    if (inStrand_) {
        const std::int64_t step = column.pixel - lastPixel_;
        const int way = (step > 0) - (step < 0);
        if (way == 0 || (direction_ != 0 && way != direction_)) endStrand();
        else direction_ = way;
    }
    inStrand_ = true;
    lastPixel_ = column.pixel;
    if (column.pixel >= first_ && column.pixel <= last_) inkColumn(column, stretches);
    for (const MiterTurn& turn : turns) addJoin(turn.at(), turn.in(), turn.out(), true);
}

void ColumnCoverage::strokeJoin(kit::Point before, kit::Point at, kit::Point after) {
    if (inking_) addJoint({before, at, after}, true);
}

void ColumnCoverage::roundJoin(kit::Point before, kit::Point at, kit::Point after) {
    if (!inking_) return;
    // The disc of the line's width reaches past the two segments' ends by a sector as wide as the turn:
    // left out where it covers too little of a pixel to be seen, as a join is.
    const double inX = at.x - before.x, inY = at.y - before.y, outX = after.x - at.x, outY = after.y - at.y;
    const double turn = std::abs(std::atan2(inX * outY - inY * outX, inX * outX + inY * outY));
    if (!(halfWidth_ * halfWidth_ * turn / 2 >= kLeastJoin)) return;
    addCap(at, std::nullopt, kit::LineCap::round);
}

void ColumnCoverage::addSegment(kit::Point from, kit::Point to) {
    if (!inking_) return;
    // A segment of its own, inked apart: it steps from one column to another far away.
    endStrand();
    // Only its stretch over the inked columns, in numbers the ink holds: far off, a point is as good
    // as one at the edge of those numbers in its direction.
    const auto near = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -0x1p60, 0x1p60); };
    from = {near(from.x), near(from.y)};
    to = {near(to.x), near(to.y)};
    const double left = double(first_), right = double(last_ + 1);
    if (std::max(from.x, to.x) < left || std::min(from.x, to.x) > right) return;
    const auto at = [&](double x) {
        const double t = to.x != from.x ? std::clamp((x - from.x) / (to.x - from.x), 0.0, 1.0) : 0.0;
        return kit::Point{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
    };
    kit::Point a = from.x < left || from.x > right ? at(std::clamp(from.x, left, right)) : from;
    kit::Point b = to.x < left || to.x > right ? at(std::clamp(to.x, left, right)) : to;
    const double top = clip_.minY() - kFarOff, bottom = clip_.maxY() + kFarOff;
    a.y = std::clamp(a.y, top, bottom);
    b.y = std::clamp(b.y, top, bottom);
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0)) return;
    // The band reaches half the line's width to either side of the segment.
    const double sideways = halfWidth_ * std::abs(dy) / length, upwards = halfWidth_ * std::abs(dx) / length;
    if (!sampledAcross(std::min(a.x, b.x) - sideways, std::max(a.x, b.x) + sideways, std::abs(dy) + 2 * upwards)) {
        inkBand<Ink::apart>(a.x, a.y, b.x, b.y);
        return;
    }
    const kit::Point n{-dy / length * halfWidth_, dx / length * halfWidth_};
    const std::array<kit::Point, 4> band{kit::Point{a.x + n.x, a.y + n.y}, kit::Point{b.x + n.x, b.y + n.y},
                                         kit::Point{b.x - n.x, b.y - n.y}, kit::Point{a.x - n.x, a.y - n.y}};
    sampled_.markConvex(band);
}

bool ColumnCoverage::sampledAcross(double left, double right, double height) const {
    // A line drawn point by point is sampled, and so is a segment where the ink is sampled already or that
    // is flat, crossing more half slices than rows of samples; a tall one is added a half slice at a time.
    const double width = right - left;
    if (isTall(width, height)) return false;
    if (pointByPoint_ || (sampled_.sampled(halfSliceAt(left)) && sampled_.sampled(halfSliceAt(right)))) return true;
    return height * SampledInk::kDown < width * SampledInk::kAcross;
}

void ColumnCoverage::addCap(kit::Point at, std::optional<kit::Point> outward, kit::LineCap cap) {
    if (!inking_ || cap == kit::LineCap::butt) return;
    const double hw = halfWidth_;
    const double length = outward ? std::hypot(outward->x, outward->y) : 0.0;
    if (outward && !(length > 0 && std::isfinite(length))) return;
    const kit::Point u = outward ? kit::Point{outward->x / length, outward->y / length} : kit::Point{1, 0};
    if (cap == kit::LineCap::square) {
        // Half the line's width beyond the end, square to the line; a dot's square is centred on it.
        const kit::Point n{-u.y * hw, u.x * hw};
        const kit::Point from = outward ? at : kit::Point{at.x - u.x * hw, at.y - u.y * hw};
        const kit::Point to{from.x + u.x * (outward ? hw : 2 * hw), from.y + u.y * (outward ? hw : 2 * hw)};
        const std::array<kit::Point, 4> square{kit::Point{from.x + n.x, from.y + n.y}, kit::Point{to.x + n.x, to.y + n.y},
                                               kit::Point{to.x - n.x, to.y - n.y}, kit::Point{from.x - n.x, from.y - n.y}};
        trace(square);
        return;
    }
    // The half of the disc of the line's width beyond the end, or all of it for a dot.
    constexpr double none = std::numeric_limits<double>::infinity();
    inkMiddles<Ink::meet>(middlesBetween(at.x - hw, at.x + hw), [&](double x) {
        const double dx = x - at.x, across = hw * hw - dx * dx;
        if (!(across >= 0)) return std::pair{none, -none};
        const double dy = std::sqrt(across);
        double top = at.y - dy, bottom = at.y + dy;
        if (outward) {
            // Where (x, y) - at runs along u, on the outer side.
            if (u.y > 0) top = std::max(top, at.y - u.x * dx / u.y);
            else if (u.y < 0) bottom = std::min(bottom, at.y - u.x * dx / u.y);
            else if (u.x * dx < 0) return std::pair{none, -none};
        }
        return std::pair{top, bottom};
    });
}

[[gnu::always_inline]] inline bool ColumnCoverage::hold(std::size_t i, float top, float bottom) {
    HeldInk& held = held_[i];
    // Joined to a held range it meets, and the two held ranges joined when that makes them meet.
    for (int r = 0; r < 2; ++r) {
        if (top <= held.bottom[r] && bottom >= held.top[r]) {
            held.top[r] = std::min(held.top[r], top);
            held.bottom[r] = std::max(held.bottom[r], bottom);
            const int other = 1 - r;
            if (held.top[other] <= held.bottom[r] && held.bottom[other] >= held.top[r]) {
                held.top[r] = std::min(held.top[r], held.top[other]);
                held.bottom[r] = std::max(held.bottom[r], held.bottom[other]);
                held.top[other] = kNone;
                held.bottom[other] = -kNone;
            }
            return true;
        }
    }
    // Else held apart in a free place.
    for (int r = 0; r < 2; ++r) {
        if (!(held.top[r] <= held.bottom[r])) {
            held.top[r] = top;
            held.bottom[r] = bottom;
            return true;
        }
    }
    return false;
}

void ColumnCoverage::Apart::flush() {
    if (!any_) return;
    ink_.sampled_.markPixelColumn(column_ * kInkSlices, ranges_);
    ranges_.fill({kNone, -kNone});
    any_ = false;
}

[[gnu::always_inline]] inline void ColumnCoverage::widen(double x, float y) {
    const std::int64_t at = roundToInteger(x * kInkSlices - inkBase_);
    const auto from = std::max<std::int64_t>(at - halfReach_, 0);
    const auto to = std::min<std::int64_t>(at + halfReach_, static_cast<std::int64_t>(inkSpan_));
    if (from >= to) return;
    for (auto j = static_cast<std::size_t>(from); j < static_cast<std::size_t>(to); ++j) {
        inkTop_[j] = std::min(inkTop_[j], y);
        inkBottom_[j] = std::max(inkBottom_[j], y);
    }
    touch(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
}

[[gnu::always_inline]] inline std::pair<std::int64_t, std::int64_t> ColumnCoverage::middlesBetween(double left, double right) const {
    const auto from = std::max<std::int64_t>(floorToInteger(std::max(left * kInkSlices - inkBase_ - 0.5, -0x1p62)) + 1, 0);
    const auto to = std::min<std::int64_t>(floorToInteger(std::min(right * kInkSlices - inkBase_ - 0.5, 0x1p62)) + 1,
                                           static_cast<std::int64_t>(inkSpan_));
    return {from, std::max(from, to)};
}

template <ColumnCoverage::Ink ink, class Heights>
[[gnu::always_inline]] inline void ColumnCoverage::inkMiddles(std::pair<std::int64_t, std::int64_t> range, Heights heights) {
    const auto [from, to] = range;
    if (from >= to) return;
    if constexpr (ink == Ink::apart) {
        const double first = double(from) + 0.5 + inkBase_;
        Apart apart(*this, static_cast<std::size_t>(from), static_cast<std::size_t>(to));
        for (std::int64_t k = 0; k < to - from; ++k) {
            const auto [high, low] = heights((first + double(k)) / kInkSlices);
            const auto top = static_cast<float>(high), bottom = static_cast<float>(low);
            if (top <= bottom) apart.add(static_cast<std::size_t>(from + k), top, bottom);
        }
        return;
    }
    if constexpr (ink == Ink::meet) {
        // Joined to the open strand's range where it meets it, without branches; the rest apart.
        const double first = double(from) + 0.5 + inkBase_;
        float* inkTop = inkTop_.data() + from;
        float* inkBottom = inkBottom_.data() + from;
        const auto count = static_cast<std::int32_t>(to - from);
        apart_.resize(static_cast<std::size_t>(count));
        std::uint8_t* apart = apart_.data();
        for (std::int32_t k = 0; k < count; ++k) {
            const auto [high, low] = heights((first + double(k)) / kInkSlices);
            const auto top = static_cast<float>(high), bottom = static_cast<float>(low);
            const float strandTop = inkTop[k], strandBottom = inkBottom[k];
            const bool inside = top <= bottom, meets = inside & (top <= strandBottom) & (bottom >= strandTop);
            inkTop[k] = std::min(strandTop, meets ? top : kNone);
            inkBottom[k] = std::max(strandBottom, meets ? bottom : -kNone);
            apart[k] = static_cast<std::uint8_t>(inside & !meets);
        }
        const bool any = std::memchr(apart, 1, apart_.size()) != nullptr;
        if (any) {
            Apart held(*this, static_cast<std::size_t>(from), static_cast<std::size_t>(to));
            for (std::int32_t k = 0; k < count; ++k) {
                if (!apart[k]) continue;
                const auto [high, low] = heights((first + double(k)) / kInkSlices);
                held.add(static_cast<std::size_t>(from + k), static_cast<float>(high), static_cast<float>(low));
            }
        }
        return;
    }
    // Counted in 32 bits from `from`, which vectors convert to doubles.
    const double first = double(from) + 0.5 + inkBase_;
    float* inkTop = inkTop_.data() + from;
    float* inkBottom = inkBottom_.data() + from;
    const auto count = static_cast<std::int32_t>(to - from);
    for (std::int32_t k = 0; k < count; ++k) {
        const auto [high, low] = heights((first + double(k)) / kInkSlices);
        const auto top = static_cast<float>(high), bottom = static_cast<float>(low);
        const bool inside = top <= bottom;
        inkTop[k] = std::min(inkTop[k], inside ? top : kNone);
        inkBottom[k] = std::max(inkBottom[k], inside ? bottom : -kNone);
    }
    touch(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
}

template <ColumnCoverage::Ink ink>
[[gnu::always_inline]] inline void ColumnCoverage::inkBand(double xa, double ya, double xb, double yb) {
    const double dx = xb - xa, dy = yb - ya, length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0)) return;
    const double ux = dx / length, uy = dy / length;
    // The band reaches hw |uy| beyond the piece's ends in x. At x, it holds the heights within hw of
    // the piece's line (a slab hw / |ux| to either side of its height there) that lie between the
    // lines square to it through its ends. An upright or a level piece's slab that does not bound the
    // heights is as good as none: its x range bounds them.
    const double reach = halfWidth_ * std::abs(uy);
    constexpr double unbounded = 0x1p40;
    const double across = ux != 0.0 ? uy / ux : 0.0, half = ux != 0.0 ? halfWidth_ / std::abs(ux) : unbounded;
    const double along = uy != 0.0 ? ux / uy : 0.0, end = uy != 0.0 ? length / uy : 0.0;
    const double endLow = uy != 0.0 ? std::min(0.0, end) : -unbounded, endHigh = uy != 0.0 ? std::max(0.0, end) : unbounded;
    inkMiddles<ink>(middlesBetween(std::min(xa, xb) - reach, std::max(xa, xb) + reach), [&](double x) {
        const double middle = ya + (x - xa) * across, start = ya - (x - xa) * along;
        return std::pair{std::max(middle - half, start + endLow), std::min(middle + half, start + endHigh)};
    });
}

TINCTURA_WIDE_VECTOR_CLONES
void ColumnCoverage::inkColumn(const PixelColumn& c, std::span<const PixelColumn::Stretch> stretches) {
    // The ink of each half slice: the segments through the slices' points, and the tops and bottoms
    // of a thin line's slices of more than one, whose top or bottom lies within half the line's width
    // of it, each widened by what a slope adds to the stroke's height (the widening to either side
    // already gives hw |s| of hw sqrt(1 + s^2)).
    //
    // Neighbouring slices that one segment crosses, with no point between them, are inked along it at
    // once, from its left end in the first of them to its right end in the last: a sparse line so
    // costs a band a segment rather than one a slice.
    bool inRun = false;
    kit::Point runFrom{}, runTo{};
    // The joins at the slices' points, added once the line's own ink is in the strand, which they meet.
    std::array<Joint, kSlices * PixelColumn::kStretchPoints> joints;
    std::size_t jointCount = 0;
    const auto endRun = [&](kit::Point to) {
        if (inRun) inkBand<Ink::spread>(runFrom.x, runFrom.y, to.x, to.y);
        inRun = false;
    };
    std::size_t nth = 0;
    for (int k = 0; k < kSlices; ++k) {
        if (!(c.top[k] <= c.bottom[k])) {
            nth += c.pointed >> k & 1;
            endRun(runTo);
            continue;
        }
        if (c.straight >> k & 1) {
            // One segment crosses the slice from edge to edge: each height is reached at one place.
            const double left = double(c.pixel) + double(k) / kSlices;
            const bool topOnLeft = std::abs(c.topX[k] - left) <= std::abs(c.bottomX[k] - left);
            if (!inRun) runFrom = {left, topOnLeft ? c.top[k] : c.bottom[k]};
            inRun = true;
            runTo = {left + 1.0 / kSlices, topOnLeft ? c.bottom[k] : c.top[k]};
            continue;
        }
        const PixelColumn::Stretch* points = c.pointed >> k & 1 ? &stretches[nth++] : nullptr;
        if (points) {
            // The segments between the slice's points, each with the join at its points; of the ones
            // across its edges, the one on the left ends the run and the one on the right starts the
            // next. A line that turns back in the slice (the last of its pass) enters and leaves on the
            // same side: its segment in goes on into the pass's other slices, if any.
            const PixelColumn::Stretch& s = *points;
            const kit::Point first = s.at[0], last = s.at[s.count - 1];
            for (std::size_t i = 0; i < s.count; ++i)
                joints[jointCount++] = {i == 0 ? s.before : s.at[i - 1], s.at[i], i + 1 == s.count ? s.after : s.at[i + 1]};
            for (std::size_t i = 1; i < s.count; ++i) inkBand<Ink::spread>(s.at[i - 1].x, s.at[i - 1].y, s.at[i].x, s.at[i].y);
            const bool turnsBack = s.in.x == s.out.x;
            const bool enteredOnLeft = turnsBack ? s.in.x < first.x : s.in.x < s.out.x;
            if (turnsBack) inkBand<Ink::spread>(last.x, last.y, s.out.x, s.out.y);
            if (enteredOnLeft) {
                if (!inRun) runFrom = s.in;
                inRun = true;
                endRun(first);
                if (turnsBack) continue;
                runFrom = last;
                inRun = true;
                runTo = s.out;
            } else {
                if (!turnsBack) {
                    if (!inRun) runFrom = s.out;
                    inRun = true;
                    endRun(last);
                } else {
                    endRun(runTo);
                }
                runFrom = first;
                inRun = true;
                runTo = s.in;
            }
            continue;
        }
        endRun(runTo);
        // The top edge of the ink follows where the line reaches its top, the bottom edge where it
        // reaches its bottom: the line's height range is all inked where both reach.
        const double slope = double(c.bottom[k] - c.top[k]) * kSlices;
        const auto extra = static_cast<float>(halfWidth_ * (std::sqrt(1 + slope * slope) - slope));
        widen(c.topX[k], c.top[k] - extra);
        widen(c.bottomX[k], c.bottom[k] + extra);
    }
    endRun(runTo);
    for (std::size_t j = 0; j < jointCount; ++j) addJoint(joints[j]);
}

void ColumnCoverage::endStrand() {
    inStrand_ = false;
    direction_ = 0;
    if (touchedFrom_ >= touchedTo_) return;
    Apart apart(*this, touchedFrom_, touchedTo_);
    for (std::size_t i = touchedFrom_; i < touchedTo_; ++i) {
        const float top = inkTop_[i], bottom = inkBottom_[i];
        if (!(top <= bottom)) continue;
        inkTop_[i] = kNone;
        inkBottom_[i] = -kNone;
        apart.add(i, top, bottom);
    }
    touchedFrom_ = inkSpan_;
    touchedTo_ = 0;
}

const kit::AlphaMask& ColumnCoverage::finish() {
    mask_.reset(0, 0, 0, 0);
    if (!inking_) return mask_;
    endStrand();
    inking_ = false;
    heldFrom_ = std::min(heldFrom_, sampled_.from());
    heldTo_ = std::max(heldTo_, sampled_.to());
    if (heldFrom_ >= heldTo_) return mask_;
    float minY = kNone, maxY = -kNone;
    for (std::size_t i = heldFrom_; i < heldTo_; ++i)
        for (int r = 0; r < 2; ++r) {
            minY = std::min(minY, held_[i].top[r]);
            maxY = std::max(maxY, held_[i].bottom[r]);
        }
    minY = std::min(minY, static_cast<float>(sampled_.top()));
    maxY = std::max(maxY, static_cast<float>(sampled_.bottom()));
    const double clipTop = std::floor(clip_.minY()), clipBottom = std::ceil(clip_.maxY());
    const auto clipLeft = static_cast<std::int64_t>(std::floor(clip_.minX()));
    const auto clipRight = static_cast<std::int64_t>(std::ceil(clip_.maxX()));
    const double y0 = std::max(clipTop, std::floor(double(minY))), y1 = std::min(clipBottom, std::ceil(double(maxY)));
    const std::int64_t x0 = std::max(first_ + std::int64_t(heldFrom_ / kInkSlices), clipLeft);
    const std::int64_t x1 = std::min(first_ + std::int64_t((heldTo_ - 1) / kInkSlices), clipRight - 1);
    if (!(y0 < y1) || x0 > x1) return mask_;
    mask_.reset(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0 + 1), static_cast<int>(y1 - y0));

    // Each pixel column: the half slices' ink, a sixteenth of the pixel's width each, summed per row.
    // A row inside a half slice's ink gets a sixteenth from it, counted by a running sum of where the
    // inks start and end; a row where one ends part-way gets that sixteenth less the share of the row
    // it leaves out. A sampled half slice gives a row a sixteenth of the share of its samples set there.
    const auto height = static_cast<std::size_t>(mask_.height);
    inkEdges_.assign(height + 1, 0);
    leftOut_.assign(height, 0.0);
    for (std::int64_t px = x0; px <= x1; ++px) {
        std::size_t touchedFrom = height, touchedTo = 0;
        const auto addInk = [&](float inkTop, float inkBottom) {
            const double top = std::max(double(inkTop), y0), bottom = std::min(double(inkBottom), y1);
            if (!(top < bottom)) return;
            const auto r0 = static_cast<std::size_t>(top - y0), r1 = static_cast<std::size_t>(std::ceil(bottom - y0));
            ++inkEdges_[r0];
            --inkEdges_[r1];
            leftOut_[r0] += top - (y0 + double(r0));
            leftOut_[r1 - 1] += (y0 + double(r1)) - bottom;
            touchedFrom = std::min(touchedFrom, r0);
            touchedTo = std::max(touchedTo, r1);
        };
        const auto c = static_cast<std::size_t>(px - first_);
        if (!sampled_.sampled(c * kInkSlices)) {
            for (std::size_t i = c * kInkSlices; i < (c + 1) * kInkSlices; ++i) {
                // The held ranges lie apart.
                addInk(held_[i].top[0], held_[i].bottom[0]);
                addInk(held_[i].top[1], held_[i].bottom[1]);
            }
        } else {
            std::array<SampledInk::Range, 2 * kInkSlices> ranges;
            for (std::size_t k = 0; k < kInkSlices; ++k)
                for (int r = 0; r < 2; ++r) ranges[2 * k + r] = {held_[c * kInkSlices + k].top[r], held_[c * kInkSlices + k].bottom[r]};
            sampled_.markPixelColumn(c * kInkSlices, ranges);
            // The sampled rows from the mask's first row.
            const auto skipped = static_cast<std::size_t>(y0 - std::floor(clip_.minY()));
            sampled_.forEachRow(c * kInkSlices, [&](std::size_t row, int count) {
                if (row < skipped || row - skipped >= height) return;
                const std::size_t r = row - skipped;
                leftOut_[r] -= double(count) / SampledInk::kDown;
                touchedFrom = std::min(touchedFrom, r);
                touchedTo = std::max(touchedTo, r + 1);
            });
        }
        const auto column = static_cast<std::size_t>(px - x0);
        int inside = 0;
        for (std::size_t r = touchedFrom; r < touchedTo; ++r) {
            inside += inkEdges_[r];
            inkEdges_[r] = 0;
            const auto coverage = static_cast<float>((inside - leftOut_[r]) / kInkSlices);
            leftOut_[r] = 0.0;
            // Rounded half up, as lround rounds these non-negative values, without a library call.
            mask_.row(static_cast<int>(r))[column] = static_cast<std::uint8_t>(double(std::min(1.0f, coverage) * 255) + 0.5);
        }
        if (touchedTo > touchedFrom) inkEdges_[touchedTo] = 0;
    }
    return mask_;
}

void ColumnCoverage::addJoin(kit::Point v, kit::Point in, kit::Point out, bool mitred) {
    // The join lies on the outer side of the turn, between the corners of the two segments' edges
    // there: a bevel, or up to the point where those edges meet for a turn the stroke mitres. For a
    // turn by d, the bevel's area is hw^2 sin(d) / 2 and the miter's hw^2 tan(d / 2): one that covers
    // too little of a pixel to be seen is left out, as the joins of most of a curve's slight turns and
    // the bevels where a steep line turns back.
    const double cross = in.x * out.y - in.y * out.x, dot = in.x * out.x + in.y * out.y;
    const double hw = halfWidth_, area = hw * hw * std::abs(cross) / (mitred ? 1.0 + dot : 2.0);
    if (!(area >= kLeastJoin)) return;
    const double side = cross > 0 ? 1.0 : -1.0;
    const kit::Point n1{side * in.y, -side * in.x}, n2{side * out.y, -side * out.x};
    const kit::Point c1{v.x + hw * n1.x, v.y + hw * n1.y}, c2{v.x + hw * n2.x, v.y + hw * n2.y};
    if (!mitred) {
        const std::array<kit::Point, 3> bevel{v, c1, c2};
        trace(bevel);
        return;
    }
    const double reach = hw / (1.0 + n1.x * n2.x + n1.y * n2.y);
    const std::array<kit::Point, 4> miter{v, c1, kit::Point{v.x + reach * (n1.x + n2.x), v.y + reach * (n1.y + n2.y)}, c2};
    trace(miter);
}

void ColumnCoverage::addJoint(const Joint& joint, bool everyMiter) {
    const double inX = joint.at.x - joint.before.x, inY = joint.at.y - joint.before.y;
    const double outX = joint.after.x - joint.at.x, outY = joint.after.y - joint.at.y;
    const double inLength = std::sqrt(inX * inX + inY * inY), outLength = std::sqrt(outX * outX + outY * outY);
    if (!(inLength > 0) || !(outLength > 0) || !std::isfinite(inLength) || !std::isfinite(outLength)) return;
    // In columns, the miters of turns by 30 degrees or more are the mitred turns', found between the
    // line's own points, where the points here may be a straight run's ends; a slighter turn's miter
    // reaches little beyond its bevel (3.5 % of the half width at 30 degrees), where the stroke mitres it.
    const kit::Point in{inX / inLength, inY / inLength}, out{outX / outLength, outY / outLength};
    const double dot = in.x * out.x + in.y * out.y;
    addJoin(joint.at, in, out, (everyMiter || dot > kSlightTurn) && 2.0 <= (1.0 + dot) * miterLimit_ * miterLimit_);
}

TINCTURA_WIDE_VECTOR_CLONES
void ColumnCoverage::trace(std::span<const kit::Point> corners) {
    // A convex outline holds, at x, the heights that lie on the inner side of each of its edges: above
    // some of them, below the others. Its upright edges bound it in x only.
    constexpr std::size_t most = 4;
    std::array<double, most> lowSlope{}, lowAt{}, highSlope{}, highAt{};
    lowAt.fill(-kNone);
    highAt.fill(kNone);
    double area = 0, minX = corners[0].x, maxX = minX;
    for (std::size_t e = 0; e < corners.size(); ++e) {
        const kit::Point p = corners[e], q = corners[(e + 1) % corners.size()];
        area += p.x * q.y - q.x * p.y;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    if (!(area != 0) || !std::isfinite(area)) return;
    // A line drawn point by point has its joins sampled, but for tall ones; a line in columns has them
    // meet its own ink in its strand.
    if (pointByPoint_) {
        double minY = corners[0].y, maxY = minY;
        for (const kit::Point& c : corners) {
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        if (!isTall(maxX - minX, maxY - minY)) {
            sampled_.markConvex(corners);
            return;
        }
    }
    for (std::size_t e = 0; e < corners.size() && e < most; ++e) {
        const kit::Point p = corners[e], q = corners[(e + 1) % corners.size()];
        if (p.x == q.x) continue;
        // Going round with the inside on the left of each edge (y to the left of x: a positive area),
        // an edge that runs towards larger x has the inside at larger y: it bounds the top.
        const bool boundsTop = (q.x > p.x) == (area > 0);
        const double slope = (q.y - p.y) / (q.x - p.x), at = p.y - slope * p.x;
        (boundsTop ? lowSlope : highSlope)[e] = slope;
        (boundsTop ? lowAt : highAt)[e] = at;
    }
    inkMiddles<Ink::meet>(middlesBetween(minX, maxX), [&](double x) {
        double high = -kNone, low = kNone;
        for (std::size_t e = 0; e < most; ++e) {
            high = std::max(high, lowAt[e] + lowSlope[e] * x);
            low = std::min(low, highAt[e] + highSlope[e] * x);
        }
        return std::pair{high, low};
    });
}

} // namespace charting
