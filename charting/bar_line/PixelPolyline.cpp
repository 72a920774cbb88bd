#include "charting/bar_line/PixelPolyline.h"
#include "charting/bar_line/WideVectorClones.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace charting {

namespace {

// Enough for four points in every slice of a wide screen; more only when the line has more points.
constexpr std::size_t mergedReserve = 4 * 4096;
// A segment across at most this many slices puts the heights it passes in each slice it crosses
// without a point; a longer one (across a gap in x, or to a point far away) goes to the sink whole.
constexpr std::int64_t crossedSlices = 8;

} // namespace

void PixelPolyline::Extremes::start(kit::Point p) {
    first = lowest = highest = last = p;
    lowestAt = highestAt = 0;
    count = 1;
}

void PixelPolyline::begin(const kit::AffineTransform& toDevice, Reduction reduction, std::size_t expectedPoints,
                          double miterLimit, ColumnSink* sink) {
    merging_ = reduction != Reduction::everyPoint && toDevice.b == 0.0 && toDevice.c == 0.0 && toDevice.a != 0.0;
    ranging_ = merging_ && reduction == Reduction::columns && sink != nullptr;
    sink_ = ranging_ ? sink : nullptr;
    stretchesUpTo_ = ranging_ ? sink->stretchesUpTo() : 0;
    toDevice_ = toDevice;
    open_ = false;
    direction_ = 0;
    points_.clear();
    starts_.clear();
    startsSubpath_ = true;
    turns_.clear();
    keptCount_ = keptFrom_ = 2;
    straight_.held = false;
    // A stroke mitres a turn whose interior angle t has 1 / sin(t / 2) within the limit, that is
    // cos t <= 1 - 2 / limit^2; cos t is minus the cosine between the two segments.
    miterLimit_ = std::max(1.0, miterLimit);
    const double sharpest = 1.0 - 2.0 / (miterLimit_ * miterLimit_);
    mitredSquared_ = sharpest > 0.0 ? sharpest * sharpest : 0.0;
    // Two segments within an angle a of upright turn by at most 2a: less than the 30 degrees that
    // count (a below 15 degrees), and, turning back, more sharply than the limit mitres (a below
    // asin(1 / limit)). The margin keeps the bound's own rounding on the safe side.
    steep_ = std::max(std::sqrt(miterLimit_ * miterLimit_ - 1.0), 3.8) * 1.001;
    pending_.clear();
    if (!ranging_) points_.reserve(merging_ ? std::min(expectedPoints, mergedReserve) : expectedPoints);
}

