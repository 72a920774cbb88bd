#include "charting/raster/SliceCoverage.h"


#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace charting::raster {

namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();
// Ranges closer than this are one: the gap between them would cover no sample of a pixel.
constexpr float kGap = 1.0f / 1024;
// Past this many ranges, a slice's list is searched by halves.
constexpr std::uint32_t kSearchedByHalves = 8;

std::int64_t floorOf(double v) {
    const double clamped = std::clamp(v, -0x1p62, 0x1p62);
    const auto whole = static_cast<std::int64_t>(clamped);
    return whole - (static_cast<double>(whole) > clamped);
}

} // namespace

void SliceCoverage::begin(const kit::Rect& clip) {
    mask_.reset(0, 0, 0, 0);
    rangesAdded_ = 0;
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
    top_.assign(slices, kNone);
    bottom_.assign(slices, -kNone);
    listOf_.assign(slices, 0);
    lists_.clear();
    freeLists_.clear();
    pool_.clear();
    solid_.assign(slices / kBlock, Range{kNone, -kNone});
    touchedFrom_ = slices;
    touchedTo_ = 0;
    empty_ = columns_ == 0 || !(firstRow_ < lastRow_);
}

namespace {

// A height as a float, within a range where sums of a few of them stay finite.
float nearHeight(double y) { return static_cast<float>(std::clamp(y, -ConvexPiece::kFar, ConvexPiece::kFar)); }

// Four slices at a time, in the vector units every machine has (and a compiler without them splits).
using Floats = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));
constexpr int kLanes = SliceCoverage::kBlock;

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
float lowest(Floats v) { return std::min(std::min(v[0], v[1]), std::min(v[2], v[3])); }
float highest(Floats v) { return std::max(std::max(v[0], v[1]), std::max(v[2], v[3])); }

} // namespace

void SliceCoverage::add(const ConvexPiece& piece) {
    if (empty_ || piece.isEmpty()) return;
    if (piece.bottom < double(highest_) || piece.top > double(lowest_)) return;
    // The slices whose middles it reaches.
    const double slices = double(columns_ * kSlices);
    const double from = std::ceil(std::clamp((piece.left - double(firstColumn_)) * kSlices - 0.5, -1.0, slices));
    const double to = std::floor(std::clamp((piece.right - double(firstColumn_)) * kSlices - 0.5, -1.0, slices));
    if (!(from <= to) || to < 0 || from >= slices) return;
    const auto first = static_cast<std::size_t>(std::max(from, 0.0)), last = static_cast<std::size_t>(std::min(to, slices - 1));
    if (piece.round) addToSlices<2, true>(piece, first, last);
    else if (piece.topCount <= 2 && piece.bottomCount <= 2) addToSlices<2, false>(piece, first, last);
    else addToSlices<ConvexPiece::kMostEdges, false>(piece, first, last);
}

