#pragma once
// The coverage of a union of convex pieces (a stroke's bands, joins and caps), as an antialiasing
// rasteriser finds it: each device pixel column is cut into kSlices upright slices, and at the middle of
// each slice the heights the union holds are kept exactly, as disjoint ranges. A pixel's coverage is the
// share of its area those ranges cover, slice by slice. Pieces may come in any order and overlap any
// number of times: a union is a matter of merging ranges.
//
// So a piece costs the slices it spans, not its area. A slice keeps its first range at hand, and the
// slices are merged with a piece four at a time, in vector units; only a slice that the line passes at
// several heights apart keeps a list. A crowded line's pieces cost less still: each four slices also keep a
// range every one of them holds (their solid range), and a piece that lies within it there is passed over
// at the price of a comparison. Only pixels within the clip are computed, and a piece costs nothing outside
// it.
#include "charting/raster/ConvexPiece.h"
#include "kit/base/Geometry.h"
#include "kit/graphics/AlphaMask.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace charting::raster {

class SliceCoverage {
public:
    static constexpr int kSlices = 16;
    // Slices are merged a block at a time, and each block keeps its solid range.
    static constexpr int kBlock = 4;

    // Starts afresh over the pixels within `deviceClip` (device pixels; the pixels it touches count).
    void begin(const kit::Rect& deviceClip);
    void add(const ConvexPiece& piece);
    // The coverage of everything added, over the pixels it reaches; valid until the next begin().
    kit::AlphaMask& finish();
    // How many slice ranges were merged in (each piece's slices that were not passed over): what the
    // coverage cost, for tests that bound it.
    std::uint64_t rangesAdded() const { return rangesAdded_; }

private:
    struct Range {
        float top, bottom;
    };
    // The ranges of a slice the line passes at several heights apart, in the pool.
    struct List {
        std::uint32_t at = 0, count = 0, room = 0;
    };
    // Merges the piece into the slices from `first` to `last`, whose middles it reaches; its edges up to
    // `Edges` on each side are looked at (those it lacks bound nothing), and its circle where `Round`.
    template <int Edges, bool Round>
    void addToSlices(const ConvexPiece& piece, std::size_t first, std::size_t last);
    // Merges top..bottom into the ranges of a slice that holds, or is to hold, a list.
    void mergeIntoList(std::size_t slice, float top, float bottom);
    Range* grow(List& list);
    template <class Each>
    void forEachRange(std::size_t slice, Each each) const;

    kit::AlphaMask mask_;
    bool empty_ = true;
    // The pixels computed: columns [firstColumn_, firstColumn_ + columns_), rows from firstRow_.
    std::int64_t firstColumn_ = 0, columns_ = 0;
    double firstRow_ = 0, lastRow_ = 0;
    // Heights kept, a little beyond the rows computed.
    float highest_ = 0, lowest_ = 0;
    // Each slice's first range (none: top past bottom), or, where `lists_` has a list for it (its index
    // + 1 in `listOf_`), every range in the list.
    std::vector<float> top_, bottom_;
    std::vector<std::uint32_t> listOf_;
    std::vector<List> lists_;
    // Lists no slice holds (indices + 1), with their room in the pool.
    std::vector<std::uint32_t> freeLists_;
    std::vector<Range> pool_;
    // Each block's solid range.
    std::vector<Range> solid_;
    // The slices any range reached.
    std::size_t touchedFrom_ = 0, touchedTo_ = 0;
    std::uint64_t rangesAdded_ = 0;
    // Per row of a column being summed: slices whose ranges start (+1) and end (-1) in it, and the
    // shares of the row that ranges starting or ending inside it add and leave out.
    std::vector<int> edges_;
    std::vector<float> parts_;
};

} // namespace charting::raster
