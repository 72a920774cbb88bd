#pragma once
// The coverage of a union of convex pieces (a stroke's bands, joins and caps), as an antialiasing
// rasteriser finds it: each device pixel column is cut into kSlices upright slices, and at the middle of
// each slice the heights the union holds are kept exactly, as disjoint ranges. A pixel's coverage is the
// share of its area those ranges cover, slice by slice. Pieces may come in any order and overlap any
// number of times: a union is a matter of merging ranges.
//
// So a piece costs the slices it spans, not its area. Slices are merged with a piece a block of four at a
// time, in vector units. A line's pieces follow each other and overlap, so each slice keeps in front the
// range the line is laying there, which the next piece that meets it only widens; a range apart from it
// sends it behind. Behind, each slice keeps up to kSlots ranges at hand in its block's slots (a line that
// passes it at several heights, or is traced over itself), and only a slice passed at more heights apart
// keeps a list; one whose list costs its passes more than bits of sub-rows would keeps the sub-rows it
// holds as bits instead, exact to the sub-row.
// Each block also keeps a few ranges every one of its slices holds behind (its solid ranges): a piece that
// lies within one there, or within the front ranges, is passed over at the price of a comparison. Only pixels within the clip are computed, and a piece costs nothing outside it.
#include "charting/raster/ConvexPiece.h"
#include "kit/base/Geometry.h"
#include "kit/graphics/AlphaMask.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace charting::raster {

class SliceCoverage {
public:
    static constexpr int kSlices = 16;
    static constexpr int kBlock = 4, kSlots = 8, kSolids = 4;
    // A block of slices at a time, in the vector units every machine has (and a compiler without them splits).
    using Floats = float __attribute__((vector_size(16)));
    using Ints = std::int32_t __attribute__((vector_size(16)));

