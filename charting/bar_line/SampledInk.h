#pragma once
// The ink of half slices that a line passes apart more often than they can hold as height ranges (a
// column crossed at many heights by long segments, a curve traced over itself), and of segments that
// run far and flat: kept as samples instead, sixteen a pixel across (one a half slice) and eight a pixel
// row down, each set where its middle lies in the ink. Their union is then a matter of setting bits,
// whatever the order and number of the pieces. Samples are kept in tiles of 64 half slices by 64 rows of
// samples, a word a row of samples, so that a flat segment sets a word where it crosses a tile, and a
// tile is made only where ink reaches it. A pixel whose every sample lies inside one outline is kept as
// one bit of its tile instead, and a pixel row of an outline that reaches only whole pixels sets
// nothing: a line traced over itself costs, after its first passes, little more than its edges.
#include "kit/base/Geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace charting {

class SampledInk {
public:
    static constexpr int kAcross = 16, kDown = 8;

    // Starts afresh for `halfSlices` half slices, the first of them `firstHalfSlice` half slices from
    // device x 0, over `rows` pixel rows from device y `top`.
    void begin(std::size_t halfSlices, double firstHalfSlice, double top, std::size_t rows);
    // Sets the samples whose middles lie inside a convex outline (device pixels, in order around it).
    void markConvex(std::span<const kit::Point> corners);
    // Sets the samples of the pixel column whose first half slice is h within height ranges, two a half
    // slice (each empty where its top lies below its bottom; a half slice's two lie apart): a row of
    // samples at a time, the half slices whose ranges hold it at once.
    struct Range {
        float top, bottom;
    };
    void markPixelColumn(std::size_t h, std::span<const Range, 2 * kAcross> ranges);
    // Whether a half slice's tiles hold samples: all of its ink is then counted from them.
    bool sampled(std::size_t h) const { return !sampledColumns_.empty() && sampledColumns_[h / kTile]; }
    // The heights and half slices any samples were set in (empty before).
    double top() const { return top_ + double(marked_.rowFrom) / kDown; }
    double bottom() const { return top_ + double(marked_.rowTo) / kDown; }
    std::size_t from() const { return marked_.from; }
    std::size_t to() const { return marked_.to; }
    // Calls add(row, count) for each pixel row (from the first) where the pixel column whose first half
    // slice is h has samples set, with how many of its 128 are.
    template <class Add>
    void forEachRow(std::size_t h, Add add) const {
        const std::size_t tx = h / kTile, shift = h % kTile;
        for (std::size_t ty = 0; ty < tilesDown_; ++ty) {
            const std::uint32_t at = tileAt_[ty * tilesAcross_ + tx];
            if (at == kNone) continue;
            const std::uint64_t* words = tile(at);
            const std::uint32_t whole = whole_[at];
            for (std::size_t r = 0; r < kTile / kDown; ++r) {
                int count = 0;
                if (whole >> (r * kPixelsAcross + shift / kAcross) & 1u) {
                    count = kAcross * kDown;
                } else {
                    for (std::size_t k = 0; k < kDown; ++k) count += bitsSet((words[r * kDown + k] >> shift) & 0xffffu);
                }
                if (count) add(ty * (kTile / kDown) + r, count);
            }
        }
    }

private:
    // The bits set in 16, without a library call where the machine has no instruction for it.
    static int bitsSet(std::uint64_t v) {
        v = v - ((v >> 1) & 0x5555u);
        v = (v & 0x3333u) + ((v >> 2) & 0x3333u);
        v = (v + (v >> 4)) & 0x0f0fu;
        return static_cast<int>((v + (v >> 8)) & 0x1fu);
    }
    static constexpr std::size_t kTile = 64;
    // A tile's pixels: 4 across by 8 down, a bit each in its word of whole pixels, row by row.
    static constexpr std::size_t kPixelsAcross = kTile / kAcross;
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    // Tiles are taken a block at a time, and blocks are kept from line to line.
    static constexpr std::size_t kBlock = 64;
    const std::uint64_t* tile(std::uint32_t at) const { return blocks_[at / kBlock].data() + (at % kBlock) * kTile; }
    std::uint32_t tileFor(std::size_t tx, std::size_t ty);
    std::uint64_t* words(std::uint32_t at) { return blocks_[at / kBlock].data() + (at % kBlock) * kTile; }
    // The bits, in the word of whole pixels of the tiles' column tx, of pixel row `row` from pixel column
    // `from` up to `to`.
    static std::uint32_t wholeBits(std::size_t tx, std::size_t row, std::size_t from, std::size_t to) {
        const std::size_t lo = std::max(from, tx * kPixelsAcross) - tx * kPixelsAcross;
        const std::size_t hi = std::min(to, (tx + 1) * kPixelsAcross) - tx * kPixelsAcross;
        return ((1u << hi) - (1u << lo)) << (row % (kTile / kDown)) * kPixelsAcross;
    }
    // The rows of samples whose middles lie within top..bottom, as [first, last + 1); empty when none.
    std::pair<std::size_t, std::size_t> rowsWithin(double top, double bottom) const {
        const double first = ceilOf((top - top_) * kDown - 0.5), last = floorOf((bottom - top_) * kDown - 0.5);
        const double most = double(samplesDown_) - 1;
        if (!(first <= last) || last < 0 || first > most) return {0, 0};
        return {static_cast<std::size_t>(std::max(first, 0.0)), static_cast<std::size_t>(std::min(last, most)) + 1};
    }
    // floor() and ceil() without a library call, for values held as 64-bit integers once clamped.
    static double floorOf(double v) {
        v = std::clamp(v, -0x1p62, 0x1p62);
        const auto whole = static_cast<std::int64_t>(v);
        return double(whole - (double(whole) > v));
    }
    static double ceilOf(double v) { return -floorOf(-v); }
    void noteMarked(std::size_t sFrom, std::size_t sTo, std::size_t from, std::size_t to);

    std::vector<std::uint32_t> tileAt_;
    std::vector<std::vector<std::uint64_t>> blocks_;
    std::vector<std::uint32_t> whole_;
    std::vector<std::uint8_t> sampledColumns_;
    std::uint32_t used_ = 0;
    std::size_t halfSlices_ = 0, tilesAcross_ = 0, tilesDown_ = 0, samplesDown_ = 0;
    double firstHalfSlice_ = 0, top_ = 0;
    struct Marked {
        std::size_t rowFrom, rowTo, from, to;
    } marked_{};
};

} // namespace charting