namespace {

using Four = double __attribute__((vector_size(32)));
using FourBits = std::uint64_t __attribute__((vector_size(32)));

// Four values on the grid as toRasterGrid() puts them, without the clamp. Inlined into the copies for
// wider vectors: a call would pass the vectors in another way than each copy expects.
[[gnu::always_inline]] inline void fourOnGrid(const double* values, const Four& scale, const Four& bias, Four& grid) {
    // Memory is read with memcpy: the arrays need not be aligned to the vectors.
    std::memcpy(&grid, values, sizeof grid);
    grid = grid * scale + bias - bias;
}

// Puts `groups` groups of sixteen points (xs, ys, in device pixels) on the grid as toRasterGrid()
// does, and sets bit i of `flat` (64 points a word) when the segment into point i (from the point
// before it) has a length and is less than steep, and of `level` when it does not rise (known only in
// a group that moves in x); bit 0 means nothing. A segment of no length makes no join: neither turn
// beside it is mitred. False when a point may lie so far beyond any surface that the grid clamps it:
// the caller then takes toRasterGrid() itself.
//
// Four points at a time, without branches, but for one a group: a segment that stays in its grid
// column has no run, and is steep or of no length, so a group whose points all stay in the grid
// column of the one before them needs no heights. A long line in a pixel column of thousands of
// points moves to the next grid column once in dozens of points.
TINCTURA_WIDE_VECTOR_CLONES
bool searchGroups(const double* xs, const double* ys, std::uint64_t* flat, std::uint64_t* level, std::size_t groups,
                  double steep, double gridScale) {
    const FourBits magnitude = FourBits{} + ~(std::uint64_t(1) << 63);
    const FourBits bit = {1, 2, 4, 8}, before = {3, 4, 5, 6};
    const Four bias = Four{} + 0x1.8p52, scale = Four{} + gridScale;
    // The bits of every coordinate on the grid taken together: their exponent bounds all of them.
    FourBits reached{};
    // The point before each of a block's: the last of the block before, then the block's first three.
    Four lastX, lastY;
    fourOnGrid(xs, scale, bias, lastX);
    fourOnGrid(ys, scale, bias, lastY);
    for (std::size_t g = 0; g < groups; ++g) {
        std::array<Four, 4> runs;
        FourBits moved{};
        const Four firstY = lastY;
        for (std::size_t k = 0; k < 4; ++k) {
            Four gx;
            fourOnGrid(xs + 16 * g + 4 * k, scale, bias, gx);
            runs[k] = (Four)((FourBits)(gx - __builtin_shuffle(lastX, gx, before)) & magnitude);
            moved |= (FourBits)(runs[k] > 0.0);
            reached |= (FourBits)gx;
            lastX = gx;
        }
        if (g % 4 == 0) flat[g / 4] = level[g / 4] = 0;
        if ((moved[0] | moved[1] | moved[2] | moved[3]) == 0) {
            fourOnGrid(ys + 16 * g + 12, scale, bias, lastY);
            reached |= (FourBits)lastY;
            continue;
        }
        FourBits bits{}, levelBits{};
        lastY = firstY;
        for (std::size_t k = 0; k < 4; ++k) {
            Four gy;
            fourOnGrid(ys + 16 * g + 4 * k, scale, bias, gy);
            const Four rise = (Four)((FourBits)(gy - __builtin_shuffle(lastY, gy, before)) & magnitude);
            reached |= (FourBits)gy;
            bits |= ((FourBits)((rise <= steep * runs[k]) & (runs[k] > 0.0)) & bit) << (4 * k);
            levelBits |= ((FourBits)(rise == 0.0) & bit) << (4 * k);
            lastY = gy;
        }
        flat[g / 4] |= (bits[0] | bits[1] | bits[2] | bits[3]) << (16 * (g % 4));
        level[g / 4] |= (levelBits[0] | levelBits[1] | levelBits[2] | levelBits[3]) << (16 * (g % 4));
    }
    // Below 2^50 the grid neither clamps nor loses the rounding.
    const FourBits farOff = (reached & magnitude) >= std::bit_cast<std::uint64_t>(0x1p50);
    return (farOff[0] | farOff[1] | farOff[2] | farOff[3]) == 0;
}

} // namespace

void PixelPolyline::findCandidates() {
    const std::size_t n = keptCount_;
    // On the grid, and whether the segment into each point is less than steep. Points past n in the
    // last group are looked at too, and left alone.
    if (!searchGroups(keptX_.data(), keptY_.data(), flat_.data(), level_.data(), (n + 15) / 16, steep_, kRasterGrid)) {
        flat_.fill(0);
        level_.fill(0);
        for (std::size_t i = 1; i < n; ++i) {
            const kit::Point from = onGrid(i - 1), to = onGrid(i);
            const double dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
            if (dy <= steep_ * dx && dx > 0.0) flat_[i / 64] |= std::uint64_t(1) << (i % 64);
        }
    }
    // The turns at the points that have one before and after them, and were not searched before: a
    // candidate where the segment into or out of it is less than steep, taken a word of flags at once,
    // but for one between two segments that do not rise (a level line's points, which make no turn).
    // Most candidates do not bend enough: those that do are gathered without branching on it.
    const std::size_t from = std::max<std::size_t>(keptFrom_ + 1, 1), to = n - 1;
    std::size_t bending = 0;
    for (std::size_t w = from / 64; w * 64 < to; ++w) {
        const std::uint64_t next = w + 1 < flat_.size() ? flat_[w + 1] : 0;
        const std::uint64_t nextLevel = w + 1 < level_.size() ? level_[w + 1] : 0;
        std::uint64_t turns = (flat_[w] | (flat_[w] >> 1) | (next << 63)) & ~(level_[w] & ((level_[w] >> 1) | (nextLevel << 63)));
        // Only the turns in from .. to - 1.
        if (w == from / 64) turns &= ~std::uint64_t(0) << (from % 64);
        if ((w + 1) * 64 > to) turns &= (std::uint64_t(1) << (to % 64)) - 1;
        for (; turns != 0; turns &= turns - 1) {
            const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(turns));
            bending_[bending] = static_cast<std::uint16_t>(i);
            bending += bendsEnough(cornerAt(i));
        }
    }
    for (std::size_t k = 0; k < bending; ++k) addIfMitred(cornerAt(bending_[k]));
    keptX_[0] = keptX_[n - 2];
    keptY_[0] = keptY_[n - 2];
    keptX_[1] = keptX_[n - 1];
    keptY_[1] = keptY_[n - 1];
    keptFrom_ -= std::min(keptFrom_, n - 2);
    keptCount_ = 2;
}