    // Starts afresh over the pixels within `deviceClip` (device pixels; the pixels it touches count).
    void begin(const kit::Rect& deviceClip);
    void add(const ConvexPiece& piece);
    // The polyline through `points` (x never going back) swept by a level segment
    // halfWidth to either side of it: each slice holds the heights from the least to the greatest of the
    // polyline's within halfWidth of the slice's middle.
    void addSwept(std::span<const kit::Point> points, double halfWidth);
    // Whether what was added holds the box whole where it is computed (every slice it spans in its front
    // range or one of its block's solid ranges): a piece within it adds nothing.
    bool holds(const kit::Rect& box) const;
    // The coverage of everything added, over the pixels it reaches; valid until the next begin().
    kit::AlphaMask& finish();
    // How many slices took in new heights (a block's at a time, four each): what the coverage cost, for
    // tests that bound it.
    std::uint64_t rangesAdded() const { return rangesAdded_; }
    // The ranges moved, sorted or merged in slices' lists since begin(), and the ranges those lists have
    // room for: what slices passed at many heights cost in time and memory, for tests that bound them.
    std::uint64_t listWork() const { return listWork_; }
    std::size_t listRoom() const;
    // The pixel rows of columns that sub-row masks have room for (each a word a slice), and how many
    // columns have one. Room comes in tiles of kTileColumns columns by kTileRows rows.
    std::size_t maskRoom() const;
    std::size_t masks() const { return masks_.size(); }
    // A slice's list that was passed kMaskFrom times (or holds kMaskFrom ranges) and has cost its passes
    // more than sub-rows would have gives way to a mask of sub-rows, kSubRows a pixel row: a range then
    // moves each end to the nearest sub-row boundary, so a pixel is off by at most half a sub-row's share
    // (1/64 of a row) over kSlices for each end of a range in it, in each slice. A line that came back to
    // a column kMaskFrom times, from elsewhere, keeps coming back: there later passes repay the set-up.
    static constexpr std::uint32_t kMaskFrom = 32;
    static constexpr int kSubRows = 32;
    static constexpr int kTileColumns = 4, kTileRows = 16;

private:
    struct Range {
        float top, bottom;
    };
    // A block's slots: slot k holds one range for each of its slices (none: top past bottom).
    struct Block {
        float top[kSlots][kBlock], bottom[kSlots][kBlock];
    };
    // The ranges of a slice passed at more heights apart than its slots hold. The first `sorted` lie in
    // order and apart. A short list takes each range in at its place; past kEager ranges, new ones are
    // added after them as they come, and sorted and merged into them in one pass once they are a share of
    // them (or the list is read). So a slice passed at n heights costs n log n, in any order, and holds
    // room for little more than its ranges.
    struct List {
        std::vector<Range> ranges;
        std::uint32_t sorted = 0;
        // The ranges it was passed since it was made, the rows they span, and the heights they reach.
        std::uint32_t passes = 0;
        float rows = 0, top = 0, bottom = 0;
    };
    static constexpr std::uint32_t kEager = kMaskFrom;
    // Slices whose lists cost more than their sub-rows would: a bit a sub-row (set where the sub-row's
    // middle is held), a word a slice, the column's kSlices words of a pixel row side by side
    // (a line crossing the column meets them all at once). Taking a range in sets a few bits whatever the
    // slice holds, and its coverage is summed row by row. The words live in tiles of a few columns by
    // some rows, a row of a tile the columns' words side by side, made when first reached and handed
    // out in order from large zeroed chunks (kept from draw to draw): a line that sweeps across the chart
    // at nearly one height walks along memory, instead of a cache line (and a page) far from the last at
    // every column.
    using SubRows = std::uint32_t;
    static constexpr std::size_t kTileWords = std::size_t(kTileRows) * kTileColumns * kSlices, kChunkTiles = 64;
    struct Mask {
        // The sub-rows set (from the first computed), first and past the last.
        std::int64_t from = std::numeric_limits<std::int64_t>::max(), to = 0;
    };
    struct FreeChunk {
        void operator()(SubRows* p) const;
    };
    static constexpr std::uint32_t kMasked = 0x80000000u;
    // The slices whose middles lie within left..right, first and last; none when no slice's does.
    std::optional<std::pair<std::size_t, std::size_t>> slicesBetween(double left, double right) const;
    // Merges the piece into the slices from `first` to `last`, whose middles it reaches; its edges up to
    // `Edges` on each side are looked at (those it lacks bound nothing), and its circle where `Round`.
    template <int Edges, bool Round>
    void addToSlices(const ConvexPiece& piece, std::size_t first, std::size_t last);
    // Whether a block's slices hold top..bottom already, but those `outside`: in their front ranges, or
    // all of them in one of its solid ranges.
    bool blockHolds(std::size_t block, Floats tops, Floats bottoms, Ints outside) const;
    // Takes the heights top..bottom into the front ranges of a block's slices that are `inside`.
    void takeIntoFront(std::size_t block, Ints inside, Floats tops, Floats bottoms);
    // Merges the heights top..bottom into the ranges behind of a block's slices that are `inside`.
    void mergeBehind(std::size_t block, Ints inside, Floats tops, Floats bottoms);
    // The same, into the slots or lists of the slices `inside`, none in mask form (`listOf` their lists).
    void mergeIntoRanges(std::size_t block, Ints inside, Floats tops, Floats bottoms, Ints listOf);
    // Merges top..bottom into the ranges of slice `lane` of a block, which may join several of them or
    // need a slot of its own (or, past kSlots, a list).
    void mergeIntoSlots(std::size_t block, int lane, float top, float bottom);
    // Counts the columns from that of slice `first` to that of `last` met by the next piece, and those of
    // them the line comes back to.
    void meetColumns(std::size_t first, std::size_t last);
    // Merges top..bottom into the list of a slice, or into its sub-rows once they cost less.
    void mergeIntoList(std::size_t slice, float top, float bottom);
    // Whether the passes a slice's list has taken, as it stands, would cost less as sub-rows.
    bool costsLessAsSubRows(std::size_t slice, const List& list) const;
    // Takes top..bottom into a slice's list.
    void takeIntoList(std::size_t slice, List& list, float top, float bottom);
    // Gives a slice's list's ranges to its column's mask, and the list to the spares.
    void toMask(std::size_t slice);
    // Sets the sub-rows top..bottom holds in a slice's mask.
    void mergeIntoMask(std::size_t slice, float top, float bottom);
    // Sets the sub-rows from..to (past the last) of the block's slices that are `lanes`, all in mask form.
    void setInMask(std::size_t block, unsigned lanes, Floats from, Floats to);
    // The sub-row (from the first computed) whose middle is the first at or below each height.
    Floats subRowsOf(Floats y) const;
    // The words of a column's row (from the first computed) in its tile, which is made if it is missing.
    SubRows* maskRow(std::size_t column, std::int64_t row);
    // The same, or none where no tile is.
    const SubRows* maskRowIfAny(std::size_t column, std::int64_t row) const;
    // The words of a column's row in tile `tile` (its index + 1), which holds them.
    SubRows* tileRow(std::uint32_t tile, std::size_t column, std::int64_t row) const;
    // Makes the tile of a column's band of rows, and gives its index + 1.
    std::uint32_t newTile(std::size_t column, std::size_t band);
    // Counts the sub-rows set in each row (from `offset`, `rows` of them) of the columns of a tile's
    // width, into bitsOf_, over the rows their masks reach.
    void countGroup(std::size_t group, std::int64_t offset, std::size_t rows);
    // Sorts a list's ranges added as they came and merges them into the others.
    void sortList(List& list);
    // Gives a slice whose list has shrunk its slots back; the list is kept for another slice.
    void backToSlots(std::size_t slice);
    template <class Each>
    void forEachRange(std::size_t slice, Each each) const;

