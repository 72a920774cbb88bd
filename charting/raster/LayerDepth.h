#pragma once
// How deep a stroke's pieces lie over each pixel: the sum of their coverage, each piece counted as often as
// it is added, where SliceCoverage keeps their union. Sampled as SliceCoverage samples them (the heights a
// piece holds at the middle of each of its kSlices upright slices a pixel), so that a pixel one piece
// covers alone has the depth of its coverage.
//
// A line whose dashes are finer than any pixel inks each pass over a pixel as a share of it, the dashes
// of one pass falling anywhere between those of another: its passes darken a pixel as layers of that
// share do, by how many lie over it.
#include "charting/raster/ConvexPiece.h"
#include "kit/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace charting::raster {

class LayerDepth {
public:
    // Starts afresh over the pixels within `deviceClip` (device pixels; the pixels it touches count), as
    // SliceCoverage::begin does.
    void begin(const kit::Rect& deviceClip);
    void add(const ConvexPiece& piece);
    // Sums what was added; at() is valid after it, until the next begin().
    void finish();
    // The depth over the pixel at column x, row y (device pixels): the pieces' coverage of it, summed.
    float at(std::int64_t x, std::int64_t y) const {
        if (x < firstColumn_ || x >= firstColumn_ + columns_ || y < firstRow_ || y >= firstRow_ + rows_) return 0;
        return depth_[static_cast<std::size_t>((x - firstColumn_) * rows_ + (y - firstRow_))];
    }
    // Slices a piece reached, summed: the work done.
    std::uint64_t slicesAdded() const { return slicesAdded_; }

private:
    bool empty_ = true;
    std::int64_t firstColumn_ = 0, columns_ = 0, firstRow_ = 0, rows_ = 0;
    // The columns any piece reached, and the rows it reached in each (none: from past to).
    std::int64_t touchedFrom_ = 0, touchedTo_ = 0;
    std::vector<std::uint32_t> rowFrom_, rowTo_;
    // Column by column, row by row: what ranges starting or ending inside a row add of it, then (after
    // finish) the depth; and the ranges that start covering whole rows from a row on (+1) and stop (-1).
    std::vector<float> depth_;
    std::vector<std::int32_t> edges_;
    std::uint64_t slicesAdded_ = 0;
};

} // namespace charting::raster
