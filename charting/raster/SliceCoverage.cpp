#include "charting/raster/SliceCoverage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <limits>
#include <tuple>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace charting::raster {

namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();
// Ranges closer than this are one: the gap between them would cover no sample of a pixel.
constexpr float kGap = 1.0f / 1024;
// A range that comes this close to the one the line lays in front joins it: a gap that thin between a
// line's pieces is a join too thin to draw (the stroker's), which would have filled it.
constexpr float kFrontGap = 1.0f / 16;
// Past this many ranges, a slice's list is searched by halves.
constexpr std::uint32_t kSearchedByHalves = 8;

std::int64_t floorOf(double v) {
    const double clamped = std::clamp(v, -0x1p62, 0x1p62);
    const auto whole = static_cast<std::int64_t>(clamped);
    return whole - (static_cast<double>(whole) > clamped);
}

// A height as a float, within a range where sums of a few of them stay finite.
float nearHeight(double y) { return static_cast<float>(std::clamp(y, -ConvexPiece::kFar, ConvexPiece::kFar)); }

using Floats = SliceCoverage::Floats;
using Ints = SliceCoverage::Ints;
constexpr int kLanes = SliceCoverage::kBlock;
constexpr unsigned kAllLanes = (1u << kLanes) - 1;
// A block's solid ranges are looked at in one vector too.
static_assert(SliceCoverage::kSolids == kLanes);