PixelPolyline::Corner PixelPolyline::cornerAt(std::size_t i) const {
    const kit::Point before = onGrid(i - 1), corner = onGrid(i), after = onGrid(i + 1);
    return {corner, {corner.x - before.x, corner.y - before.y}, {after.x - corner.x, after.y - corner.y}};
}

bool PixelPolyline::bendsEnough(const Corner& c) const {
    // The cosine between the segments below the bound for the turn's side: a repeated point (a
    // segment of no length) makes no join and never does.
    const double dot = c.in.x * c.out.x + c.in.y * c.out.y;
    const double lengths = (c.in.x * c.in.x + c.in.y * c.in.y) * (c.out.x * c.out.x + c.out.y * c.out.y);
    // The side picks its bound by index: which side a crowded line turns to is a coin toss.
    const std::array<double, 2> bound{mitredSquared_, kBendsSquared};
    return dot * dot < bound[dot >= 0.0] * lengths;
}

void PixelPolyline::addIfMitred(const Corner& c) {
    const kit::Point in = MiterTurn::unit(c.in.x, c.in.y), out = MiterTurn::unit(c.out.x, c.out.y);
    // The miter reaches 1 / cos(d / 2) half widths from the corner, d the angle the line turns by.
    const double turnCosine = in.x * out.x + in.y * out.y;
    if (2.0 > (1.0 + turnCosine) * miterLimit_ * miterLimit_) return;
    // A corner millions of pixels out is never seen, nor its miter. A segment from there keeps its
    // direction, in smaller whole numbers.
    constexpr double whole = std::numeric_limits<std::int32_t>::max();
    if (std::abs(c.at.x) > whole || std::abs(c.at.y) > whole) return;
    const double inScale = std::min(1.0, whole / std::max(std::abs(c.in.x), std::abs(c.in.y)));
    const double outScale = std::min(1.0, whole / std::max(std::abs(c.out.x), std::abs(c.out.y)));
    const auto toWhole = [](double v) { return static_cast<std::int32_t>(v); };
    turns_.push_back({toWhole(c.at.x), toWhole(c.at.y), toWhole(c.in.x * inScale), toWhole(c.in.y * inScale),
                      toWhole(c.out.x * outScale), toWhole(c.out.y * outScale)});
}

