#include "charting/bar_line/SampledInk.h"

#include <algorithm>
#include <array>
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
    sampledColumns_.assign(tilesAcross_, 0);
    used_ = 0;
    marked_ = {samplesDown_, 0, halfSlices, 0};
}

std::uint32_t SampledInk::tileFor(std::size_t tx, std::size_t ty) {
    std::uint32_t& at = tileAt_[ty * tilesAcross_ + tx];
    if (at == kNone) {
        if (used_ / kBlock == blocks_.size()) {
            blocks_.emplace_back(kBlock * kTile);
            whole_.resize(blocks_.size() * kBlock);
        }
        at = used_++;
        std::fill_n(words(at), kTile, 0);
        whole_[at] = 0;
        sampledColumns_[tx] = 1;
    }
    return at;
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
    std::uint64_t* row = nullptr;
    for (std::size_t t = 0; t + 1 < count; ++t) {
        held ^= toggles[t].bits;
        for (std::size_t s = toggles[t].row; s < toggles[t + 1].row && held != 0; ++s) {
            if (row == nullptr || s % kTile == 0) row = words(tileFor(h / kTile, s / kTile));
            row[s % kTile] |= held;
        }
        row = nullptr;
    }
    noteMarked(toggles[0].row, toggles[count - 1].row, h, h + kAcross);
}

