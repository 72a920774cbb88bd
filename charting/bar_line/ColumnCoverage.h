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
// The renderer inks only lines whose x does not turn back; a line's pieces may still pass through a
// column apart (on both sides of a break, or beside a segment to a column far away). Each run of columns
// that steps one way (a strand) is inked alone, as one height range a half slice; the strands' inks are
// joined, not spanned, so that the ink between two pieces stays clear. A strand is merged as it ends: into
// the range kept for each half slice where the two overlap, else that range is set aside and the strand's
// takes its place. So time and memory grow with the line's points and with its pieces that stay apart.
#include "charting/bar_line/PixelPolyline.h"
#include "kit/base/Geometry.h"
#include "kit/graphics/AlphaMask.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace charting {

class ColumnCoverage final : public ColumnSink {
public:
    // Starts a line `lineWidth` device pixels wide, stroked with `miterLimit` (1 for joins that are not
    // mitred); only pixels inside `deviceClip` are computed.
    void begin(double lineWidth, double miterLimit, const kit::Rect& deviceClip);
    void addColumn(const PixelColumn& column, std::span<const PixelColumn::Stretch> stretches,
                   std::span<const MiterTurn> turns) override;
    void addSegment(kit::Point from, kit::Point to) override;
    // The pieces on both sides of a break are inked apart, as passes are.
    void breakLine() override {
        if (inking_) endStrand();
    }
    // A thin line's slices of more than one point are inked by their height ranges.
    std::size_t stretchesUpTo() const override;
    // The line's ink; valid until the next begin().
    const kit::AlphaMask& finish();

private:
    void inkColumn(const PixelColumn& column, std::span<const PixelColumn::Stretch> stretches);
    // Widens the ink of the half slices within half the line's width of x to take in y.
    void widen(double x, float y);
    // The half slices whose middles lie between x = left and x = right.
    std::pair<std::int64_t, std::int64_t> middlesBetween(double left, double right) const;
    // Widens the ink of those half slices by the heights `heights(x)` gives at their middles (a top
    // past the bottom where there are none).
    template <class Heights>
    void inkMiddles(std::pair<std::int64_t, std::int64_t> range, Heights heights);
    // Widens the ink of the half slices by the band a straight piece of the line from (xa, ya) to
    // (xb, yb) inks, square at its ends, in their middles.
    void inkBand(double xa, double ya, double xb, double yb);
    // Widens the ink by the stroke's join at a turn at v between unit directions in and out: its
    // miter, or its bevel.
    void addJoin(kit::Point v, kit::Point in, kit::Point out, bool mitred);
    // A turn at a point of a slice's stretch, between the points before and after it.
    struct Joint {
        kit::Point before, at, after;
    };
    void addJoint(const Joint& joint);
    // Widens the ink of the half slices under a convex outline by its height range in each.
    void trace(std::span<const kit::Point> corners);
    void touch(std::size_t from, std::size_t to) {
        touchedFrom_ = std::min(touchedFrom_, from);
        touchedTo_ = std::max(touchedTo_, to);
    }
    // Makes the open strand's ink ready, when the first strand's took its arrays.
    void openInk();
    // Merges the open strand's ink into the kept ranges.
    void endStrand();
    // Joins the set-aside ranges that overlap in a half slice, once there are very many of them.
    void compactSetAside();

    kit::AlphaMask mask_;
    double halfWidth_ = 0, miterLimit_ = 1;
    int halfReach_ = 1;
    bool inking_ = false;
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
    // The ended strands' ink a half slice (empty until the first ends), the half slices it reaches, and
    // the ranges set aside from it, each apart from the range kept when it was set aside.
    std::vector<float> keptTop_, keptBottom_;
    std::size_t keptFrom_ = 0, keptTo_ = 0;
    struct SetAside {
        std::uint32_t at;
        float top, bottom;
    };
    std::vector<SetAside> setAside_, sorted_, joined_, inColumn_;
    std::vector<std::uint32_t> countAt_;
    std::size_t compactAt_ = 0;
    // Per row of the pixel column being summed: where half slices' inks start (+1) and end (-1), and
    // how much of the row, in half slices' widths, the inks that end in it part-way leave out.
    std::vector<int> inkEdges_;
    std::vector<double> leftOut_;
};

} // namespace charting
