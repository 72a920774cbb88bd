#include "charting/bar_line/SampledInk.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace charting {

void SampledInk::begin(std::size_t halfSlices, double firstHalfSlice, double top, std::size_t rows) {
    halfSlices_ = halfSlices;
    firstHalfSlice_ = firstHalfSlice;
    top_ = top;
    samplesDown_ = rows * kDown;
    tilesAcross_ = (halfSlices + kTile - 1) / kTile;
    tilesDown_ = (samplesDown_ + kTile - 1) / kTile;
    tileAt_.assign(tilesAcross_ * tilesDown_, kNone);
    sampledColumns_.assign(tilesAcross_, false);
    used_ = 0;
    marked_ = {samplesDown_, 0, halfSlices, 0};
}

std::uint64_t* SampledInk::tileFor(std::size_t tx, std::size_t ty) {
    std::uint32_t& at = tileAt_[ty * tilesAcross_ + tx];
    if (at == kNone) {
        if (used_ / kBlock == blocks_.size()) blocks_.emplace_back(kBlock * kTile);
        at = used_++;
        std::uint64_t* words = blocks_[at / kBlock].data() + (at % kBlock) * kTile;
        std::fill_n(words, kTile, 0);
        sampledColumns_[tx] = true;
    }
    return blocks_[at / kBlock].data() + (at % kBlock) * kTile;
}

void SampledInk::noteMarked(std::size_t sFrom, std::size_t sTo, std::size_t from, std::size_t to) {
    marked_.rowFrom = std::min(marked_.rowFrom, sFrom);
    marked_.rowTo = std::max(marked_.rowTo, sTo);
    marked_.from = std::min(marked_.from, from);
    marked_.to = std::max(marked_.to, to);
}

void SampledInk::markPixelColumn(std::size_t h, std::span<const Range, 2 * kAcross> ranges) {
    // Where each range starts and ends, in rows of samples: the half slices that hold a row are those
    // whose ranges started at or above it and end below it.
    struct Toggle {
        std::size_t row;
        std::uint64_t bits;
    };
    std::array<Toggle, 4 * kAcross> toggles;
    std::size_t count = 0;
    const std::size_t shift = h % kTile;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        if (!(ranges[k].top <= ranges[k].bottom)) continue;
        const auto [from, to] = rowsWithin(ranges[k].top, ranges[k].bottom);
        if (from >= to) continue;
        const std::uint64_t bit = std::uint64_t(1) << (shift + k / 2);
        toggles[count++] = {from, bit};
        toggles[count++] = {to, bit};
    }
    if (count == 0) return;
    // Few, and often nearly in order: sorted by insertion.
    for (std::size_t t = 1; t < count; ++t)
        for (std::size_t u = t; u > 0 && toggles[u].row < toggles[u - 1].row; --u) std::swap(toggles[u], toggles[u - 1]);
    std::uint64_t held = 0;
    std::uint64_t* words = nullptr;
    for (std::size_t t = 0; t + 1 < count; ++t) {
        held ^= toggles[t].bits;
        for (std::size_t s = toggles[t].row; s < toggles[t + 1].row && held != 0; ++s) {
            if (words == nullptr || s % kTile == 0) words = tileFor(h / kTile, s / kTile);
            words[s % kTile] |= held;
        }
        words = nullptr;
    }
    noteMarked(toggles[0].row, toggles[count - 1].row, h, h + kAcross);
}

void SampledInk::markSpan(std::size_t s, std::size_t from, std::size_t to) {
    std::uint64_t* words = nullptr;
    for (std::size_t tx = from / kTile; tx * kTile < to; ++tx) {
        words = tileFor(tx, s / kTile);
        const std::size_t a = std::max(from, tx * kTile) % kTile, b = std::min(to, (tx + 1) * kTile) - tx * kTile;
        const std::uint64_t high = b == kTile ? ~std::uint64_t(0) : (std::uint64_t(1) << b) - 1;
        words[s % kTile] |= high & (~std::uint64_t(0) << a);
    }
}

void SampledInk::markConvex(std::span<const kit::Point> corners) {
    // Each edge that rises or falls: where it starts in y, where it ends, its x there and its run a unit
    // of height.
    struct Edge {
        double fromY, toY, x, run;
    };
    constexpr std::size_t most = 8;
    std::array<Edge, most> edges;
    std::size_t count = 0;
    double minY = corners[0].y, maxY = minY;
    for (std::size_t e = 0; e < corners.size() && count < most; ++e) {
        const kit::Point p = corners[e], q = corners[(e + 1) % corners.size()];
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        if (p.y == q.y) continue;
        const kit::Point low = p.y < q.y ? p : q, high = p.y < q.y ? q : p;
        edges[count++] = {low.y, high.y, low.x, (high.x - low.x) / (high.y - low.y)};
    }
    const auto [sFrom, sTo] = rowsWithin(minY, maxY);
    std::size_t spanFrom = halfSlices_, spanTo = 0;
    for (std::size_t s = sFrom; s < sTo; ++s) {
        // Where the outline's edges cross the middle of the row of samples.
        const double y = top_ + (double(s) + 0.5) / kDown;
        double left = std::numeric_limits<double>::infinity(), right = -left;
        for (std::size_t e = 0; e < count; ++e) {
            if (y < edges[e].fromY || y > edges[e].toY) continue;
            const double x = edges[e].x + (y - edges[e].fromY) * edges[e].run;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // The half slices whose middles lie between.
        const double first = ceilOf(left * kAcross - firstHalfSlice_ - 0.5), last = floorOf(right * kAcross - firstHalfSlice_ - 0.5);
        if (!(first <= last) || last < 0 || first >= double(halfSlices_)) continue;
        const auto from = static_cast<std::size_t>(std::max(first, 0.0));
        const auto to = static_cast<std::size_t>(std::min(last, double(halfSlices_) - 1)) + 1;
        markSpan(s, from, to);
        spanFrom = std::min(spanFrom, from);
        spanTo = std::max(spanTo, to);
    }
    if (spanFrom < spanTo) noteMarked(sFrom, sTo, spanFrom, spanTo);
}

} // namespace charting