void SampledInk::markConvex(std::span<const kit::Point> corners) {
    // The outline's two sides from its top corner to its bottom one: at each row of samples, one bounds
    // it on the left and the other on the right, each an edge at a time, stepped a row at a time.
    constexpr std::size_t mostCorners = 8;
    const std::size_t n = std::min(corners.size(), mostCorners);
    std::size_t topAt = 0, bottomAt = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (corners[i].y < corners[topAt].y) topAt = i;
        if (corners[i].y > corners[bottomAt].y) bottomAt = i;
    }
    const auto [sFrom, sTo] = rowsWithin(corners[topAt].y, corners[bottomAt].y);
    if (sFrom >= sTo) return;
    // In half slices across and rows of samples down, from the first row's middle.
    const double firstY = top_ + (double(sFrom) + 0.5) / kDown;
    struct Side {
        std::span<const kit::Point> corners;
        std::size_t at, step, end;
        double toY = -std::numeric_limits<double>::infinity(), x = 0, run = 0;
        // Moves on to the edge that holds height y, x there in half slices.
        void reach(double y, double base) {
            if (toY >= y || at == end) return;
            while (toY < y && at != end) {
                const kit::Point p = corners[at], q = corners[(at + step) % corners.size()];
                at = (at + step) % corners.size();
                toY = q.y;
                run = q.y != p.y ? (q.x - p.x) / (q.y - p.y) * kAcross / kDown : 0.0;
                x = p.x * kAcross - base + (std::max(y, p.y) - p.y) * run * kDown;
            }
        }
    };
    const std::span<const kit::Point> outline = corners.first(n);
    const double base = firstHalfSlice_ + 0.5;
    Side one{outline, topAt, 1, bottomAt}, other{outline, topAt, n - 1, bottomAt};
    const double lastHalfSlice = double(halfSlices_) - 1;
    std::size_t spanFrom = halfSlices_, spanTo = 0;
    // The tiles of the row of tiles at hand met so far, from the one the outline first reaches in it.
    constexpr std::size_t cached = 16;
    std::array<std::uint32_t, cached> tiles{};
    std::size_t firstTile = 0, tileRow = kNone;
    const auto tileAt = [&](std::size_t tx) {
        if (tx < firstTile || tx - firstTile >= cached) return tileFor(tx, tileRow);
        std::uint32_t& held = tiles[tx - firstTile];
        if (held == kNone) held = tileFor(tx, tileRow);
        return held;
    };
    // Whether the pixels from pixel column `from` up to `to` of pixel row `row` are all whole.
    const auto allWhole = [&](std::size_t row, std::size_t from, std::size_t to) {
        for (std::size_t tx = from / kPixelsAcross; tx * kPixelsAcross < to; ++tx) {
            const std::uint32_t at = tileAt_[(row / (kTile / kDown)) * tilesAcross_ + tx];
            const std::uint32_t bits = wholeBits(tx, row, from, to);
            if (at == kNone || (whole_[at] & bits) != bits) return false;
        }
        return true;
    };
    const auto setSamples = [&](std::size_t s, std::size_t from, std::size_t to) {
        if (from >= to) return;
        for (std::size_t tx = from / kTile; tx * kTile < to; ++tx) {
            const std::size_t lo = std::max(from, tx * kTile) - tx * kTile, hi = std::min(to, (tx + 1) * kTile) - tx * kTile;
            const std::uint64_t upTo = hi == kTile ? ~std::uint64_t(0) : (std::uint64_t(1) << hi) - 1;
            words(tileAt(tx))[s % kTile] |= upTo & (~std::uint64_t(0) << lo);
        }
    };
    const auto setWhole = [&](std::size_t row, std::size_t from, std::size_t to) {
        for (std::size_t tx = from / kPixelsAcross; tx * kPixelsAcross < to; ++tx) whole_[tileAt(tx)] |= wholeBits(tx, row, from, to);
    };
    // The spans of the rows of samples of one pixel row, set once it is complete: none where every pixel
    // they reach is whole already, else the pixels inside every one of them as whole and the rest
    // sample by sample.
    struct Span {
        std::size_t from, to;
    };
    std::array<Span, kDown> spans{};
    std::size_t spanned = 0;
    const auto setPixelRow = [&](std::size_t lastRow) {
        const std::size_t firstRow = lastRow + 1 - spanned, pixelRow = firstRow / kDown;
        std::size_t inAll = 0, inAllTo = halfSlices_, inAny = halfSlices_, inAnyTo = 0;
        for (std::size_t k = 0; k < spanned; ++k) {
            inAll = std::max(inAll, spans[k].from);
            inAllTo = std::min(inAllTo, spans[k].to);
            inAny = std::min(inAny, spans[k].from);
            inAnyTo = std::max(inAnyTo, spans[k].to);
        }
        const std::size_t count = spanned;
        spanned = 0;
        if (allWhole(pixelRow, inAny / kAcross, (inAnyTo + kAcross - 1) / kAcross)) return;
        // Whole here: the pixels from a pixel's first half slice to a last one's end in every row.
        std::size_t wholeFrom = (inAll + kAcross - 1) / kAcross, wholeTo = inAllTo / kAcross;
        if (count < kDown || wholeFrom >= wholeTo) wholeFrom = wholeTo = 0;
        if (wholeFrom < wholeTo) setWhole(pixelRow, wholeFrom, wholeTo);
        for (std::size_t k = 0; k < count; ++k) {
            const Span span = spans[k];
            if (wholeFrom >= wholeTo) {
                setSamples(firstRow + k, span.from, span.to);
                continue;
            }
            setSamples(firstRow + k, span.from, wholeFrom * kAcross);
            setSamples(firstRow + k, wholeTo * kAcross, span.to);
        }
    };
    double y = firstY;
    for (std::size_t s = sFrom; s < sTo; ++s, y += 1.0 / kDown) {
        one.reach(y, base);
        other.reach(y, base);
        const double a = std::min(one.x, other.x), b = std::max(one.x, other.x);
        one.x += one.run;
        other.x += other.run;
        // The half slices whose middles lie between.
        const double first = ceilOf(a), last = floorOf(b);
        if (!(first <= last) || last < 0 || first > lastHalfSlice) {
            // A row without samples: no pixel of its pixel row is whole.
            if (spanned) setPixelRow(s - 1);
            continue;
        }
        const auto from = static_cast<std::size_t>(std::max(first, 0.0));
        const auto to = static_cast<std::size_t>(std::min(last, lastHalfSlice)) + 1;
        if (s / kTile != tileRow) {
            // A new row of tiles: its tiles are found as the outline reaches them.
            tileRow = s / kTile;
            firstTile = from / kTile;
            tiles.fill(kNone);
        }
        spans[spanned++] = {from, to};
        if (s % kDown == kDown - 1 || s + 1 == sTo) setPixelRow(s);
        spanFrom = std::min(spanFrom, from);
        spanTo = std::max(spanTo, to);
    }
    if (spanFrom < spanTo) noteMarked(sFrom, sTo, spanFrom, spanTo);
}

} // namespace charting
