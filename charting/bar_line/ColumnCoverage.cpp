#include "charting/bar_line/ColumnCoverage.h"
#include "charting/bar_line/WideVectorClones.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>
#include <limits>
#include <optional>

namespace charting {

namespace {

constexpr int kSlices = DenseColumn::kSlices;
constexpr float kNone = std::numeric_limits<float>::infinity();
// The ink is computed in half slices: a slice's points reach half the line's width to either side of
// its middle, which is a half slice's edge.
constexpr int kInkSlices = 2 * kSlices;

// lround() without a library call, halves away from zero; `v` lies within 2^62 of zero.
std::int64_t roundToInteger(double v) {
    const auto whole = static_cast<std::int64_t>(v);
    const double rest = v - static_cast<double>(whole);
    return whole + (rest >= 0.5) - (rest <= -0.5);
}

// A miter's four edges, each from its left end to its right, for the height range of the miter
// between two x positions: where its edges enter, leave or end there.
class MiterOutline {
public:
    explicit MiterOutline(const std::array<kit::Point, 4>& corners) {
        for (std::size_t e = 0; e < corners.size(); ++e) {
            const kit::Point p = corners[e], q = corners[(e + 1) % corners.size()];
            const bool rightward = p.x <= q.x;
            edges_[e] = {rightward ? p : q, rightward ? q : p,
                         p.x == q.x ? 0.0 : (q.y - p.y) / (q.x - p.x)};
        }
    }
    // Top and bottom; top above bottom when the miter does not reach between x0 and x1.
    std::pair<double, double> heights(double x0, double x1) const {
        double top = kNone, bottom = -kNone;
        for (const Edge& e : edges_) {
            const double lo = std::max(x0, e.left.x), hi = std::min(x1, e.right.x);
            if (lo > hi) continue;
            // An upright edge reaches all of its heights at its one x.
            const double ya = e.left.x == e.right.x ? e.left.y : e.left.y + e.slope * (lo - e.left.x);
            const double yb = e.left.x == e.right.x ? e.right.y : e.left.y + e.slope * (hi - e.left.x);
            top = std::min({top, ya, yb});
            bottom = std::max({bottom, ya, yb});
        }
        return {top, bottom};
    }

private:
    struct Edge {
        kit::Point left, right;
        double slope;
    };
    std::array<Edge, 4> edges_;
};

} // namespace

TINCTURA_WIDE_VECTOR_CLONES
const kit::AlphaMask& ColumnCoverage::build(const std::vector<DenseColumn>& columns, const std::vector<MiterTurn>& turns,
                                            const std::vector<DenseColumn::Through>& throughs, double lineWidth,
                                            double miterLimit, const kit::Rect& deviceClip) {
    mask_.reset(0, 0, 0, 0);
    if (columns.empty() || !(lineWidth > 0) || deviceClip.isEmpty()) return mask_;
    // How many half slices a slice's ink reaches to either side of its middle: half the line's width.
    const int halfReach = std::clamp(static_cast<int>(std::lround(lineWidth / 2 * kInkSlices)), 1, 32 * kInkSlices);
    const double halfWidth = lineWidth / 2;

    std::int64_t first = columns.front().pixel, last = first;
    for (const DenseColumn& c : columns) {
        first = std::min(first, c.pixel);
        last = std::max(last, c.pixel);
    }
    // Only what the clip shows, with room for the ink that reaches into it from outside: the line's
    // half width, and a miter up to the limit's number of half widths.
    const auto clipLeft = static_cast<std::int64_t>(std::floor(deviceClip.minX()));
    const auto clipRight = static_cast<std::int64_t>(std::ceil(deviceClip.maxX()));
    const std::int64_t reach = static_cast<std::int64_t>(std::ceil(halfWidth * std::clamp(miterLimit, 1.0, 64.0))) + 1;
    first = std::max(first - reach, clipLeft - reach);
    last = std::min(last + reach, clipRight + reach);
    if (first > last) return mask_;

    // The ink of each half slice: the tops and bottoms of the slices whose top or bottom lies within
    // half the line's width of it, each widened by what a slope adds to the stroke's height (the
    // widening to either side already gives hw |s| of hw sqrt(1 + s^2)), then the miters.
    const auto inkSpan = static_cast<std::size_t>((last - first + 1) * kInkSlices);
    inkTop_.assign(inkSpan, kNone);
    inkBottom_.assign(inkSpan, -kNone);
    const auto inkBase = static_cast<double>(first * kInkSlices);
    // Widens the ink of the half slices within half the line's width of x to take in y.
    const auto widen = [&](double x, float y) {
        const auto from = roundToInteger(x * kInkSlices - inkBase) - halfReach;
        const auto to = std::min<std::int64_t>(from + 2 * halfReach, static_cast<std::int64_t>(inkSpan));
        for (auto j = static_cast<std::size_t>(std::max<std::int64_t>(from, 0)); j < static_cast<std::size_t>(std::max<std::int64_t>(to, 0)); ++j) {
            inkTop_[j] = std::min(inkTop_[j], y);
            inkBottom_[j] = std::max(inkBottom_[j], y);
        }
    };
    // Widens the ink of the half slices within half the line's width of a straight piece of the line
    // from (xa, ya) to (xb, yb) to take in the heights the piece passes within that reach of each.
    const auto widenAlong = [&](double xa, double ya, double xb, double yb) {
        if (xa > xb) {
            std::swap(xa, xb);
            std::swap(ya, yb);
        }
        // What the piece's slope adds to the stroke's height beyond hw |s|: hw (sqrt(1 + s^2) - |s|).
        const double rise = std::abs(yb - ya), run = xb - xa;
        const double length = std::hypot(run, rise) + rise;
        const auto extra = static_cast<float>(length > 0 ? halfWidth * run / length : halfWidth);
        const auto from = std::max<std::int64_t>(roundToInteger(xa * kInkSlices - inkBase) - halfReach, 0);
        const auto to = std::min<std::int64_t>(roundToInteger(xb * kInkSlices - inkBase) + halfReach, static_cast<std::int64_t>(inkSpan));
        const double slope = xb > xa ? (yb - ya) / (xb - xa) : 0.0;
        for (std::int64_t j = from; j < to; ++j) {
            // The places that widen() would spread to half slice j.
            const double lo = std::max(xa, (double(j - halfReach) + 0.5 + inkBase) / kInkSlices);
            const double hi = std::min(xb, (double(j + halfReach) + 0.5 + inkBase) / kInkSlices);
            if (lo > hi) continue;
            // An upright piece reaches all its heights at its one x.
            const double y0 = xb > xa ? ya + slope * (lo - xa) : ya, y1 = xb > xa ? ya + slope * (hi - xa) : yb;
            const auto i = static_cast<std::size_t>(j);
            inkTop_[i] = std::min(inkTop_[i], static_cast<float>(std::min(y0, y1)) - extra);
            inkBottom_[i] = std::max(inkBottom_[i], static_cast<float>(std::max(y0, y1)) + extra);
        }
    };
    // Inlined: out of line it would miss the wider vectors of the copies this function is built in.
    const auto inkColumn = [&](const DenseColumn& c) __attribute__((always_inline)) {
        if (c.pixel < first || c.pixel > last) return;
        // Neighbouring slices that one segment crosses, with no point between them, are inked along it
        // at once, from its left end in the first of them to its right end in the last: a sparse line
        // so costs a piece a segment rather than one a slice.
        bool inRun = false;
        kit::Point runFrom{}, runTo{};
        const auto endRun = [&](kit::Point to) {
            if (inRun) widenAlong(runFrom.x, runFrom.y, to.x, to.y);
            inRun = false;
        };
        for (int k = 0; k < kSlices; ++k) {
            if (!(c.top[k] <= c.bottom[k])) {
                endRun(runTo);
                continue;
            }
            const double slope = double(c.bottom[k] - c.top[k]) * kSlices;
            const auto extra = static_cast<float>(halfWidth * (std::sqrt(1 + slope * slope) - slope));
            if (c.straight >> k & 1) {
                // One segment crosses the slice from edge to edge: each height is reached at one place.
                const double left = double(c.pixel) + double(k) / kSlices;
                const bool topOnLeft = std::abs(c.topX[k] - left) <= std::abs(c.bottomX[k] - left);
                if (!inRun) runFrom = {left, topOnLeft ? c.top[k] : c.bottom[k]};
                inRun = true;
                runTo = {left + 1.0 / kSlices, topOnLeft ? c.bottom[k] : c.top[k]};
                continue;
            }
            if (c.bent >> k & 1) {
                // Two segments through the slice's one point: the left one ends the run, the right one
                // starts the next.
                const auto nth = static_cast<std::size_t>(std::popcount(c.bent & ((1u << k) - 1)));
                const DenseColumn::Through& t = throughs[c.throughsFrom + nth];
                const bool inOnLeft = t.in.x <= t.out.x;
                if (!inRun) runFrom = inOnLeft ? t.in : t.out;
                inRun = true;
                endRun(t.at);
                runFrom = t.at;
                inRun = true;
                runTo = inOnLeft ? t.out : t.in;
                continue;
            }
            endRun(runTo);
            // The top edge of the ink follows where the line reaches its top, the bottom edge where it
            // reaches its bottom: the line's height range is all inked where both reach.
            widen(c.topX[k], c.top[k] - extra);
            widen(c.bottomX[k], c.bottom[k] + extra);
        }
        endRun(runTo);
    };
    // A line that turns back in x passes through columns again. Each run of columns that steps one way
    // is a strand, inked alone: the first in inkTop_ and inkBottom_, each other one in their place
    // and then moved to strandInk_, so that the strands' inks are joined, not spanned, in a half slice.
    strandInk_.clear();
    std::size_t turnsFrom = 0;
    for (std::size_t begin = 0; begin < columns.size();) {
        std::size_t end = begin + 1;
        std::int64_t direction = 0, lowest = columns[begin].pixel, highest = lowest;
        for (; end < columns.size(); ++end) {
            const std::int64_t step = columns[end].pixel - columns[end - 1].pixel;
            const std::int64_t way = (step > 0) - (step < 0);
            if (way == 0 || (direction != 0 && way != direction)) break;
            direction = way;
            lowest = std::min(lowest, columns[end].pixel);
            highest = std::max(highest, columns[end].pixel);
        }
        const bool apart = begin > 0;
        if (apart) {
            inkTop_.swap(strandTop_);
            inkBottom_.swap(strandBottom_);
            inkTop_.assign(inkSpan, kNone);
            inkBottom_.assign(inkSpan, -kNone);
        }
        for (std::size_t c = begin; c < end; ++c) inkColumn(columns[c]);
        const std::size_t turnsTo = end == columns.size() ? turns.size() : std::min(columns[end - 1].turnsEnd, turns.size());
        for (; turnsFrom < turnsTo; ++turnsFrom) addMiter(turns[turnsFrom], halfWidth, first * kInkSlices);
        if (apart) {
            const auto from = static_cast<std::size_t>(std::clamp<std::int64_t>((lowest - reach - first) * kInkSlices, 0, std::int64_t(inkSpan)));
            const auto to = static_cast<std::size_t>(std::clamp<std::int64_t>((highest + reach + 1 - first) * kInkSlices, 0, std::int64_t(inkSpan)));
            for (std::size_t i = from; i < to; ++i)
                if (inkTop_[i] <= inkBottom_[i]) strandInk_.push_back({i, inkTop_[i], inkBottom_[i]});
            inkTop_.swap(strandTop_);
            inkBottom_.swap(strandBottom_);
        }
        begin = end;
    }
    std::ranges::stable_sort(strandInk_, {}, &StrandInk::at);
    float minY = kNone, maxY = -kNone;
    for (std::size_t i = 0; i < inkSpan; ++i) {
        minY = std::min(minY, inkTop_[i]);
        maxY = std::max(maxY, inkBottom_[i]);
    }
    for (const StrandInk& ink : strandInk_) {
        minY = std::min(minY, ink.top);
        maxY = std::max(maxY, ink.bottom);
    }
    const double clipTop = std::floor(deviceClip.minY()), clipBottom = std::ceil(deviceClip.maxY());
    const double y0 = std::max(clipTop, std::floor(double(minY))), y1 = std::min(clipBottom, std::ceil(double(maxY)));
    const std::int64_t x0 = std::max(first, clipLeft), x1 = std::min(last, clipRight - 1);
    if (!(y0 < y1) || x0 > x1) return mask_;
    mask_.reset(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0 + 1), static_cast<int>(y1 - y0));