TINCTURA_WIDE_VECTOR_CLONES
void PixelPolyline::add(std::span<const kit::Point> points) {
    if (!merging_) {
        for (const kit::Point& p : points) add(p);
        return;
    }
    const double a = toDevice_.a, tx = toDevice_.tx, d = toDevice_.d, ty = toDevice_.ty;
    for (std::size_t i = 0; i < points.size();) {
        // A point that opens a slice, or the first of all, goes the general way, and so does one left
        // out, which breaks the line.
        add(points[i++]);
        if (straight_.held) {
            // The points that go on a straight run, held back one after another as holdOnStraight()
            // holds them; the first that does not goes the general way.
            const double fromX = a * straight_.from.x + tx, fromY = d * straight_.from.y + ty;
            Straight run = straight_;
            std::size_t kept = keptCount_;
            for (; i < points.size(); ++i) {
                const kit::Point p = points[i];
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) break;
                const double x = a * p.x + tx, y = d * p.y + ty;
                if (!run.takes(x - fromX, y - fromY)) break;
                run.last = p;
                keptX_[kept] = x;
                keptY_[kept] = y;
                if (++kept == kTurnBatch) {
                    keptCount_ = kept;
                    findCandidates();
                    kept = keptCount_;
                }
            }
            straight_ = run;
            keptCount_ = kept;
            continue;
        }
        if (!open_) continue;
        const std::int64_t open = slice_;
        Extremes slice = inSlice_;
        std::size_t kept = keptCount_;
        for (; i < points.size(); ++i) {
            const kit::Point p = points[i];
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) break;
            const double x = a * p.x + tx;
            if (sliceOfDevice(x) != open) break;
            if (ranging_) {
                keptX_[kept] = x;
                keptY_[kept] = d * p.y + ty;
                if (++kept == kTurnBatch) {
                    keptCount_ = kept;
                    findCandidates();
                    kept = keptCount_;
                }
            }
            slice.take(p);
        }
        inSlice_ = slice;
        keptCount_ = kept;
    }
}

void PixelPolyline::addToNewSlice(kit::Point p) {
    if (!merging_) {
        emit(p);
        return;
    }
    const std::int64_t slice = sliceOf(p.x);
    const std::int64_t step = open_ ? slice - slice_ : 0;
    const kit::Point before = inSlice_.last;
    const bool hasBefore = open_;
    next_ = p;
    hasNext_ = true;
    if (ranging_ && std::abs(step) > 1 && std::abs(step) <= crossedSlices) crossSlices(p, slice);
    const bool far = ranging_ && std::abs(step) > crossedSlices;
    if (open_ && std::abs(slice - slice_) == 1) {
        // Where the segment from the open slice's last point crosses the edge between the two.
        const double edge = static_cast<double>(std::max(slice, slice_)) / PixelColumn::kSlices;
        stepTo(slice, ranging_ ? heightAt(inSlice_.last, p, edge) : p.y);
    } else {
        closeSlice(inSlice_.last.y, false, false);
        // Slices of one pixel share their index divided by eight, rounded down.
        const std::int64_t pixel = slice >> 3;
        if (open_ && pixel != pixel_) closePixel();
        if (far) sink_->addSegment(toDevice(inSlice_.last), toDevice(p));
        enteredFromNeighbour_ = false;
        entryRight_ = false;
        entryY_ = p.y;
        direction_ = 0;
        slice_ = slice;
        pixel_ = pixel;
    }
    open_ = true;
    inSlice_.start(p);
    before_ = before;
    hasBefore_ = hasBefore;
}

double PixelPolyline::heightAt(kit::Point from, kit::Point to, double edge) const {
    const double x0 = toDevice_.a * from.x + toDevice_.tx, x1 = toDevice_.a * to.x + toDevice_.tx;
    const double t = x1 != x0 ? std::clamp((edge - x0) / (x1 - x0), 0.0, 1.0) : 0.0;
    return from.y + t * (to.y - from.y);
}

void PixelPolyline::stepTo(std::int64_t next, double edgeY) {
    const int direction = next > slice_ ? 1 : -1;
    closeSlice(edgeY, direction < 0, true);
    // A line that turns back in x starts another pass through the column: each pass is inked apart.
    const std::int64_t pixel = next >> 3;
    if (pixel != pixel_ || (direction_ != 0 && direction != direction_)) closePixel();
    direction_ = direction;
    enteredFromNeighbour_ = true;
    entryRight_ = direction < 0;
    entryY_ = edgeY;
    slice_ = next;
    pixel_ = pixel;
}