Floats splat(float v) { return Floats{v, v, v, v}; }
Floats loadFloats(const float* p) {
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void storeFloats(float* p, Floats v) { std::memcpy(p, &v, sizeof v); }
Ints loadInts(const std::uint32_t* p) {
    Ints v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
Floats least(Floats a, Floats b) { return a < b ? a : b; }
Floats most(Floats a, Floats b) { return a > b ? a : b; }
#if defined(__SSE2__)
// A lane mask's bits, and the smallest and largest lane, by the vector unit itself.
unsigned lanesOf(Ints m) { return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(m))); }
float lowest(Floats v) {
    const auto x = reinterpret_cast<__m128>(v);
    const __m128 pairs = _mm_min_ps(x, _mm_movehl_ps(x, x));
    return _mm_cvtss_f32(_mm_min_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
}
float highest(Floats v) {
    const auto x = reinterpret_cast<__m128>(v);
    const __m128 pairs = _mm_max_ps(x, _mm_movehl_ps(x, x));
    return _mm_cvtss_f32(_mm_max_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
}
#else
unsigned lanesOf(Ints m) { return (m[0] & 1u) | (m[1] & 2u) | (m[2] & 4u) | (m[3] & 8u); }
float lowest(Floats v) { return std::min(std::min(v[0], v[1]), std::min(v[2], v[3])); }
float highest(Floats v) { return std::max(std::max(v[0], v[1]), std::max(v[2], v[3])); }
#endif

// The bits set in a word, without a machine instruction every target has.
int bitCount(std::uint64_t w) {
    w -= (w >> 1) & 0x5555555555555555u;
    w = (w & 0x3333333333333333u) + ((w >> 2) & 0x3333333333333333u);
    w = (w + (w >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((w * 0x0101010101010101u) >> 56);
}

} // namespace

void SliceCoverage::begin(const kit::Rect& clip) {
    mask_.reset(0, 0, 0, 0);
    rangesAdded_ = 0;
    listWork_ = 0;
    empty_ = clip.isEmpty() || !std::isfinite(clip.minX()) || !std::isfinite(clip.maxX()) || !std::isfinite(clip.minY()) ||
             !std::isfinite(clip.maxY());
    if (empty_) return;
    firstColumn_ = floorOf(clip.minX());
    columns_ = std::max<std::int64_t>(floorOf(std::ceil(clip.maxX())) - firstColumn_, 0);
    firstRow_ = std::floor(clip.minY());
    lastRow_ = std::ceil(clip.maxY());
    highest_ = static_cast<float>(firstRow_ - 1);
    lowest_ = static_cast<float>(lastRow_ + 1);
    const auto slices = static_cast<std::size_t>(columns_ * kSlices);
    Block none;
    std::fill(&none.top[0][0], &none.top[0][0] + kSlots * kBlock, kNone);
    std::fill(&none.bottom[0][0], &none.bottom[0][0] + kSlots * kBlock, -kNone);
    blocks_.assign(slices / kBlock, none);
    slotsUsed_.assign(slices / kBlock, 0);
    listOf_.assign(slices, 0);
    masks_.clear();
    maskOf_.assign(static_cast<std::size_t>(columns_), 0);
    metBy_.assign(static_cast<std::size_t>(columns_), 0);
    returns_.assign(static_cast<std::size_t>(columns_), 0);
    pieces_ = 0;
    tileOf_.clear();
    // The chunks the last draw used are kept for the next, which is mostly the same line again: their
    // pages are not faulted in and zeroed by the system anew. The rest are given back.
    const std::size_t used = (tiles_ + kChunkTiles - 1) / kChunkTiles;
    if (chunks_.size() > used) chunks_.resize(used);
    cleanFrom_ = std::min<std::size_t>(std::max<std::size_t>(cleanFrom_, tiles_), used * kChunkTiles);
    tiles_ = 0;
    // Lists keep their room from draw to draw, as spares.
    spareLists_.clear();
    for (std::size_t k = lists_.size(); k-- > 0;) {
        lists_[k].ranges.clear();
        lists_[k].sorted = 0;
        spareLists_.push_back(static_cast<std::uint32_t>(k));
    }
    frontTop_.assign(slices, kNone);
    frontBottom_.assign(slices, -kNone);
    solidTop_.assign(slices / kBlock * kSolids, kNone);
    solidBottom_.assign(slices / kBlock * kSolids, -kNone);
    touchedFrom_ = slices;
    touchedTo_ = 0;
    empty_ = columns_ == 0 || !(firstRow_ < lastRow_);
}

std::optional<std::pair<std::size_t, std::size_t>> SliceCoverage::slicesBetween(double left, double right) const {
    // From the first middle at or right of `left` to the last at or left of `right`: whole numbers by
    // truncation, after a shift that keeps them positive.
    const double slices = double(columns_ * kSlices);
    const double from = std::clamp((left - double(firstColumn_)) * kSlices - 0.5, -1.0, slices) + 1;
    const double to = std::clamp((right - double(firstColumn_)) * kSlices - 0.5, -1.0, slices) + 1;
    const auto firstAfter = static_cast<std::int64_t>(from), lastAfter = static_cast<std::int64_t>(to);
    const std::int64_t first = firstAfter - (double(firstAfter) == from ? 1 : 0), last = lastAfter - 1;
    if (first > last || last < 0 || first >= columns_ * kSlices) return std::nullopt;
    return std::pair{static_cast<std::size_t>(std::max<std::int64_t>(first, 0)),
                     static_cast<std::size_t>(std::min<std::int64_t>(last, columns_ * kSlices - 1))};
}

void SliceCoverage::meetColumns(std::size_t first, std::size_t last) {
    ++pieces_;
    for (std::size_t column = first / kSlices; column <= last / kSlices; ++column) {
        if (metBy_[column] != 0 && metBy_[column] + 1 < pieces_) ++returns_[column];
        metBy_[column] = pieces_;
    }
}

void SliceCoverage::add(const ConvexPiece& piece) {
    if (empty_ || piece.isEmpty()) return;
    if (piece.bottom < double(highest_) || piece.top > double(lowest_)) return;
    const auto slices = slicesBetween(piece.left, piece.right);
    if (!slices) return;
    const auto [first, last] = *slices;
    meetColumns(first, last);
    if (piece.round) addToSlices<2, true>(piece, first, last);
    else if (piece.topCount <= 2 && piece.bottomCount <= 2) addToSlices<2, false>(piece, first, last);
    else addToSlices<ConvexPiece::kMostEdges, false>(piece, first, last);
}

void SliceCoverage::addSwept(std::span<const kit::Point> points, double halfWidth) {
    const auto n = static_cast<std::uint32_t>(points.size());
    if (empty_ || n == 0) return;
    const auto slices = slicesBetween(points.front().x - halfWidth, points.back().x + halfWidth);
    if (!slices) return;
    const auto [first, last] = *slices;
    meetColumns(first, last);
    // The slices that reach every point hold the polyline's least to greatest height; the others the
    // heights of the points from `from` to before `next`, and of where the reach's ends cut. A run narrower
    // than the line (the common one) leaves no slice whose reach misses both its first and its last point:
    // each holds a run's start or end, whose least and greatest heights are taken in one pass each way.
    // Otherwise queues hold the indices of the least (greatest) points of the reach, each later one lower
    // (higher) than those before.
    const bool narrow = points.back().x - points.front().x <= 2 * halfWidth - 1.0 / kSlices;
    if (!narrow) {
        leastQueue_.resize(n);
        greatestQueue_.resize(n);
    } else {
        ends_.resize(2 * std::size_t(n));
        double low = points[0].y, high = low;
        for (std::uint32_t i = 0; i < n; ++i) {
            low = std::min(low, points[i].y);
            high = std::max(high, points[i].y);
            ends_[i] = {low, high};
        }
        low = high = points[n - 1].y;
        for (std::uint32_t i = n; i-- > 0;) {
            low = std::min(low, points[i].y);
            high = std::max(high, points[i].y);
            ends_[n + i] = {low, high};
        }
    }
    const auto byHeight = [](kit::Point a, kit::Point b) { return a.y < b.y; };
    const double lowestPoint = narrow ? ends_[n - 1].first : std::min_element(points.begin(), points.end(), byHeight)->y;
    const double highestPoint = narrow ? ends_[n - 1].second : std::max_element(points.begin(), points.end(), byHeight)->y;
    const double reachingAllFrom = (points.back().x - halfWidth - double(firstColumn_)) * kSlices - 0.5;
    const double reachingAllTo = (points.front().x + halfWidth - double(firstColumn_)) * kSlices - 0.5;
    std::uint32_t from = 0, next = 0, leastHead = 0, leastTail = 0, greatestHead = 0, greatestTail = 0;
    const auto heightsAt = [&](std::size_t slice) -> std::pair<double, double> {
        if (double(slice) >= reachingAllFrom && double(slice) <= reachingAllTo) return {lowestPoint, highestPoint};
        const double middle = double(firstColumn_) + (double(slice) + 0.5) / kSlices;
        const double left = middle - halfWidth, right = middle + halfWidth;
        if (narrow) {
            for (; next < n && points[next].x <= right; ++next) {}
        } else {
            for (; next < n && points[next].x <= right; ++next) {
                const double y = points[next].y;
                while (leastTail > leastHead && points[leastQueue_[leastTail - 1]].y >= y) --leastTail;
                leastQueue_[leastTail++] = next;
                while (greatestTail > greatestHead && points[greatestQueue_[greatestTail - 1]].y <= y) --greatestTail;
                greatestQueue_[greatestTail++] = next;
            }
        }
        for (; from < n && points[from].x < left; ++from) {}
        double top = ConvexPiece::kNone, bottom = -ConvexPiece::kNone;
        if (narrow) {
            if (from < next) std::tie(top, bottom) = from == 0 ? ends_[next - 1] : ends_[n + from];
        } else {
            while (leastHead < leastTail && leastQueue_[leastHead] < from) ++leastHead;
            while (greatestHead < greatestTail && greatestQueue_[greatestHead] < from) ++greatestHead;
            if (leastHead < leastTail) {
                top = points[leastQueue_[leastHead]].y;
                bottom = points[greatestQueue_[greatestHead]].y;
            }
        }
        for (const auto& [i, x] : {std::pair{from, left}, std::pair{next, right}})
            if (i > 0 && i < n && points[i - 1].x < x && x < points[i].x) {
                const kit::Point a = points[i - 1], b = points[i];
                const double y = a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        return {top, bottom};
    };
    const Floats lane{0, 1, 2, 3}, firstSlice = splat(float(first)), lastSlice = splat(float(last));
    const Floats lowestTop = most(splat(nearHeight(lowestPoint)), splat(highest_));
    const Floats highestBottom = least(splat(nearHeight(highestPoint)), splat(lowest_));
    for (std::size_t block = first / kBlock; block <= last / kBlock; ++block) {
        const std::size_t at = block * kBlock;
        const bool reachesAll = double(at) >= reachingAllFrom && double(at + kBlock - 1) <= reachingAllTo;
        // Slices that reach every point and whose front ranges hold the polyline's heights have them.
        if (reachesAll && lanesOf((loadFloats(frontTop_.data() + at) <= lowestTop) & (loadFloats(frontBottom_.data() + at) >= highestBottom)) == kAllLanes)
            continue;
        Floats tops = lowestTop, bottoms = highestBottom;
        if (!reachesAll) {
            for (int l = 0; l < kLanes; ++l) {
                const std::size_t slice = at + static_cast<std::size_t>(l);
                if (slice < first || slice > last) continue;
                const auto [top, bottom] = heightsAt(slice);
                tops[l] = nearHeight(top);
                bottoms[l] = nearHeight(bottom);
            }
            tops = most(tops, splat(highest_));
            bottoms = least(bottoms, splat(lowest_));
        }
        const Floats slice = splat(float(at)) + lane;
        const Ints inside = (slice >= firstSlice) & (slice <= lastSlice) & (tops < bottoms);
        if (lanesOf(inside) != 0) takeIntoFront(block, inside, tops, bottoms);
    }
}

inline bool SliceCoverage::blockHolds(std::size_t block, Floats tops, Floats bottoms, Ints outside) const {
    const std::size_t at = block * kBlock;
    if (lanesOf(outside | ((loadFloats(frontTop_.data() + at) <= tops) & (loadFloats(frontBottom_.data() + at) >= bottoms))) == kAllLanes)
        return true;
    const Floats solidTops = loadFloats(solidTop_.data() + block * kSolids), solidBottoms = loadFloats(solidBottom_.data() + block * kSolids);
    return lanesOf((solidTops <= tops) & (solidBottoms >= bottoms)) != 0;
}

bool SliceCoverage::holds(const kit::Rect& box) const {
    const double left = box.minX(), right = box.maxX(), top = box.minY(), bottom = box.maxY();
    if (empty_ || bottom < double(highest_) || top > double(lowest_)) return true;
    const auto slices = slicesBetween(left, right);
    if (!slices) return true;
    const auto [first, last] = *slices;
    const Floats tops = splat(static_cast<float>(std::max(top, double(highest_))));
    const Floats bottoms = splat(static_cast<float>(std::min(bottom, double(lowest_))));
    const Floats lane{0, 1, 2, 3}, firstSlice = splat(float(first)), lastSlice = splat(float(last));
    const auto held = [&](std::size_t block) {
        const Floats slice = splat(float(block * kBlock)) + lane;
        return blockHolds(block, tops, bottoms, (slice < firstSlice) | (slice > lastSlice));
    };
    // A line coming into the box has mostly inked one side of it, not the other: its ends first.
    const std::size_t firstBlock = first / kBlock, lastBlock = last / kBlock;
    if (!held(lastBlock) || !held(firstBlock)) return false;
    for (std::size_t block = firstBlock + 1; block < lastBlock; ++block)
        if (!held(block)) return false;
    return true;
}

template <int Edges, bool Round>
void SliceCoverage::addToSlices(const ConvexPiece& piece, std::size_t first, std::size_t last) {
    // The piece's heights at the middle of each slice, edge by edge, a block of slices at once. Each edge
    // is taken at the piece's first slice in doubles and stepped from there in floats: a steep edge's
    // heights are far out in all but the slice it crosses, and there a float's error is an x far below a
    // slice's width. The edges it lacks, up to those its kind of piece looks at, bound nothing.
    constexpr ConvexPiece::Edge noTop{0, -ConvexPiece::kFar, 0}, noBottom{0, ConvexPiece::kFar, 0};
    const std::size_t firstBlock = first / kBlock, lastBlock = last / kBlock;
    const double blockWidth = double(kBlock) / kSlices;
    const double start = double(firstColumn_) + (double(firstBlock * kBlock) + 0.5) / kSlices;
    Floats topAt[Edges], bottomAt[Edges], topStep[Edges], bottomStep[Edges];
    for (int e = 0; e < Edges; ++e) {
        const ConvexPiece::Edge& top = e < piece.topCount ? piece.tops[static_cast<std::size_t>(e)] : noTop;
        const ConvexPiece::Edge& bottom = e < piece.bottomCount ? piece.bottoms[static_cast<std::size_t>(e)] : noBottom;
        topAt[e] = splat(nearHeight(top.at(start)));
        bottomAt[e] = splat(nearHeight(bottom.at(start)));
        topStep[e] = splat(nearHeight(top.slope / kSlices));
        bottomStep[e] = splat(nearHeight(bottom.slope / kSlices));
    }
    const Floats pieceTop = splat(static_cast<float>(std::max(piece.top, double(highest_))));
    const Floats pieceBottom = splat(static_cast<float>(std::min(piece.bottom, double(lowest_))));
    const Floats lane{0, 1, 2, 3}, firstSlice = splat(float(first)), lastSlice = splat(float(last));
    const Floats highestRow = splat(highest_), lowestRow = splat(lowest_);
    for (std::size_t block = firstBlock; block <= lastBlock; ++block) {
        const std::size_t at = block * kBlock;
        // A block that holds the piece's heights already takes nothing from it.
        if (blockHolds(block, pieceTop, pieceBottom, Ints{})) continue;
        const auto steps = double(block - firstBlock);
        const Floats along = splat(float((block - firstBlock) * kBlock)) + lane;
        Floats high = highestRow, low = lowestRow;
        for (int e = 0; e < Edges; ++e) {
            high = most(high, topAt[e] + topStep[e] * along);
            low = least(low, bottomAt[e] + bottomStep[e] * along);
        }
        if constexpr (Round) {
            const double left = start + steps * blockWidth;
            const auto r2 = static_cast<float>(piece.radius * piece.radius), cy = static_cast<float>(piece.centre.y);
            const Floats dx = splat(static_cast<float>(left - piece.centre.x)) + lane / float(kSlices), across = splat(r2) - dx * dx;
            Floats dy;
            for (int l = 0; l < kLanes; ++l) dy[l] = std::sqrt(std::max(across[l], 0.0f));
            high = across < 0 ? splat(kNone) : most(high, splat(cy) - dy);
            low = least(low, splat(cy) + dy);
        }
        const Floats slice = splat(float(at)) + lane;
        const Ints inside = (slice >= firstSlice) & (slice <= lastSlice) & (high < low);
        if (lanesOf(inside) != 0) takeIntoFront(block, inside, high, low);
    }
}

inline void SliceCoverage::takeIntoFront(std::size_t block, Ints inside, Floats tops, Floats bottoms) {
    const std::size_t at = block * kBlock;
    const Floats frontTops = loadFloats(frontTop_.data() + at), frontBottoms = loadFloats(frontBottom_.data() + at);
    // A range that meets a slice's front range (or finds none) joins it; one apart from it sends the front
    // range behind and takes its place.
    const Ints meets = ((tops <= frontBottoms + kFrontGap) & (bottoms >= frontTops - kFrontGap)) | (frontTops > frontBottoms);
    const Ints behind = inside & ~meets;
    if (lanesOf(behind) != 0) mergeBehind(block, behind, frontTops, frontBottoms);
    const Floats newTops = inside ? (meets ? least(frontTops, tops) : tops) : frontTops;
    const Floats newBottoms = inside ? (meets ? most(frontBottoms, bottoms) : bottoms) : frontBottoms;
    if (lanesOf((newTops != frontTops) | (newBottoms != frontBottoms)) == 0) return;
    storeFloats(frontTop_.data() + at, newTops);
    storeFloats(frontBottom_.data() + at, newBottoms);
    rangesAdded_ += kBlock;
    touchedFrom_ = std::min(touchedFrom_, at);
    touchedTo_ = std::max(touchedTo_, at + kBlock);
}

void SliceCoverage::mergeBehind(std::size_t block, Ints inside, Floats high, Floats low) {
    float* solidTop = solidTop_.data() + block * kSolids;
    float* solidBottom = solidBottom_.data() + block * kSolids;
    const Floats solidTops = loadFloats(solidTop), solidBottoms = loadFloats(solidBottom);
    const Floats tops = inside ? high : splat(kNone), bottoms = inside ? low : splat(-kNone);
    // A block whose solid ranges hold what comes has it already.
    const float hullFrom = lowest(tops), hullTo = highest(bottoms);
    if (!(hullFrom < hullTo) || lanesOf((solidTops <= splat(hullFrom)) & (solidBottoms >= splat(hullTo))) != 0) return;
    const Ints listOf = loadInts(listOf_.data() + block * kBlock);
    // Slices in mask form (their column's words) set their sub-rows, a block at a time.
    const Ints masked = inside & (listOf < 0);
    if (lanesOf(masked) != 0) setInMask(block, lanesOf(masked), subRowsOf(tops), subRowsOf(bottoms));
    if (lanesOf(inside & ~masked) != 0) mergeIntoRanges(block, inside & ~masked, tops, bottoms, listOf);
    // What every slice of the block holds now joins the solid ranges it meets, or takes the place of an
    // empty or shorter one: masked slices' too, so that a column passed over and over again comes to take
    // what it holds already at the price of a comparison, whatever form its slices keep.
    float innerFrom = highest(tops), innerTo = lowest(bottoms);
    if (!(innerFrom < innerTo)) return;
    // (All four at once: this is done for every range sent behind.)
    const Ints meets = (splat(innerFrom) <= solidBottoms + kGap) & (splat(innerTo) >= solidTops - kGap);
    innerFrom = std::min(innerFrom, lowest(meets ? solidTops : splat(kNone)));
    innerTo = std::max(innerTo, highest(meets ? solidBottoms : splat(-kNone)));
    const Floats keptTops = meets ? splat(kNone) : solidTops, keptBottoms = meets ? splat(-kNone) : solidBottoms;
    const Floats lengths = keptBottoms - keptTops;
    const float shortest = lowest(lengths);
    if (!(innerTo - innerFrom > shortest)) return;
    const int k = __builtin_ctz(lanesOf(lengths == splat(shortest)));
    storeFloats(solidTop, keptTops);
    storeFloats(solidBottom, keptBottoms);
    solidTop[k] = innerFrom;
    solidBottom[k] = innerTo;
}

void SliceCoverage::mergeIntoRanges(std::size_t block, Ints inside, Floats tops, Floats bottoms, Ints listOf) {
    // Each slice that holds the heights in a slot already is done; each whose range meets one slot's
    // range widens it, all at once; the others (joining ranges, taking a slot of their own, or with a
    // list) go one by one.
    Block& slots = blocks_[block];
    const int used = slotsUsed_[block];
    const Ints listed = listOf != 0;
    Ints held = listed;
    if (lanesOf(inside & ~listed) != 0)
        for (int k = 0; k < used; ++k) held |= (loadFloats(slots.top[k]) <= tops) & (loadFloats(slots.bottom[k]) >= bottoms);
    const Ints work = inside & ~held;
    if (lanesOf(work) != 0) {
        Ints meets[kSlots], count{0, 0, 0, 0};
        for (int k = 0; k < used; ++k) {
            meets[k] = work & (tops <= loadFloats(slots.bottom[k]) + kGap) & (bottoms >= loadFloats(slots.top[k]) - kGap);
            count -= meets[k];
        }
        const Ints single = count == 1;
        if (lanesOf(single) != 0)
            for (int k = 0; k < used; ++k) {
                const Ints widened = single & meets[k];
                storeFloats(slots.top[k], widened ? least(loadFloats(slots.top[k]), tops) : loadFloats(slots.top[k]));
                storeFloats(slots.bottom[k], widened ? most(loadFloats(slots.bottom[k]), bottoms) : loadFloats(slots.bottom[k]));
            }
        for (unsigned rest = lanesOf(work & ~single); rest != 0; rest &= rest - 1) {
            const int l = __builtin_ctz(rest);
            mergeIntoSlots(block, l, tops[l], bottoms[l]);
        }
    }
    // The lists' ends are asked for at once: each slice's list lies apart, and one after the other each
    // would wait for its own.
    const unsigned listedLanes = lanesOf(inside & listed);
    for (unsigned rest = listedLanes & lanesOf(listOf > 0); rest != 0; rest &= rest - 1) {
        const std::vector<Range>& ranges = lists_[static_cast<std::uint32_t>(listOf[__builtin_ctz(rest)]) - 1].ranges;
        __builtin_prefetch(ranges.data() + ranges.size(), 1);
    }
    for (unsigned rest = listedLanes; rest != 0; rest &= rest - 1) {
        const int l = __builtin_ctz(rest);
        mergeIntoList(block * kBlock + static_cast<std::size_t>(l), tops[l], bottoms[l]);
    }
}

void SliceCoverage::mergeIntoSlots(std::size_t block, int lane, float top, float bottom) {
    Block& slots = blocks_[block];
    const int used = slotsUsed_[block];
    // The slice's ranges but those the new one meets, which it takes in: they lie apart from each other,
    // so one pass finds them all.
    std::array<Range, kSlots + 1> ranges;
    int count = 0;
    Range merged{top, bottom};
    for (int k = 0; k < used; ++k) {
        const Range r{slots.top[k][lane], slots.bottom[k][lane]};
        if (!(r.top <= r.bottom)) continue;
        if (merged.top <= r.bottom + kGap && merged.bottom >= r.top - kGap) merged = {std::min(merged.top, r.top), std::max(merged.bottom, r.bottom)};
        else ranges[static_cast<std::size_t>(count++)] = r;
    }
    ranges[static_cast<std::size_t>(count++)] = merged;
    const std::size_t slice = block * kBlock + static_cast<std::size_t>(lane);
    if (count <= kSlots) {
        for (int k = 0; k < std::max(used, count); ++k) {
            slots.top[k][lane] = k < count ? ranges[static_cast<std::size_t>(k)].top : kNone;
            slots.bottom[k][lane] = k < count ? ranges[static_cast<std::size_t>(k)].bottom : -kNone;
        }
        slotsUsed_[block] = static_cast<std::uint8_t>(std::max(used, count));
        return;
    }
    // More heights apart than the slots hold: all of them go to a list of the slice's own, in order.
    std::sort(ranges.begin(), ranges.begin() + count, [](const Range& a, const Range& b) { return a.top < b.top; });
    if (spareLists_.empty()) {
        lists_.push_back({});
        spareLists_.push_back(static_cast<std::uint32_t>(lists_.size() - 1));
    }
    listOf_[slice] = spareLists_.back() + 1;
    spareLists_.pop_back();
    List& list = lists_[listOf_[slice] - 1];
    list.ranges.reserve(2 * kSlots);
    list.ranges.assign(ranges.begin(), ranges.begin() + count);
    list.sorted = static_cast<std::uint32_t>(count);
    list.passes = 0;
    list.rows = 0;
    list.top = kNone;
    list.bottom = -kNone;
    for (int k = 0; k < used; ++k) {
        slots.top[k][lane] = kNone;
        slots.bottom[k][lane] = -kNone;
    }
}

void SliceCoverage::mergeIntoList(std::size_t slice, float top, float bottom) {
    if (listOf_[slice] & kMasked) return mergeIntoMask(slice, top, bottom);
    List& list = lists_[listOf_[slice] - 1];
    ++list.passes;
    list.rows += bottom - top;
    list.top = std::min(list.top, top);
    list.bottom = std::max(list.bottom, bottom);
    // Once it has been passed kMaskFrom times or holds kMaskFrom ranges, its passes tell what later ones
    // will cost. (Sub-rows are counted in floats, whole up to 2^24.)
    const bool told = list.passes >= kMaskFrom || list.ranges.size() >= kMaskFrom;
    if (told && costsLessAsSubRows(slice, list) && (lastRow_ - firstRow_) * kSubRows < 0x1p24) {
        toMask(slice);
        return mergeIntoMask(slice, top, bottom);
    }
    takeIntoList(slice, list, top, bottom);
}

bool SliceCoverage::costsLessAsSubRows(std::size_t slice, const List& list) const {
    // A pass costs sub-rows a word in each row it spans, whatever the slice holds: the rows of a line
    // drawn wider or on a denser screen cost more. It costs a list a search by halves among the ranges
    // it holds, whatever their height; a long one (past kEager) takes it aside, then sorts it and merges
    // it in, about twice as much.
    const auto n = static_cast<std::uint32_t>(list.ranges.size());
    const float asList = float(list.passes) * float(std::bit_width(n)) * (n >= kEager ? 2.0f : 1.0f);
    const float asSubRows = list.rows + float(list.passes);
    if (returns_[slice / kSlices] >= kMaskFrom) return asSubRows < asList;
    // Sub-rows also cost their set-up: the list's ranges turned into bits (at most what its passes cost
    // as sub-rows), and the column's rows they reach cleared and counted. A line that keeps coming back
    // to the column repays it with later passes. One that lays all its passes in one stretch (a steep
    // dashed line) may be about to move on: there sub-rows must have cost less than the list by the
    // set-up twice over, once to make up for it and once for the passes that may not come.
    const float setUp = asSubRows + (list.bottom - list.top);
    return asSubRows + 2 * setUp < asList;
}

void SliceCoverage::takeIntoList(std::size_t slice, List& list, float top, float bottom) {
    std::vector<Range>& all = list.ranges;
    const auto n = static_cast<std::uint32_t>(all.size()), sorted = list.sorted;
    if (sorted < n || n >= kEager) {
        // A long list keeps the range aside, unsearched, until its room is full; then those kept aside are
        // sorted and merged in one pass, and the room grows to leave a quarter of what is kept free. So
        // each pass merges at least a quarter as many new ranges as the list keeps, and the room stays a
        // little more than the ranges.
        if (n == all.capacity()) {
            if (sorted < n) {
                sortList(list);
                if (all.size() <= kSlots - 2) {
                    backToSlots(slice);
                    return mergeIntoSlots(slice / kBlock, static_cast<int>(slice % kBlock), top, bottom);
                }
            }
            const std::size_t kept = all.size();
            if (all.capacity() - kept < kept / 4 + kSlots) all.reserve(kept + kept / 4 + kSlots);
            if (kept < kEager) return takeIntoList(slice, list, top, bottom);
        }
        all.push_back({top, bottom});
        ++listWork_;
        return;
    } else {
        // A short one takes it in at its place. The first range that reaches down to it:
        Range* ranges = all.data();
        const auto above = [&](const Range& r) { return r.bottom + kGap < top; };
        std::uint32_t i = 0;
        if (n > kSearchedByHalves) {
            // The list's cache lines asked for at once: each half looked at would wait for its own.
            for (std::uint32_t k = 0; k < n; k += 64 / sizeof(Range)) __builtin_prefetch(ranges + k);
            for (std::uint32_t left = n; left > 1;) {
                const std::uint32_t half = left / 2;
                i = above(ranges[i + half - 1]) ? i + half : i;
                left -= half;
            }
            i += above(ranges[i]) ? 1 : 0;
        } else {
            while (i < n && above(ranges[i])) ++i;
        }
        // Held already: nothing changes.
        if (i < n && ranges[i].top <= top && ranges[i].bottom >= bottom) return;
        if (i == n || ranges[i].top > bottom + kGap) {
            all.insert(all.begin() + i, Range{top, bottom});
            list.sorted = n + 1;
            listWork_ += n - i + 1;
            return;
        }
        float low = std::max(ranges[i].bottom, bottom);
        std::uint32_t j = i + 1;
        while (j < n && ranges[j].top <= low + kGap) low = std::max(low, ranges[j++].bottom);
        ranges[i] = {std::min(ranges[i].top, top), low};
        if (j == i + 1) return;
        all.erase(all.begin() + i + 1, all.begin() + j);
        list.sorted = static_cast<std::uint32_t>(all.size());
        listWork_ += n - i;
    }
    // Merged down to fewer than the slots hold (by two, lest a slice go back and forth), the ranges go back
    // to them, where a block's four slices are looked at together: a line traced over itself fills in the
    // gaps between its passes.
    if (all.size() <= kSlots - 2) backToSlots(slice);
}

void SliceCoverage::toMask(std::size_t slice) {
    const std::uint32_t index = listOf_[slice] - 1;
    std::uint32_t& column = maskOf_[slice / kSlices];
    if (column == 0) {
        masks_.emplace_back();
        column = static_cast<std::uint32_t>(masks_.size());
    }
    listOf_[slice] = kMasked;
    List& list = lists_[index];
    for (const Range& r : list.ranges) mergeIntoMask(slice, r.top, r.bottom);
    list.ranges.clear();
    list.sorted = 0;
    if (list.ranges.capacity() > 4 * std::size_t(kEager)) list.ranges.shrink_to_fit();
    spareLists_.push_back(index);
}

void SliceCoverage::FreeChunk::operator()(SubRows* p) const { std::free(p); }

inline SliceCoverage::SubRows* SliceCoverage::tileRow(std::uint32_t tile, std::size_t column, std::int64_t row) const {
    return chunks_[(tile - 1) / kChunkTiles].get() + ((tile - 1) % kChunkTiles) * kTileWords +
           (static_cast<std::size_t>(row % kTileRows) * kTileColumns + column % kTileColumns) * kSlices;
}

inline SliceCoverage::SubRows* SliceCoverage::maskRow(std::size_t column, std::int64_t row) {
    const auto band = static_cast<std::size_t>(row / kTileRows);
    std::uint32_t tile = band < tileOf_.size() && !tileOf_[band].empty() ? tileOf_[band][column / kTileColumns] : 0;
    if (tile == 0) [[unlikely]]
        tile = newTile(column, band);
    return tileRow(tile, column, row);
}

std::uint32_t SliceCoverage::newTile(std::size_t column, std::size_t band) {
    if (tileOf_.empty()) tileOf_.resize(static_cast<std::size_t>((lastRow_ - firstRow_ + kTileRows - 1) / kTileRows));
    std::vector<std::uint32_t>& tiles = tileOf_[band];
    if (tiles.empty()) tiles.assign(static_cast<std::size_t>((columns_ + kTileColumns - 1) / kTileColumns), 0);
    // Zeroed by the system, a chunk's pages cost nothing until a tile in them is reached. A tile an
    // earlier draw used is cleared as it is handed out again, when it is about to be written anyway.
    if (tiles_ / kChunkTiles == chunks_.size()) {
        auto* chunk = static_cast<SubRows*>(std::calloc(kChunkTiles * kTileWords, sizeof(SubRows)));
        if (chunk == nullptr) throw std::bad_alloc();
        chunks_.emplace_back(chunk);
    }
    tiles[column / kTileColumns] = ++tiles_;
    if (tiles_ <= cleanFrom_) std::memset(tileRow(tiles_, 0, 0), 0, kTileWords * sizeof(SubRows));
    return tiles_;
}

void SliceCoverage::setInMask(std::size_t block, unsigned lanes, Floats from, Floats to) {
    const std::size_t at = block * kBlock, column = at / kSlices;
    Mask& mask = masks_[maskOf_[column] - 1];
    const Floats none = splat(kNone);
    const Ints masked{int((lanes >> 0) & 1), int((lanes >> 1) & 1), int((lanes >> 2) & 1), int((lanes >> 3) & 1)};
    const Ints some = (masked != 0) & (from < to);
    if (lanesOf(some) == 0) return;
    const auto a = static_cast<std::int64_t>(lowest(some ? from : none)), b = static_cast<std::int64_t>(highest(some ? to : -none));
    mask.from = std::min(mask.from, a);
    mask.to = std::max(mask.to, b);
    const auto bitsFrom = [](std::int64_t k) { return k >= kSubRows ? SubRows{0} : static_cast<SubRows>(~SubRows{0} << k); };
    for (unsigned rest = lanesOf(some); rest != 0; rest &= rest - 1) {
        const int l = __builtin_ctz(rest);
        const std::size_t word = (at % kSlices) + static_cast<std::size_t>(l);
        const auto top = static_cast<std::int64_t>(from[l]), bottom = static_cast<std::int64_t>(to[l]);
        const std::int64_t r0 = top / kSubRows, r1 = (bottom - 1) / kSubRows;
        const std::int64_t lo = top - r0 * kSubRows, hi = bottom - r1 * kSubRows;
        SubRows* row = maskRow(column, r0) + word;
        if (r0 == r1) {
            *row |= static_cast<SubRows>(bitsFrom(lo) & ~bitsFrom(hi));
        } else {
            *row |= bitsFrom(lo);
            // Within a tile, the next row's words are a tile's row further on.
            const auto next = [&](std::int64_t r) { return r % kTileRows == 0 ? maskRow(column, r) + word : row + kTileColumns * kSlices; };
            for (std::int64_t r = r0 + 1; r < r1; ++r) {
                row = next(r);
                *row = static_cast<SubRows>(~SubRows{0});
            }
            row = next(r1);
            *row |= static_cast<SubRows>(~bitsFrom(hi));
        }
        listWork_ += static_cast<std::uint64_t>(r1 - r0 + 1);
    }
}

const SliceCoverage::SubRows* SliceCoverage::maskRowIfAny(std::size_t column, std::int64_t row) const {
    const auto band = static_cast<std::size_t>(row / kTileRows);
    if (band >= tileOf_.size() || tileOf_[band].empty()) return nullptr;
    const std::uint32_t tile = tileOf_[band][column / kTileColumns];
    if (tile == 0) return nullptr;
    return tileRow(tile, column, row);
}

void SliceCoverage::mergeIntoMask(std::size_t slice, float top, float bottom) {
    setInMask(slice / kBlock, 1u << (slice % kBlock), subRowsOf(splat(top)), subRowsOf(splat(bottom)));
}

Floats SliceCoverage::subRowsOf(Floats y) const {
    // The first sub-row whose middle lies at or past each height, within the rows computed.
    const float origin = static_cast<float>(firstRow_), end = static_cast<float>((lastRow_ - firstRow_) * kSubRows);
    const Floats v = most(least((y - splat(origin)) * float(kSubRows) + 0.5f, splat(end)), splat(0));
    return __builtin_convertvector(__builtin_convertvector(v, Ints), Floats);
}

std::size_t SliceCoverage::maskRoom() const {
    return std::size_t(tiles_) * kTileRows * kTileColumns;
}

void SliceCoverage::sortList(List& list) {
    std::vector<Range>& all = list.ranges;
    const std::size_t n = all.size(), sorted = list.sorted;
    if (sorted == n) return;
    Range* ranges = all.data();
    const auto byTop = [](const Range& a, const Range& b) { return a.top < b.top; };
    // A line's passes often come in order of height, one way or the other.
    Range *const first = ranges + sorted, *const last = ranges + n;
    if (!std::is_sorted(first, last, byTop)) {
        if (std::is_sorted(first, last, [](const Range& a, const Range& b) { return a.top > b.top; })) std::reverse(first, last);
        else std::sort(first, last, byTop);
    }
    // The ranges in order before the first new one stay where they are. From the last of them on, the rest
    // and the new ones are merged in order, each joining the one before it where it reaches it (as one
    // taken in at its place would). Once the new ones are done, the rest lie apart from each other
    // already: those that join none go over at once.
    const auto before = static_cast<std::size_t>(std::lower_bound(ranges, ranges + sorted, ranges[sorted], byTop) - ranges);
    const std::size_t start = before > 0 ? before - 1 : 0;
    merged_.resize(n - start);
    Range* out = merged_.data();
    std::size_t a = start, b = sorted, m = 0;
    const auto joins = [&](const Range& r) { return m > 0 && r.top <= out[m - 1].bottom + kGap; };
    const auto put = [&](const Range& r) {
        if (joins(r)) out[m - 1].bottom = std::max(out[m - 1].bottom, r.bottom);
        else out[m++] = r;
    };
    while (b < n) put(a < sorted && ranges[a].top <= ranges[b].top ? ranges[a++] : ranges[b++]);
    while (a < sorted && joins(ranges[a])) put(ranges[a++]);
    std::copy(ranges + a, ranges + sorted, out + m);
    m += sorted - a;
    std::copy_n(out, m, ranges + start);
    all.resize(start + m);
    list.sorted = static_cast<std::uint32_t>(start + m);
    listWork_ += (n - sorted) * static_cast<std::uint64_t>(std::bit_width(n - sorted)) + (n - start);
    // Merged down to far less than its room, a long list gives the rest back.
    if (all.capacity() > 4 * std::size_t(kEager) && 4 * all.size() < all.capacity()) all.shrink_to_fit();
}

void SliceCoverage::backToSlots(std::size_t slice) {
    const std::uint32_t index = listOf_[slice] - 1;
    List& list = lists_[index];
    const std::size_t block = slice / kBlock;
    const std::size_t lane = slice % kBlock;
    Block& slots = blocks_[block];
    // The slice's slots were emptied when it took the list, and stayed so.
    const auto count = static_cast<int>(list.ranges.size());
    for (int k = 0; k < count; ++k) {
        slots.top[k][lane] = list.ranges[static_cast<std::size_t>(k)].top;
        slots.bottom[k][lane] = list.ranges[static_cast<std::size_t>(k)].bottom;
    }
    slotsUsed_[block] = static_cast<std::uint8_t>(std::max<int>(slotsUsed_[block], count));
    list.ranges.clear();
    list.sorted = 0;
    // A spare keeps the room a short list needs, not what a long one had.
    if (list.ranges.capacity() > 4 * std::size_t(kEager)) list.ranges.shrink_to_fit();
    listOf_[slice] = 0;
    spareLists_.push_back(index);
}

std::size_t SliceCoverage::listRoom() const {
    std::size_t room = merged_.capacity();
    for (const List& list : lists_) room += list.ranges.capacity();
    return room;
}

template <class Each>
void SliceCoverage::forEachRange(std::size_t slice, Each each) const {
    if (listOf_[slice] & kMasked) return;
    if (listOf_[slice] != 0) {
        for (const Range& r : lists_[listOf_[slice] - 1].ranges) each(r);
        return;
    }
    const std::size_t block = slice / kBlock, lane = slice % kBlock;
    const Block& slots = blocks_[block];
    for (int k = 0; k < slotsUsed_[block]; ++k) {
        const Range r{slots.top[k][lane], slots.bottom[k][lane]};
        if (r.top < r.bottom) each(r);
    }
}

void SliceCoverage::countGroup(std::size_t group, std::int64_t offset, std::size_t rows) {
    // The rows any of the group's masks reach, within those summed.
    std::int64_t from = std::numeric_limits<std::int64_t>::max(), to = 0;
    const std::size_t first = group * kTileColumns, last = std::min(first + kTileColumns, static_cast<std::size_t>(columns_));
    for (std::size_t c = first; c < last; ++c)
        if (const std::uint32_t index = maskOf_[c]; index != 0 && masks_[index - 1].from < masks_[index - 1].to) {
            from = std::min(from, masks_[index - 1].from / kSubRows);
            to = std::max(to, (masks_[index - 1].to - 1) / kSubRows + 1);
        }
    from = std::max(from, offset);
    to = std::min(to, offset + static_cast<std::int64_t>(rows));
    bitsOf_.resize(rows * kTileColumns);
    const SubRows* row = nullptr;
    for (std::int64_t i = from; i < to; ++i) {
        if (i == from || i % kTileRows == 0) row = maskRowIfAny(first, i);
        else if (row != nullptr) row += kTileColumns * kSlices;
        std::uint16_t* counts = bitsOf_.data() + static_cast<std::size_t>(i - offset) * kTileColumns;
        if (row == nullptr) {
            std::fill(counts, counts + kTileColumns, std::uint16_t{0});
            continue;
        }
        for (int k = 0; k < kTileColumns; ++k) {
            std::uint64_t words[kSlices * sizeof(SubRows) / 8];
            std::memcpy(words, row + k * kSlices, sizeof words);
            int bits = 0;
            for (const std::uint64_t w : words) bits += bitCount(w);
            counts[k] = static_cast<std::uint16_t>(bits);
        }
    }
}

kit::AlphaMask& SliceCoverage::finish() {
    mask_.reset(0, 0, 0, 0);
    if (empty_ || touchedFrom_ >= touchedTo_) return mask_;
    for (std::size_t at = touchedFrom_; at < touchedTo_; at += kBlock) {
        const Floats tops = loadFloats(frontTop_.data() + at), bottoms = loadFloats(frontBottom_.data() + at);
        const Ints held = tops <= bottoms;
        if (lanesOf(held) != 0) mergeBehind(at / kBlock, held, tops, bottoms);
        storeFloats(frontTop_.data() + at, splat(kNone));
        storeFloats(frontBottom_.data() + at, splat(-kNone));
    }
    // Ranges lists kept aside are merged in before they are read.
    for (List& list : lists_) sortList(list);
    const auto columnFrom = static_cast<std::int64_t>(touchedFrom_ / kSlices), columnTo = static_cast<std::int64_t>((touchedTo_ + kSlices - 1) / kSlices);
    // The rows any range reaches, within those computed.
    float high = kNone, low = -kNone;
    for (std::size_t s = touchedFrom_; s < touchedTo_; ++s)
        forEachRange(s, [&](Range r) {
            high = std::min(high, r.top);
            low = std::max(low, r.bottom);
        });
    for (const Mask& mask : masks_)
        if (mask.from < mask.to) {
            high = std::min(high, static_cast<float>(firstRow_ + double(mask.from / kSubRows)));
            low = std::max(low, static_cast<float>(firstRow_ + double((mask.to + kSubRows - 1) / kSubRows)));
        }
    const double y0 = std::max(firstRow_, std::floor(double(high))), y1 = std::min(lastRow_, std::ceil(double(low)));
    if (!(y0 < y1)) return mask_;
    const auto rows = static_cast<std::size_t>(y1 - y0);
    mask_.reset(static_cast<int>(firstColumn_ + columnFrom), static_cast<int>(y0), static_cast<int>(columnTo - columnFrom),
                static_cast<int>(rows));
    edges_.assign(rows + 1, 0);
    parts_.assign(rows, 0.0f);
    const auto top = static_cast<float>(y0), bottom = static_cast<float>(y1);
    std::size_t countedGroup = std::numeric_limits<std::size_t>::max();
    for (std::int64_t c = columnFrom; c < columnTo; ++c) {
        std::size_t rowFrom = rows, rowTo = 0;
        for (std::size_t s = static_cast<std::size_t>(c) * kSlices; s < static_cast<std::size_t>(c + 1) * kSlices; ++s)
            forEachRange(s, [&](Range r) {
                const float a = std::max(r.top, top) - top, b = std::min(r.bottom, bottom) - top;
                if (!(a < b)) return;
                const auto r0 = static_cast<std::size_t>(a), r1 = std::min(static_cast<std::size_t>(b), rows);
                rowFrom = std::min(rowFrom, r0);
                rowTo = std::max(rowTo, std::min(r1 + 1, rows));
                if (r0 == r1) {
                    parts_[r0] += b - a;
                    return;
                }
                parts_[r0] += float(r0 + 1) - a;
                ++edges_[r0 + 1];
                --edges_[r1];
                if (r1 < rows) parts_[r1] += b - float(r1);
            });
        // Slices in mask form add the share of each row's sub-rows they hold (the others' words are empty).
        if (const std::uint32_t index = maskOf_[static_cast<std::size_t>(c)]; index != 0 && masks_[index - 1].from < masks_[index - 1].to) {
            const Mask& mask = masks_[index - 1];
            const auto offset = static_cast<std::int64_t>(y0 - firstRow_);
            const std::int64_t from = std::max(mask.from / kSubRows, offset), to = std::min((mask.to - 1) / kSubRows + 1, offset + std::int64_t(rows));
            // A tile's columns are counted together, along its rows as they lie in memory.
            if (const auto group = static_cast<std::size_t>(c) / kTileColumns; group != countedGroup) {
                countGroup(group, offset, rows);
                countedGroup = group;
            }
            for (std::int64_t i = from; i < to; ++i) {
                const int bits = bitsOf_[static_cast<std::size_t>(i - offset) * kTileColumns + static_cast<std::size_t>(c) % kTileColumns];
                if (bits == 0) continue;
                const auto r = static_cast<std::size_t>(i - offset);
                parts_[r] += float(bits) * (1.0f / kSubRows);
                rowFrom = std::min(rowFrom, r);
                rowTo = std::max(rowTo, r + 1);
            }
        }
        const auto column = static_cast<std::size_t>(c - columnFrom);
        int inside = 0;
        for (std::size_t r = rowFrom; r < rowTo; ++r) {
            inside += edges_[r];
            const float coverage = std::min(1.0f, (float(inside) + parts_[r]) / kSlices);
            mask_.row(static_cast<int>(r))[column] = static_cast<std::uint8_t>(coverage * 255.0f + 0.5f);
            edges_[r] = 0;
            parts_[r] = 0.0f;
        }
        if (rowTo > rowFrom) edges_[rowTo] = 0;
    }
    return mask_;
}

} // namespace charting::raster