    kit::AlphaMask mask_;
    bool empty_ = true;
    // The pixels computed: columns [firstColumn_, firstColumn_ + columns_), rows from firstRow_.
    std::int64_t firstColumn_ = 0, columns_ = 0;
    double firstRow_ = 0, lastRow_ = 0;
    // Heights kept, a little beyond the rows computed.
    float highest_ = 0, lowest_ = 0;
    std::vector<Block> blocks_;
    // How many of each block's slots are in use, by any of its slices.
    std::vector<std::uint8_t> slotsUsed_;
    // A slice's list (its index + 1; 0 for none), which then holds all its ranges; or kMasked, when its
    // column's mask does.
    std::vector<std::uint32_t> listOf_;
    std::vector<List> lists_;
    std::vector<Mask> masks_;
    // For each column, the last piece that met it (counting from 1) and how many times the line came back
    // to it after pieces that did not.
    std::vector<std::uint64_t> metBy_;
    std::vector<std::uint32_t> returns_;
    std::uint64_t pieces_ = 0;
    // A column's mask (its index + 1; 0 for none).
    std::vector<std::uint32_t> maskOf_;
    // For each band of kTileRows rows reached, each tile's index + 1 (0 for none), by columns' tiles.
    std::vector<std::vector<std::uint32_t>> tileOf_;
    std::vector<std::unique_ptr<SubRows[], FreeChunk>> chunks_;
    std::uint32_t tiles_ = 0;
    // Tiles from this one on (by index) hold no bits: their chunks' pages are as the system zeroed them.
    std::size_t cleanFrom_ = 0;
    // Lists no slice has, with their room.
    std::vector<std::uint32_t> spareLists_;
    // Where a list's ranges are merged.
    std::vector<Range> merged_;
    // Each slice's front range (none: top past bottom).
    std::vector<float> frontTop_, frontBottom_;
    // The points of a swept polyline within a slice's reach, as queues of the least and greatest height.
    std::vector<std::uint32_t> leastQueue_, greatestQueue_;
    // Or, for a polyline narrower than the line, the least and greatest heights of each of its starts (the
    // points up to i) and then of each of its ends (from i).
    std::vector<std::pair<double, double>> ends_;
    // Each block's solid ranges (none: top past bottom).
    std::vector<float> solidTop_, solidBottom_;
    // The slices any range reached.
    std::size_t touchedFrom_ = 0, touchedTo_ = 0;
    std::uint64_t rangesAdded_ = 0, listWork_ = 0;
    // Per row of a column being summed: slices whose ranges start (+1) and end (-1) in it, and the
    // shares of the row that ranges starting or ending inside it add and leave out.
    std::vector<int> edges_;
    std::vector<float> parts_;
    // The sub-rows set in each row of the columns of a tile's width, side by side.
    std::vector<std::uint16_t> bitsOf_;
};

} // namespace charting::raster