void PixelPolyline::crossSlices(kit::Point to, std::int64_t toSlice) {
    const kit::Point from = inSlice_.last;
    const std::int64_t direction = toSlice > slice_ ? 1 : -1;
    // Where the segment crosses the left edge of a slice, in user space.
    const auto onEdge = [&](std::int64_t slice) {
        const double edge = static_cast<double>(slice) / PixelColumn::kSlices;
        return kit::Point{(edge - toDevice_.tx) / toDevice_.a, heightAt(from, to, edge)};
    };
    for (std::int64_t slice = slice_ + direction; slice != toSlice; slice += direction) {
        // A slice without a point of its own: its extremes are where the segment enters and leaves it.
        const kit::Point enters = onEdge(direction > 0 ? slice : slice + 1);
        stepTo(slice, enters.y);
        inSlice_.start(enters);
        inSlice_.take(onEdge(direction > 0 ? slice + 1 : slice));
        inSlice_.count = 0;
    }
}

void PixelPolyline::holdOnStraight(kit::Point p) {
    // A run starts only in another slice than the open one: a slice's own points are merged anyway.
    if (!open_ || (!straight_.held && sliceOf(p.x) == slice_)) {
        passOn(p);
        return;
    }
    const kit::Point from = straight_.held ? straight_.from : inSlice_.last;
    // As add(span) finds them, in device pixels.
    const double dx = (toDevice_.a * p.x + toDevice_.tx) - (toDevice_.a * from.x + toDevice_.tx);
    const double dy = (toDevice_.d * p.y + toDevice_.ty) - (toDevice_.d * from.y + toDevice_.ty);
    if (!straight_.held) {
        // Nor from a step shorter than a slice: such steps are merged in their slices.
        const double squared = dx * dx + dy * dy;
        if (!(squared >= 1.0 / (PixelColumn::kSlices * PixelColumn::kSlices)) || !std::isfinite(squared)) {
            passOn(p);
            return;
        }
        straight_ = {true, from, p, dx, dy, squared, squared * kStraight * kStraight};
        return;
    }
    if (straight_.takes(dx, dy)) {
        straight_.last = p;
        return;
    }
    passOnStraight();
    holdOnStraight(p);
}

void PixelPolyline::passOnStraight() {
    if (!straight_.held) return;
    straight_.held = false;
    passOn(straight_.last);
}

void PixelPolyline::breakLine() {
    passOnStraight();
    if (open_) {
        hasNext_ = false;
        closeSlice(inSlice_.last.y, false, false);
        closePixel();
        open_ = false;
    }
    // The turns are searched afresh from the next point: the last one before the break has none.
    keptCount_ = keptFrom_ = 2;
    direction_ = 0;
    startsSubpath_ = true;
    if (sink_) sink_->breakLine();
}

const std::vector<kit::Point>& PixelPolyline::finish() {
    breakLine();
    return points_;
}

void PixelPolyline::closeSlice(double exitY, bool exitLeft, bool toNeighbour) {
    if (!open_) return;
    if (!ranging_) {
        emitExtremes(inSlice_);
        return;
    }
    pending_.push_back({slice_, inSlice_, entryY_, enteredFromNeighbour_, exitY, entryRight_, exitLeft, toNeighbour,
                        hasBefore_ ? before_ : inSlice_.first, hasNext_ ? next_ : inSlice_.last, !hasBefore_ || !hasNext_});
}

void PixelPolyline::emitExtremes(const Extremes& e) {
    emit(e.first);
    emit(e.lowestAt < e.highestAt ? e.lowest : e.highest);
    emit(e.lowestAt < e.highestAt ? e.highest : e.lowest);
    emit(e.last);
}