template <int Edges, bool Round>
void SliceCoverage::addToSlices(const ConvexPiece& piece, std::size_t first, std::size_t last) {
    // The piece's heights at the middle of each slice, edge by edge, a block of slices at once. Each edge
    // is taken at a block's first slice in doubles and stepped across it in floats: a steep edge's heights
    // are far out in all but the slice it crosses, and there a float's error is an x far below a slice's
    // width.
    const std::size_t firstBlock = first / kBlock, lastBlock = last / kBlock;
    const double blockWidth = double(kBlock) / kSlices;
    const double start = double(firstColumn_) + (double(firstBlock * kBlock) + 0.5) / kSlices;
    double topAt[Edges], bottomAt[Edges];
    Floats topStep[Edges], bottomStep[Edges];
    for (int e = 0; e < Edges; ++e) {
        const ConvexPiece::Edge& top = piece.tops[static_cast<std::size_t>(e)];
        const ConvexPiece::Edge& bottom = piece.bottoms[static_cast<std::size_t>(e)];
        topAt[e] = top.at(start);
        bottomAt[e] = bottom.at(start);
        topStep[e] = splat(nearHeight(top.slope / kSlices));
        bottomStep[e] = splat(nearHeight(bottom.slope / kSlices));
    }
    const auto r2 = static_cast<float>(piece.radius * piece.radius);
    const auto cy = static_cast<float>(piece.centre.y);
    const auto pieceTop = static_cast<float>(std::max(piece.top, double(highest_)));
    const auto pieceBottom = static_cast<float>(std::min(piece.bottom, double(lowest_)));
    const Floats lane{0, 1, 2, 3};
    for (std::size_t block = firstBlock; block <= lastBlock; ++block) {
        const std::size_t at = block * kBlock;
        const double left = start + double(block - firstBlock) * blockWidth;
        for (int e = 0; e < Edges; ++e) {
            topAt[e] += block == firstBlock ? 0.0 : piece.tops[static_cast<std::size_t>(e)].slope * blockWidth;
            bottomAt[e] += block == firstBlock ? 0.0 : piece.bottoms[static_cast<std::size_t>(e)].slope * blockWidth;
        }
        // A block whose solid range holds the piece's heights has them already.
        Range& solid = solid_[block];
        if (solid.top <= pieceTop && solid.bottom >= pieceBottom) continue;
        Floats high = splat(highest_), low = splat(lowest_);
        for (int e = 0; e < Edges; ++e) {
            const Floats t = splat(nearHeight(topAt[e])) + topStep[e] * lane;
            const Floats b = splat(nearHeight(bottomAt[e])) + bottomStep[e] * lane;
            high = t > high ? t : high;
            low = b < low ? b : low;
        }
        if constexpr (Round) {
            const Floats dx = splat(static_cast<float>(left - piece.centre.x)) + lane / float(kSlices), across = splat(r2) - dx * dx;
            Floats dy;
            for (int l = 0; l < kLanes; ++l) dy[l] = std::sqrt(std::max(across[l], 0.0f));
            const Floats up = splat(cy) - dy, down = splat(cy) + dy;
            high = across < 0 ? splat(kNone) : up > high ? up : high;
            low = down < low ? down : low;
        }
        const auto slice = Floats{float(at), float(at + 1), float(at + 2), float(at + 3)};
        const Ints inside = (slice >= splat(float(first))) & (slice <= splat(float(last))) & (high < low);
        const Floats tops = inside ? high : splat(kNone), bottoms = inside ? low : splat(-kNone);
        // Each slice whose first range meets the piece's (or that has none, nor a list) takes it in at
        // once; the others go by their lists.
        const Floats oldTop = loadFloats(top_.data() + at), oldBottom = loadFloats(bottom_.data() + at);
        const Ints meets = (oldTop > oldBottom) | ((tops <= oldBottom + kGap) & (bottoms >= oldTop - kGap));
        const Ints fast = inside & (loadInts(listOf_.data() + at) == 0) & meets;
        storeFloats(top_.data() + at, fast ? (tops < oldTop ? tops : oldTop) : oldTop);
        storeFloats(bottom_.data() + at, fast ? (bottoms > oldBottom ? bottoms : oldBottom) : oldBottom);
        const Ints slow = inside & ~fast;
        if ((slow[0] | slow[1] | slow[2] | slow[3]) != 0)
            for (int l = 0; l < kLanes; ++l)
                if (slow[l] != 0) mergeIntoList(at + static_cast<std::size_t>(l), tops[l], bottoms[l]);
        rangesAdded_ += std::uint64_t((inside[0] & 1) + (inside[1] & 1) + (inside[2] & 1) + (inside[3] & 1));
        // What every slice of the block holds now from this piece joins the solid range it meets, or
        // replaces a shorter one.
        const float innerFrom = highest(tops), innerTo = lowest(bottoms);
        if (innerFrom < innerTo) {
            const bool meetsSolid = innerFrom <= solid.bottom + kGap && innerTo >= solid.top - kGap;
            if (meetsSolid) solid = {std::min(solid.top, innerFrom), std::max(solid.bottom, innerTo)};
            else if (!(solid.top < solid.bottom) || innerTo - innerFrom > solid.bottom - solid.top) solid = {innerFrom, innerTo};
        }
        touchedFrom_ = std::min(touchedFrom_, at);
        touchedTo_ = std::max(touchedTo_, at + kBlock);
    }
}

SliceCoverage::Range* SliceCoverage::grow(List& list) {
    const std::uint32_t room = std::max<std::uint32_t>(4, list.room * 2);
    const auto at = static_cast<std::uint32_t>(pool_.size());
    pool_.resize(pool_.size() + room);
    std::copy_n(pool_.data() + list.at, list.count, pool_.data() + at);
    list.at = at;
    list.room = room;
    return pool_.data() + at;
}