    // Each pixel column: the half slices' ink, a sixteenth of the pixel's width each, summed per row.
    // A row inside a half slice's ink gets a sixteenth from it, counted by a running sum of where the
    // inks start and end; a row where one ends part-way gets that sixteenth less the share of the row
    // it leaves out.
    const auto height = static_cast<std::size_t>(mask_.height);
    inkEdges_.assign(height + 1, 0);
    leftOut_.assign(height, 0.0);
    std::size_t strand = 0;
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
        for (int k = 0; k < kInkSlices; ++k) {
            const auto i = static_cast<std::size_t>((px - first) * kInkSlices + k);
            while (strand < strandInk_.size() && strandInk_[strand].at < i) ++strand;
            if (strand == strandInk_.size() || strandInk_[strand].at != i) {
                addInk(inkTop_[i], inkBottom_[i]);
                continue;
            }
            // Strands that pass through the half slice: their inks joined where they overlap.
            joined_.clear();
            if (inkTop_[i] <= inkBottom_[i]) joined_.push_back({i, inkTop_[i], inkBottom_[i]});
            for (; strand < strandInk_.size() && strandInk_[strand].at == i; ++strand) joined_.push_back(strandInk_[strand]);
            std::ranges::sort(joined_, {}, &StrandInk::top);
            StrandInk open = joined_.front();
            for (const StrandInk& ink : joined_) {
                if (ink.top > open.bottom) {
                    addInk(open.top, open.bottom);
                    open = ink;
                }
                open.bottom = std::max(open.bottom, ink.bottom);
            }
            addInk(open.top, open.bottom);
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

void ColumnCoverage::addMiter(const MiterTurn& turn, double halfWidth, std::int64_t base) {
    const kit::Point v = turn.at(), in = turn.in(), out = turn.out();
    const double cross = in.x * out.y - in.y * out.x;
    if (cross == 0.0) return;
    // The miter lies on the outer side of the turn: between the corners of the two segments' edges
    // there and the point where those edges meet.
    const double side = cross > 0 ? 1.0 : -1.0;
    const kit::Point n1{side * in.y, -side * in.x}, n2{side * out.y, -side * out.x};
    const double reach = halfWidth / (1.0 + n1.x * n2.x + n1.y * n2.y);
    const std::array<kit::Point, 4> miter{v, kit::Point{v.x + halfWidth * n1.x, v.y + halfWidth * n1.y},
                                         kit::Point{v.x + reach * (n1.x + n2.x), v.y + reach * (n1.y + n2.y)},
                                         kit::Point{v.x + halfWidth * n2.x, v.y + halfWidth * n2.y}};
    double minX = v.x, maxX = v.x, minY = v.y, maxY = v.y;
    for (const kit::Point& p : miter) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const auto span = static_cast<std::int64_t>(inkTop_.size());
    const auto from = std::max<std::int64_t>(floorToInteger(minX * kInkSlices), base);
    const auto to = std::min<std::int64_t>(floorToInteger(maxX * kInkSlices), base + span - 1);
    // Most of a crowded column's miters lie inside its ink already: where the ink holds all of the
    // miter's heights, tracing it adds nothing. Those half slices are found without branches, a word
    // of them at a time; only the others are traced.
    std::optional<MiterOutline> outline;
    for (std::int64_t word = from; word <= to; word += 64) {
        const auto count = static_cast<int>(std::min<std::int64_t>(64, to - word + 1));
        const auto at = static_cast<std::size_t>(word - base);
        std::uint64_t outside = 0;
        for (int j = 0; j < count; ++j)
            outside |= std::uint64_t(!(double(inkTop_[at + j]) <= minY && double(inkBottom_[at + j]) >= maxY)) << j;
        if (outside != 0 && !outline) outline.emplace(miter);
        for (; outside != 0; outside &= outside - 1) {
            const std::int64_t s = word + std::countr_zero(outside);
            // The miter's height range within the half slice.
            const auto [top, bottom] = outline->heights(double(s) / kInkSlices, double(s + 1) / kInkSlices);
            if (top > bottom) continue;
            const auto i = static_cast<std::size_t>(s - base);
            inkTop_[i] = std::min(inkTop_[i], static_cast<float>(top));
            inkBottom_[i] = std::max(inkBottom_[i], static_cast<float>(bottom));
        }
    }
}

} // namespace charting
