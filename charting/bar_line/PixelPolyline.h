#pragma once
// A polyline gathered for one stroke or fill, reduced to what the device can show. Repeated points
// are dropped, and a run of consecutive points in one slice (an eighth) of a device pixel column
// keeps only its first, lowest, highest and last point, in drawing order: the reduced line covers
// the same pixels however many points the slice held, so no spike is lost.
//
// A line drawn in one colour can instead be kept as its pixel columns: each slice's height range,
// whose ink is computed directly (ColumnCoverage), as the line passes through the column. Its stroke
// would zigzag through every height of each slice again and again, which is most of the rasteriser's
// work for a long line, and a line drawn in part one way and in part the other has seams where the two
// meet. The turns of a column whose miter joins reach beyond the line are kept with it, so that its
// ink has the spurs the stroke would draw there.
#include "kit/base/AffineTransform.h"
#include "kit/base/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace charting {

// floor() as a whole number, without a library call on machines that lack a rounding instruction;
// `v` lies within 2^62 of zero.
inline std::int64_t floorToInteger(double v) {
    const auto whole = static_cast<std::int64_t>(v);
    return whole - (static_cast<double>(whole) > v);
}

// One device pixel column of a line: the height range of the line in each slice, in device pixels,
// top above bottom, and where in x the line reaches the top and the bottom. A slice that holds no
// point is crossed by one straight segment, from its top to its bottom: bit k of `straight`. A line
// that runs back and forth in x passes through a column more than once: each pass is a column of its own.
struct PixelColumn {
    static constexpr int kSlices = 8;
    std::int64_t pixel = 0;
    std::array<float, kSlices> top{}, bottom{}, topX{}, bottomX{};
    std::uint8_t straight = 0;
    // A slice that holds points (bit k of `pointed`, where the sink wants it, and wherever the line
    // starts or ends) is also kept as a Stretch: the segments through its points, or through its
    // extremes where it holds more than four.
    std::uint8_t pointed = 0;
    static constexpr std::size_t kStretchPoints = 4;
    // In device pixels: where the line enters and leaves the slice across its edges (its first or last
    // point where the segment comes from or goes to a point further away, or the line ends there), its
    // points in drawing order (the first, lowest, highest and last of them), and the line's points
    // before and after them (its first and last at the line's ends), for the joins at its points.
    struct Stretch {
        kit::Point in, out, before, after;
        std::array<kit::Point, kStretchPoints> at;
        std::size_t count;
    };
};

// A turn of the line that its stroke's miter join draws as a spur: the corner
// and the segments into and out of it, on the grid the rasteriser strokes on (1/256 of a device
// pixel), where they are whole numbers. So a turn takes half the memory of its points: a long line
// has tens of thousands, which a first draw pays for page by page.
struct MiterTurn {
    static constexpr double kGrid = 256.0;
    std::int32_t atX, atY, inX, inY, outX, outY;
    // The corner in device pixels, and the unit directions into and out of it.
    kit::Point at() const { return {atX / kGrid, atY / kGrid}; }
    kit::Point in() const { return unit(inX, inY); }
    kit::Point out() const { return unit(outX, outY); }
    static kit::Point unit(double x, double y) {
        const double norm = std::sqrt(x * x + y * y);
        return {x / norm, y / norm};
    }
};

// Takes a line's pixel columns as they close, in drawing order, with the stretches of their slices
// that hold points, left to right, and their mitred turns; and the segments that step from one column to
// another far away (across a gap in x, or to a point far beyond the surface), in device pixels.
class ColumnSink {
public:
    virtual void addColumn(const PixelColumn& column, std::span<const PixelColumn::Stretch> stretches,
                           std::span<const MiterTurn> turns) = 0;
    virtual void addSegment(kit::Point from, kit::Point to) = 0;
    // The line breaks at a value left out: what comes after it is not joined to what came before.
    virtual void breakLine() = 0;
    // The most points a slice may hold for its stretch to be wanted.
    virtual std::size_t stretchesUpTo() const = 0;

protected:
    ~ColumnSink() = default;
};

class PixelPolyline {
public:
    enum class Reduction {
        everyPoint,    // a dash pattern follows the drawn length: every point stays
        sliceExtremes, // the first, lowest, highest and last point of each slice
        columns,       // the pixel columns, handed to a sink: no points are kept
    };