void SliceCoverage::mergeIntoList(std::size_t slice, float top, float bottom) {
    if (listOf_[slice] == 0) {
        // The slice's first range and this one lie apart: both go to a list of its own, one given back
        // by a slice whose ranges met again if there is one.
        if (freeLists_.empty()) {
            lists_.push_back({});
            freeLists_.push_back(static_cast<std::uint32_t>(lists_.size()));
        }
        listOf_[slice] = freeLists_.back();
        freeLists_.pop_back();
        List& list = lists_[listOf_[slice] - 1];
        Range* ranges = list.room >= 2 ? pool_.data() + list.at : grow(list);
        const Range held{top_[slice], bottom_[slice]}, added{top, bottom};
        const bool addedFirst = top < held.top;
        ranges[0] = addedFirst ? added : held;
        ranges[1] = addedFirst ? held : added;
        list.count = 2;
        top_[slice] = kNone;
        bottom_[slice] = -kNone;
        return;
    }
    List& list = lists_[listOf_[slice] - 1];
    Range* ranges = pool_.data() + list.at;
    const std::uint32_t n = list.count;
    // The first range that reaches down to the new one.
    std::uint32_t i = 0;
    if (n > kSearchedByHalves) {
        i = static_cast<std::uint32_t>(std::partition_point(ranges, ranges + n, [&](const Range& r) { return r.bottom + kGap < top; }) - ranges);
    } else {
        while (i < n && ranges[i].bottom + kGap < top) ++i;
    }
    if (i == n || ranges[i].top > bottom + kGap) {
        if (n == list.room) ranges = grow(list);
        std::memmove(ranges + i + 1, ranges + i, (n - i) * sizeof(Range));
        ranges[i] = {top, bottom};
        list.count = n + 1;
        return;
    }
    float low = std::max(ranges[i].bottom, bottom);
    std::uint32_t j = i + 1;
    while (j < n && ranges[j].top <= low + kGap) low = std::max(low, ranges[j++].bottom);
    ranges[i] = {std::min(ranges[i].top, top), low};
    std::memmove(ranges + i + 1, ranges + j, (n - j) * sizeof(Range));
    list.count = n - (j - i - 1);
    if (list.count == 1) {
        // One range again: kept at hand, where the next pieces merge at once.
        top_[slice] = ranges[0].top;
        bottom_[slice] = ranges[0].bottom;
        list.count = 0;
        freeLists_.push_back(listOf_[slice]);
        listOf_[slice] = 0;
    }
}

template <class Each>
void SliceCoverage::forEachRange(std::size_t slice, Each each) const {
    if (listOf_[slice] == 0) {
        if (top_[slice] < bottom_[slice]) each(Range{top_[slice], bottom_[slice]});
        return;
    }
    const List& list = lists_[listOf_[slice] - 1];
    for (std::uint32_t k = 0; k < list.count; ++k) each(pool_[list.at + k]);
}

kit::AlphaMask& SliceCoverage::finish() {
    mask_.reset(0, 0, 0, 0);
    if (empty_ || touchedFrom_ >= touchedTo_) return mask_;
    const auto columnFrom = static_cast<std::int64_t>(touchedFrom_ / kSlices), columnTo = static_cast<std::int64_t>((touchedTo_ + kSlices - 1) / kSlices);
    // The rows any range reaches, within those computed.
    float high = kNone, low = -kNone;
    for (std::size_t s = touchedFrom_; s < touchedTo_; ++s)
        forEachRange(s, [&](Range r) {
            high = std::min(high, r.top);
            low = std::max(low, r.bottom);
        });
    const double y0 = std::max(firstRow_, std::floor(double(high))), y1 = std::min(lastRow_, std::ceil(double(low)));
    if (!(y0 < y1)) return mask_;
    const auto rows = static_cast<std::size_t>(y1 - y0);
    mask_.reset(static_cast<int>(firstColumn_ + columnFrom), static_cast<int>(y0), static_cast<int>(columnTo - columnFrom),
                static_cast<int>(rows));
    edges_.assign(rows + 1, 0);
    parts_.assign(rows, 0.0f);
    const auto top = static_cast<float>(y0), bottom = static_cast<float>(y1);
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
