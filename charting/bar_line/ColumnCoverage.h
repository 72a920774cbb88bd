#pragma once
// The ink of a whole line, computed directly from its pixel columns (PixelPolyline's PixelColumn) as
// the reduction closes them: one outline, with no other drawing beside it.
//
// Each piece of the line is inked as its stroke inks it, a sixteenth of a pixel at a time, sampled at
// the middle: a segment as a band half the line's width to either side, square at its ends, with the
// join at each point between two (a bevel, or the miter of a slight turn); a turn the stroke mitres
// (PixelPolyline's MiterTurn, found between the line's own points) adds its miter. A thin line's slice
// of many points, where it zigzags through every height of the slice's range, is inked by that range:
// its top and bottom widened half the line's width to either side of where the line reaches them, and
// by what the slope s adds to the stroke's height (hw sqrt(1 + s^2) in all). A pixel's coverage is the
// share of its area under the ink of the sixteenths that reach it, as an antialiasing rasteriser would
// find it.
//
// The line's pieces may pass through a column many times, in any order (where x turns back, on both
// sides of a break, beside a segment to a column far away). Each run of columns that steps one way (a
// strand) is inked as one height range a half slice: the heights between are the line's own, which
// crosses them there. Whatever lies off that run (a join, a miter's spur, a segment to a column far
// away) and each strand as it ends are added to the ink apart: joined to a range held there that they
// meet, or held beside it. A half slice holds two ranges at hand (a curve traced many times passes a
// column above and below), and ink is never spread over the white between them; a half slice the line
// passes apart more often keeps its ink as samples (SampledInk), and so does a line drawn point by
// point. So time grows with the line's points and the columns its pieces cross, and memory with the
// columns and the half slices sampled.
#include "charting/bar_line/PixelPolyline.h"
#include "charting/bar_line/SampledInk.h"
#include "kit/base/Geometry.h"
#include "kit/graphics/AlphaMask.h"
#include "kit/graphics/Context.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace charting {

class ColumnCoverage final : public ColumnSink {
public:
    // Up to this half width (device pixels), a slice of more than one point is inked by its height range:
    // its top and bottom widened, which reaches up to 0.3 half widths short of the stroke or beyond it
    // where the line turns, under half a pixel: no pixel the stroke inks whole is left more than half
    // white. A thicker line's segments through the slice's points (or its extremes, where it holds more
    // than four, whose stroke inks nearly the same pixels: the joins of the points between can reach past
    // it) and their joins are inked one by one.
    static constexpr double kThinHalfWidth = 1.5;