    // Starts a new line. `toDevice` maps user space to device pixels; points are merged only when the
    // mapping neither rotates nor shears (else every point stays, for a stroke, whatever the
    // reduction). `expectedPoints` pre-sizes the buffer. `miterLimit` is the stroke's (1 for joins
    // that are not mitred): turns sharper than it allows are bevelled. `columns` needs the `sink`.
    void begin(const kit::AffineTransform& toDevice, Reduction reduction, std::size_t expectedPoints,
               double miterLimit = 10, ColumnSink* sink = nullptr);
    // Whether the line goes to the sink as columns rather than points.
    bool inColumns() const { return ranging_; }
    // A point that is not finite is a value left out: the line breaks there, and goes on at the next
    // point as a new subpath. Inline: a long line calls it once a point, and most points only widen
    // the open slice.
    void add(kit::Point p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            breakLine();
            return;
        }
        // Kept first: when p opens the next column, the turn at the point before it belongs to the
        // column that closes.
        if (ranging_) keepForTurns(p);
        if (merging_ && open_ && !straight_.held && sliceOf(p.x) == slice_) inSlice_.take(p);
        else if (ranging_) holdOnStraight(p);
        else addToNewSlice(p);
    }
    // Adds the points in turn, as add() does one: a long line's points come this way, so that the
    // open slice stays in registers while most points only widen it.
    void add(std::span<const kit::Point> points);
    // The reduced points (none when they went to the sink as columns); valid until the next begin().
    const std::vector<kit::Point>& finish();
    // Ends the line's subpath: the next point starts another one.
    void breakLine();
    // Where each subpath of the reduced points starts (the first at 0 when there are points).
    const std::vector<std::size_t>& subpathStarts() const { return starts_; }