TINCTURA_WIDE_VECTOR_CLONES
void PixelPolyline::closePixel() {
    if (!ranging_) return;
    // The column's turns, up to its last point (whose turn needs the next column's first point, kept
    // before this column closes).
    findCandidates();
    PixelColumn column;
    std::array<PixelColumn::Stretch, PixelColumn::kSlices> stretch;
    std::size_t stretches = 0;
    column.pixel = pixel_;
    column.top.fill(std::numeric_limits<float>::infinity());
    column.bottom.fill(-std::numeric_limits<float>::infinity());
    for (const Slice& slice : pending_) {
        // The heights the line reaches in the slice: where it enters and leaves (on the slice's edges)
        // and its extremes between.
        const Extremes& e = slice.extremes;
        const double left = static_cast<double>(slice.at) / PixelColumn::kSlices, right = left + 1.0 / PixelColumn::kSlices;
        const std::array<kit::Point, 4> reached{kit::Point{slice.entryRight ? right : left, slice.entryY}, e.lowest,
                                                e.highest, kit::Point{slice.exitLeft ? left : right, slice.exitY}};
        const auto k = static_cast<std::size_t>(slice.at - pixel_ * PixelColumn::kSlices);
        // Selected rather than branched on: which point is highest is a coin toss in a crowded column.
        float top = column.top[k], topX = column.topX[k], bottom = column.bottom[k], bottomX = column.bottomX[k];
        for (std::size_t r = 0; r < reached.size(); ++r) {
            const kit::Point p = reached[r];
            const auto x = static_cast<float>(r == 0 || r == 3 ? p.x : toDevice_.a * p.x + toDevice_.tx);
            const auto y = static_cast<float>(toDevice_.d * p.y + toDevice_.ty);
            const bool above = y < top, below = y > bottom;
            topX = above ? x : topX;
            top = above ? y : top;
            bottomX = below ? x : bottomX;
            bottom = below ? y : bottom;
        }
        if (e.count == 0) column.straight |= static_cast<std::uint8_t>(1u << k);
        // A slice where the line starts or ends is kept as its segments, whose ink ends where the line does.
        if (e.count >= 1 && (e.count <= stretchesUpTo_ || slice.endsLine)) {
            // The segments through the slice's points (or extremes), to where they cross its edges; a
            // segment to a point further away is drawn whole on its own, and the line's own ends have none.
            const auto device = [&](std::size_t r) {
                return kit::Point{r == 0 || r == 3 ? reached[r].x : toDevice_.a * reached[r].x + toDevice_.tx,
                                  toDevice_.d * reached[r].y + toDevice_.ty};
            };
            PixelColumn::Stretch& st = stretch[k];
            // The extremes by where they come in the slice, each once.
            std::array<std::pair<std::size_t, kit::Point>, 4> ordered{{{0, e.first}, {e.lowestAt, e.lowest},
                                                                       {e.highestAt, e.highest}, {e.count - 1, e.last}}};
            std::ranges::sort(ordered, {}, &std::pair<std::size_t, kit::Point>::first);
            st.count = 0;
            for (std::size_t r = 0; r < ordered.size(); ++r)
                if (r == 0 || ordered[r].first != ordered[r - 1].first) st.at[st.count++] = toDevice(ordered[r].second);
            st.in = slice.enteredFromNeighbour ? device(0) : st.at[0];
            st.out = slice.exitToNeighbour ? device(3) : st.at[st.count - 1];
            st.before = toDevice(slice.before);
            st.after = toDevice(slice.after);
            column.pointed |= static_cast<std::uint8_t>(1u << k);
        }
        column.top[k] = top;
        column.topX[k] = topX;
        column.bottom[k] = bottom;
        column.bottomX[k] = bottomX;
    }
    // The stretches of the slices that hold points, left to right.
    for (std::size_t k = 0; k < stretch.size(); ++k)
        if (column.pointed >> k & 1) stretch[stretches++] = stretch[k];
    sink_->addColumn(column, std::span(stretch.data(), stretches), turns_);
    pending_.clear();
    turns_.clear();
}

void PixelPolyline::emit(kit::Point p) {
    if (startsSubpath_) {
        starts_.push_back(points_.size());
        startsSubpath_ = false;
    } else if (points_.back() == p) {
        return;
    }
    points_.push_back(p);
}

} // namespace charting