    // Starts a line `lineWidth` device pixels wide, stroked with `miterLimit` (1 for joins that are not
    // mitred); only pixels inside `deviceClip` are computed. A line whose points lie apart on the device
    // is drawn `pointByPoint`: its segments (addSegment) and joins (strokeJoin) are added one by one, and
    // sampled, where a line of crowded columns is reduced to them (addColumn).
    void begin(double lineWidth, double miterLimit, const kit::Rect& deviceClip, bool pointByPoint = false);
    void addColumn(const PixelColumn& column, std::span<const PixelColumn::Stretch> stretches,
                   std::span<const MiterTurn> turns) override;
    void addSegment(kit::Point from, kit::Point to) override;
    // The join at `at` between the segments from `before` and to `after`, as the stroke joins them, or
    // (roundJoin) as it turns round a point of a curve.
    void strokeJoin(kit::Point before, kit::Point at, kit::Point after);
    void roundJoin(kit::Point before, kit::Point at, kit::Point after);
    // The cap at an end of the line at `at` (device pixels), which the line leaves in the direction
    // `outward`; for a dot (no direction), a round cap is a disc and a square one an upright square.
    void addCap(kit::Point at, std::optional<kit::Point> outward, kit::LineCap cap);
    // The pieces on both sides of a break are inked apart, as passes are.
    void breakLine() override {
        if (inking_) endStrand();
    }
    // A thin line's slices of more than one point are inked by their height ranges.
    std::size_t stretchesUpTo() const override;
    // The line's ink; valid until the next begin().
    const kit::AlphaMask& finish();

private:
    // Where a piece's ink goes: spread into the open strand's ranges (the line's own, which crosses the
    // heights between); joined to them where it meets them, else apart (what lies off the line: a join,
    // a miter's spur); or apart.
    enum class Ink { spread, meet, apart };
    void inkColumn(const PixelColumn& column, std::span<const PixelColumn::Stretch> stretches);
    // Widens the ink of the half slices within half the line's width of x to take in y.
    void widen(double x, float y);
    // The half slices whose middles lie between x = left and x = right.
    std::pair<std::int64_t, std::int64_t> middlesBetween(double left, double right) const;
    // Widens the ink of those half slices by the heights `heights(x)` gives at their middles (a top
    // past the bottom where there are none).
    template <Ink ink, class Heights>
    void inkMiddles(std::pair<std::int64_t, std::int64_t> range, Heights heights);
    // Widens the ink of the half slices by the band a straight piece of the line from (xa, ya) to
    // (xb, yb) inks, square at its ends, in their middles.
    template <Ink ink>
    void inkBand(double xa, double ya, double xb, double yb);
    // Widens the ink by the stroke's join at a turn at v between unit directions in and out: its
    // miter, or its bevel.
    void addJoin(kit::Point v, kit::Point in, kit::Point out, bool mitred);
    // A turn at a point of a slice's stretch, between the points before and after it.
    struct Joint {
        kit::Point before, at, after;
    };
    // With `everyMiter`, each turn within the miter limit is mitred here (no mitred turns come apart).
    void addJoint(const Joint& joint, bool everyMiter = false);
    // Whether an outline this wide and high (device pixels) costs less a half slice at a time than a row
    // of samples at a time, where its ink is sampled: a row of samples costs a few half slices' worth.
    static bool isTall(double width, double height) { return height > 4 * width; }
    // Whether a segment's band from x = left to right and this high is sampled (a row at a time) rather
    // than added a half slice at a time.
    bool sampledAcross(double left, double right, double height) const;
    // Widens the ink of the half slices under a convex outline by its height range in each.
    void trace(std::span<const kit::Point> corners);
    // The half slice that device x falls in, within those inked.
    std::size_t halfSliceAt(double x) const {
        return static_cast<std::size_t>(std::clamp(x * SampledInk::kAcross - inkBase_, 0.0, double(inkSpan_ - 1)));
    }
    void touch(std::size_t from, std::size_t to) {
        touchedFrom_ = std::min(touchedFrom_, from);
        touchedTo_ = std::max(touchedTo_, to);
    }
    // Adds the heights top..bottom to the ranges half slice i holds, unless it holds two apart from them.
    bool hold(std::size_t i, float top, float bottom);
    // Ranges added apart in one pass over the half slices from `from` up to `to`, in order: each held where
    // it can be, the rest sampled a pixel column at a time.
    class Apart {
    public:
        Apart(ColumnCoverage& ink, std::size_t from, std::size_t to) : ink_(ink) {
            ranges_.fill({kEmpty, -kEmpty});
            ink_.heldFrom_ = std::min(ink_.heldFrom_, from);
            ink_.heldTo_ = std::max(ink_.heldTo_, to);
        }
        Apart(const Apart&) = delete;
        Apart& operator=(const Apart&) = delete;
        ~Apart() { flush(); }
        void add(std::size_t i, float top, float bottom) {
            if (ink_.hold(i, top, bottom)) return;
            const std::size_t column = i / SampledInk::kAcross, k = 2 * (i % SampledInk::kAcross);
            if (any_ && (column != column_ || ranges_[k].top <= ranges_[k].bottom)) flush();
            column_ = column;
            ranges_[k] = {top, bottom};
            any_ = true;
        }

    private:
        static constexpr float kEmpty = std::numeric_limits<float>::infinity();
        void flush();
        ColumnCoverage& ink_;
        std::array<SampledInk::Range, 2 * SampledInk::kAcross> ranges_;
        std::size_t column_ = 0;
        bool any_ = false;
    };
    // Adds the open strand's ink apart.
    void endStrand();

    kit::AlphaMask mask_;
    double halfWidth_ = 0, miterLimit_ = 1;
    int halfReach_ = 1;
    bool inking_ = false, pointByPoint_ = false;
    // The pixel columns inked, and where they start in half slices: the clip's, widened by the reach
    // of ink into it from outside (half the line's width, and a miter up to the limit's half widths).
    std::int64_t first_ = 0, last_ = 0;
    std::size_t inkSpan_ = 0;
    double inkBase_ = 0;
    kit::Rect clip_;
    // The open strand's ink a half slice, and the half slices it touched.
    std::vector<float> inkTop_, inkBottom_;
    std::size_t touchedFrom_ = 0, touchedTo_ = 0;
    // Where the open strand last was and which way it steps (0 until its second column).
    std::int64_t lastPixel_ = 0;
    int direction_ = 0;
    bool inStrand_ = false;
    // The ink a half slice holds at hand: two height ranges apart, each empty while its top lies below its
    // bottom; the half slices any ink reached; and the ink of those the line passes apart more often,
    // sampled.
    struct HeldInk {
        float top[2], bottom[2];
    };
    std::vector<HeldInk> held_;
    std::size_t heldFrom_ = 0, heldTo_ = 0;
    SampledInk sampled_;
    // The half slices of a piece that went apart.
    std::vector<std::uint8_t> apart_;
    // Per row of the pixel column being summed: where half slices' inks start (+1) and end (-1), and
    // how much of the row, in half slices' widths, the inks that end in it part-way leave out.
    std::vector<int> inkEdges_;
    std::vector<double> leftOut_;
};

} // namespace charting