private:
    struct Extremes {
        kit::Point first, lowest, highest, last;
        std::size_t lowestAt = 0, highestAt = 0, count = 0;
        void start(kit::Point p);
        void take(kit::Point p) {
            if (p.y < lowest.y) {
                lowest = p;
                lowestAt = count;
            }
            if (p.y > highest.y) {
                highest = p;
                highestAt = count;
            }
            last = p;
            ++count;
        }
    };
    struct Slice {
        std::int64_t at;
        Extremes extremes;
        // Where the segment into the slice's first point crosses into the slice, when that segment
        // comes from the slice before; from further away (a gap in x, left-out points) the stroke
        // draws it, and this is the first point's own height.
        double entryY;
        bool enteredFromNeighbour;
        // Where the segment out of the slice's last point leaves it for the next slice, or that point's
        // own height. A steep segment so inks each slice only for the heights it passes there.
        double exitY;
        // A line running leftwards enters a slice on its right edge and leaves it on its left one.
        bool entryRight, exitLeft;
        // Whether exitY is where the segment out crosses into the neighbouring slice.
        bool exitToNeighbour;
        // The line's points before the slice's first point and after its last one (that point itself at
        // the line's ends), when it has points.
        kit::Point before, after;
        // Whether the line starts or ends in the slice.
        bool endsLine;
    };

    // The slice of a device pixel column that x falls in; coordinates far beyond any surface are
    // clamped (they land in a slice of their own anyway).
    std::int64_t sliceOf(double x) const { return sliceOfDevice(toDevice_.a * x + toDevice_.tx); }
    static std::int64_t sliceOfDevice(double x) {
        return floorToInteger(std::clamp(x * PixelColumn::kSlices, -0x1p62, 0x1p62));
    }
    // Keeps the point in device pixels for the turn search; a full batch is searched at once.
    void keepForTurns(kit::Point p) {
        keptX_[keptCount_] = toDevice_.a * p.x + toDevice_.tx;
        keptY_[keptCount_] = toDevice_.d * p.y + toDevice_.ty;
        if (++keptCount_ == kTurnBatch) findCandidates();
    }
    // Puts the kept points on the grid, sixteen at a time, and adds each turn with a segment into or
    // out of it that is less than steep to the open column's turns when the stroke mitres it. The
    // last two points stay for the next batch: the turn at the last one needs the point after it.
    void findCandidates();
    // The turn at kept point i on the grid: the corner, and the segments into and out of it.
    struct Corner {
        kit::Point at, in, out;
    };
    Corner cornerAt(std::size_t i) const;
    // Whether the turn bends enough for its miter to reach noticeably beyond a pen of the line's width.
    bool bendsEnough(const Corner& c) const;
    // Adds the turn to the mitred turns when the stroke mitres it rather than bevels it.
    void addIfMitred(const Corner& c);
    // The rasteriser strokes points rounded to 1/256 of a device pixel, which turns the short segments
    // of a crowded line by much: its joins are found on the same grid, in its units. Rounded to nearest
    // by the double's own rounding, without a library call.
    static constexpr double kRasterGrid = MiterTurn::kGrid;
    static double toRasterGrid(double v) {
        constexpr double roundingBias = 0x1.8p52;
        return std::min(std::max(v * kRasterGrid, -0x1p50), 0x1p50) + roundingBias - roundingBias;
    }
    kit::Point onGrid(std::size_t kept) const { return {toRasterGrid(keptX_[kept]), toRasterGrid(keptY_[kept])}; }
    // Below this squared cosine of the angle between the two segments a turn's miter reaches
    // noticeably beyond a pen of the line's width (at 30 degrees, by 3.5 % of the half width).
    static constexpr double kBendsSquared = 0.75;
    void addToNewSlice(kit::Point p);
    // A line in columns holds back the points that come after its last one in a straight run (each
    // within kStraight of the line from that point through the first of them, and each further along
    // it than the one before): only the run's last point goes on. A smooth curve so keeps a point every
    // few pixels, whichever way it runs, however finely it was sampled; a turn, a step back or a spike
    // ends a run, and is kept.
    void holdOnStraight(kit::Point p);
    // Passes on the held run's last point.
    void passOnStraight();
    // Passes on a point to the slices, as add() does when nothing is held.
    void passOn(kit::Point p) {
        if (open_ && sliceOf(p.x) == slice_) inSlice_.take(p);
        else addToNewSlice(p);
    }
    static constexpr double kStraight = 1.0 / 16;
    struct Straight {
        bool held = false;
        kit::Point from, last;
        // The run's first step from `from`, in device pixels; how far along it its last point is, and
        // the bound of the squared distance across it, both times the step's length.
        double dx = 0, dy = 0, reach = 0, near = 0;
        // Whether a point x, y device pixels from `from` goes on the run, which then reaches it.
        bool takes(double x, double y) {
            // Along and across the run's first step, in units of that step's length.
            const double along = x * dx + y * dy, across = x * dy - y * dx;
            if (!(across * across <= near && along >= reach)) return false;
            reach = along;
            return true;
        }
    } straight_;
    // Closes the open slice and opens, one by one, the slices that the segment from its last point to
    // `to` crosses before `toSlice`, each with the heights the segment passes there and no point.
    void crossSlices(kit::Point to, std::int64_t toSlice);
    // Closes the open slice, which the line leaves at height exitY on its right edge (or left), into
    // the neighbouring slice or (not `toNeighbour`) from its last point.
    void closeSlice(double exitY, bool exitLeft, bool toNeighbour);
    // Where the segment from `from` to `to` (user space) crosses the device x `edge`.
    double heightAt(kit::Point from, kit::Point to, double edge) const;
    // Closes the open slice where the line leaves it, at height edgeY, for the neighbouring slice
    // `next`, and opens that one: the pixel column closes when `next` lies in another or the line
    // turns back in x.
    void stepTo(std::int64_t next, double edgeY);
    // Closes the open pixel column and hands it to the sink.
    void closePixel();
    void emitExtremes(const Extremes& e);
    void emit(kit::Point p);
    kit::Point toDevice(kit::Point p) const { return {toDevice_.a * p.x + toDevice_.tx, toDevice_.d * p.y + toDevice_.ty}; }

    std::vector<kit::Point> points_;
    std::vector<std::size_t> starts_;
    // Whether the next point emitted starts a subpath.
    bool startsSubpath_ = true;
    ColumnSink* sink_ = nullptr;
    std::size_t stretchesUpTo_ = 0;
    // The open pixel column's mitred turns.
    std::vector<MiterTurn> turns_;
    // The points kept for the turn search, in device pixels, up to a batch of kTurnBatch: the two
    // before the new ones (whose turns, but for the last one's, were searched already), then the new
    // ones; `keptFrom_` is the first of them that the line has (2 at its start). With bits a point for
    // whether the segment into it has a length and is less than steep, and whether it rises at all;
    // the search reads whole groups of sixteen.
    static constexpr std::size_t kTurnBatch = 256, kKeptRoom = kTurnBatch + 16;
    std::array<double, kKeptRoom> keptX_{}, keptY_{};
    std::array<std::uint64_t, (kKeptRoom + 63) / 64> flat_{}, level_{};
    // The candidate turns of a batch that bend enough.
    std::array<std::uint16_t, kKeptRoom> bending_{};
    std::size_t keptCount_ = 2, keptFrom_ = 2;
    // A segment is steep when it rises more than `steep_` times as much as it runs: two steep segments
    // neither bend much nor are mitred when they turn back.
    double steep_ = 10.0;
    double miterLimit_ = 10.0;
    // The squared cosine of the sharpest turn back the stroke still mitres (0 when it mitres none).
    double mitredSquared_ = 0.0;
    // The open pixel column's closed slices.
    std::vector<Slice> pending_;
    bool merging_ = false, ranging_ = false;
    kit::AffineTransform toDevice_;
    bool open_ = false;
    std::int64_t slice_ = 0, pixel_ = 0;
    Extremes inSlice_;
    double entryY_ = 0.0;
    bool enteredFromNeighbour_ = false, entryRight_ = false;
    // Which way in x the line last stepped to a neighbouring slice (0 after a jump or at its start).
    int direction_ = 0;
    // The point before the open slice's first point, and the point being added: the one after the
    // last point of a slice it closes. Neither at the line's ends.
    kit::Point before_, next_;
    bool hasBefore_ = false, hasNext_ = false;
};

} // namespace charting
