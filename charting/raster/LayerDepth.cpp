/*
 * Sums how deeply convex pieces overlap each pixel of a clip, column by column. begin() zeroes
 * only the rows the previous line reached and sizes the buffers to the clip. add() samples a piece
 * at each slice middle: it adds the fractional parts of the first and last rows a slice's span
 * touches to depth_, and marks the whole rows between as a +1/−1 pair in edges_. finish() turns
 * each touched column's edges into running counts, adds them to the fractions and divides by
 * kSlices, after which at() reads the result.
 */
#include "charting/raster/LayerDepth.h"

#include "charting/raster/SliceCoverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace charting::raster {

namespace {

constexpr int kSlices = SliceCoverage::kSlices;

// Clamping to ±2^62 keeps the cast in range; truncation rounds negatives up, so one is taken off:
// −1.5 truncates to −1, which exceeds −1.5, giving −2.
std::int64_t floorOf(double v) {
    const double clamped = std::clamp(v, -0x1p62, 0x1p62);
    const auto whole = static_cast<std::int64_t>(clamped);
    return whole - (static_cast<double>(whole) > clamped);
}

} // namespace

void LayerDepth::begin(const kit::Rect& clip) {
    slicesAdded_ = 0;
    // What the last line reached is cleared, its buffers kept: a line costs the rows it covers, not the
    // surface's.
    const auto rows = static_cast<std::size_t>(rows_);
    // Must run before columns_ and rows_ are reset, since it indexes by the previous line's sizes;
    // a column whose rowFrom_ still exceeds rowTo_ was never reached.
    for (auto column = static_cast<std::size_t>(touchedFrom_); column < static_cast<std::size_t>(touchedTo_); ++column) {
        if (rowFrom_[column] > rowTo_[column]) continue;
        std::fill(depth_.begin() + std::ptrdiff_t(column * rows + rowFrom_[column]), depth_.begin() + std::ptrdiff_t(column * rows + rowTo_[column] + 1), 0.0f);
        std::fill(edges_.begin() + std::ptrdiff_t(column * (rows + 1) + rowFrom_[column]),
                  edges_.begin() + std::ptrdiff_t(column * (rows + 1) + rowTo_[column] + 2), 0);
    }
    // Buffers keep their size when the clip's does, relying on the clearing above to leave them
    // zero.
    const std::int64_t columnsBefore = columns_, rowsBefore = rows_;
    columns_ = rows_ = 0;
    touchedFrom_ = touchedTo_ = 0;
    empty_ = clip.isEmpty() || !std::isfinite(clip.minX()) || !std::isfinite(clip.maxX()) || !std::isfinite(clip.minY()) ||
             !std::isfinite(clip.maxY());
    if (empty_) return;
    firstColumn_ = floorOf(clip.minX());
    columns_ = std::max<std::int64_t>(floorOf(std::ceil(clip.maxX())) - firstColumn_, 0);
    firstRow_ = floorOf(clip.minY());
    rows_ = std::max<std::int64_t>(floorOf(std::ceil(clip.maxY())) - firstRow_, 0);
    empty_ = columns_ == 0 || rows_ == 0;
    // An empty column range that add() widens.
    touchedFrom_ = columns_;
    touchedTo_ = 0;
    if (columns_ != columnsBefore || rows_ != rowsBefore) {
        depth_.assign(static_cast<std::size_t>(columns_ * rows_), 0.0f);
        edges_.assign(static_cast<std::size_t>(columns_ * (rows_ + 1)), 0);
    }
    rowFrom_.assign(static_cast<std::size_t>(columns_), std::numeric_limits<std::uint32_t>::max());
    rowTo_.assign(static_cast<std::size_t>(columns_), 0);
}

void LayerDepth::add(const ConvexPiece& piece) {
    if (empty_ || piece.isEmpty() || piece.bottom < double(firstRow_) || piece.top > double(firstRow_ + rows_)) return;
    // The slices whose middles lie within the piece's reach, as SliceCoverage finds them.
    const double slices = double(columns_ * kSlices);
    // The +1 shift keeps values nonnegative so truncation floors them. A left edge exactly at
    // slice s's middle gives from = s+1, a whole number, so first = s; a bit further right, first
    // = s+1.
    const double from = std::clamp((piece.left - double(firstColumn_)) * kSlices - 0.5, -1.0, slices) + 1;
    const double to = std::clamp((piece.right - double(firstColumn_)) * kSlices - 0.5, -1.0, slices) + 1;
    const auto firstAfter = static_cast<std::int64_t>(from), lastAfter = static_cast<std::int64_t>(to);
    const std::int64_t first = std::max<std::int64_t>(firstAfter - (double(firstAfter) == from ? 1 : 0), 0);
    const std::int64_t last = std::min<std::int64_t>(lastAfter - 1, columns_ * kSlices - 1);
    if (first > last) return;
    slicesAdded_ += static_cast<std::uint64_t>(last - first + 1);
    touchedFrom_ = std::min(touchedFrom_, first / kSlices);
    touchedTo_ = std::max(touchedTo_, last / kSlices + 1);
    const double top = double(firstRow_), bottom = double(firstRow_ + rows_);
    const auto rows = static_cast<std::size_t>(rows_);
    for (std::int64_t s = first; s <= last; ++s) {
        const auto [high, low] = piece.at(double(firstColumn_) + (double(s) + 0.5) / kSlices);
        // Heights relative to the clip's top row, cut to the clip.
        const double a = std::max(high, top) - top, b = std::min(low, bottom) - top;
        if (!(a < b)) continue;
        const std::size_t column = static_cast<std::size_t>(s / kSlices);
        float* depth = depth_.data() + column * rows;
        std::int32_t* edges = edges_.data() + column * (rows + 1);
        const auto r0 = static_cast<std::size_t>(a), r1 = std::min(static_cast<std::size_t>(b), rows);
        rowFrom_[column] = std::min(rowFrom_[column], static_cast<std::uint32_t>(r0));
        // rowTo_ is capped at the last row because b may lie exactly on the clip's bottom, making
        // r1 equal rows.
        rowTo_[column] = std::max(rowTo_[column], static_cast<std::uint32_t>(std::min(r1, rows - 1)));
        if (r0 == r1) {
            depth[r0] += float(b - a);
            continue;
        }
        // For a = 1.25 and b = 3.5, row 1 gets 0.75, row 2 is covered whole by the edge pair, and
        // row 3 gets 0.5; no last part is added when b ends on the clip's bottom.
        depth[r0] += float(double(r0 + 1) - a);
        ++edges[r0 + 1];
        --edges[r1];
        if (r1 < rows) depth[r1] += float(b - double(r1));
    }
}

void LayerDepth::finish() {
    const auto rows = static_cast<std::size_t>(rows_);
    for (auto column = static_cast<std::size_t>(touchedFrom_); column < static_cast<std::size_t>(touchedTo_); ++column) {
        float* depth = depth_.data() + column * rows;
        const std::int32_t* edges = edges_.data() + column * (rows + 1);
        std::int32_t inside = 0;
        // Each slice adds at most one per row, so dividing by kSlices gives the pixel's summed
        // coverage.
        for (std::size_t r = rowFrom_[column]; r <= rowTo_[column]; ++r) {
            inside += edges[r];
            depth[r] = (float(inside) + depth[r]) / kSlices;
        }
    }
}

} // namespace charting::raster
