#pragma once
// The ink of one stroked line, computed as the stroke of every one of its points inks it but at a cost
// bounded by what is drawn: points, curves and breaks go in (device pixels), the line's coverage comes out
// as a mask, to be painted in its colour or gradient. Points are put on the stroke's grid, curves are
// flattened as the stroke flattens them, dashes laid as it lays them (a pattern whose period is a small
// fraction of a device pixel, which the stroke lays as a coarser one of the same share, as that share of
// each pass over a pixel, however many lie over it: LayerDepth), and the line is cut into convex pieces
// (Stroker) whose union is covered slice by slice (SliceCoverage).
#include "charting/raster/Clipping.h"
#include "charting/raster/Dasher.h"
#include "charting/raster/LayerDepth.h"
#include "charting/raster/SliceCoverage.h"
#include "charting/raster/Stroker.h"
#include "kit/base/Geometry.h"
#include "kit/graphics/AlphaMask.h"
#include "kit/graphics/Context.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace charting::raster {

class LineInk {
public:
    struct Style {
        double width = 1; // device pixels
        kit::LineCap cap = kit::LineCap::butt;
        kit::LineJoin join = kit::LineJoin::miter;
        double miterLimit = 10;
        // The dash pattern, in user units of `scale` device pixels each.
        kit::LineDash dash;
        double scale = 1;
    };
    // How far a flattened curve's parts may lie from the curve, in device pixels: the stroke's own.
    static constexpr double kFlatness = 0.1;

    LineInk() : stroker_(coverage_), dasher_(stroker_) {}
    LineInk(const LineInk&) = delete;
    LineInk& operator=(const LineInk&) = delete;

    // Starts a line; only pixels within `deviceClip` are computed.
    void begin(const Style& style, const kit::Rect& deviceClip);
    // A point that is not finite breaks the line, as breakLine() does.
    void moveTo(kit::Point p);
    // Inline: a long line calls it once a point.
    void lineTo(kit::Point p) {
        p = onGrid(p);
        if (!last_ || !kit::isFinite(p)) {
            moveTo(p);
            return;
        }
        if (curveEnd_) turnLast(curveEnd_, std::nullopt);
        if (dashed_) dasher_.lineTo(p);
        else stroker_.lineTo(p);
        last_ = p;
        lone_ = false;
    }
    // A cubic Bézier curve from the last point; the line is joined to it and it to what follows as the
    // stroke joins curves, along their ends' directions.
    void curveTo(kit::Point control1, kit::Point control2, kit::Point end);
    // Ends the open stretch of the line with its caps.
    void breakLine();
    // The line's coverage; valid until the next begin().
    kit::AlphaMask& finish();
    // The work done since begin(): slices merged (SliceCoverage::rangesAdded), dashes and gaps walked and
    // parts of curves looked at, for tests that bound it.
    std::uint64_t cost() const {
        return coverage_.rangesAdded() + (dashed_ ? dasher_.steps() : 0) + (layered() ? depth_.slicesAdded() : 0) +
               (weighted_ ? unjoined_.rangesAdded() : 0) + flattened_;
    }

private:
    void lineThrough(kit::Point p, bool smooth);
    // The box the stroke of a solid line's curve through `points` and parts_ (its flattened points) may ink
    // within: what the coverage holds there already, it need not be inked again.
    kit::Rect reachOf(std::initializer_list<kit::Point> points) const;
    // Where a curve begins or ends at the last point (Stroker::turnLast).
    void turnLast(std::optional<kit::Point> in, std::optional<kit::Point> out);

    SliceCoverage coverage_;
    // Where a pattern too fine to lay out inks a share of each pass: how deep the passes lie.
    LayerDepth depth_;
    Stroker stroker_;
    Dasher dasher_;
    bool dashed_ = false;
    // The share of a solid line's ink that a pattern too fine to lay out strokes; under one, each pass is
    // counted.
    double share_ = 1;
    bool layered() const { return share_ < 1; }
    // The share of corners such a pattern joins (a dash runs through), when some but not all: the line
    // without its joins is covered apart too.
    double joinShare_ = 1;
    bool weighted_ = false;
    SliceCoverage unjoined_;
    // What a number of passes inks of a point, by steps of a fraction of a pass.
    std::vector<float> inked_;
    std::size_t flattened_ = 0;
    // The curve being drawn, flattened: its points between its ends.
    std::vector<kit::Point> parts_;
    // The open stretch's last point, whether it is its only one, and the direction a curve came into it
    // along when one ends there.
    std::optional<kit::Point> last_;
    bool lone_ = false;
    std::optional<kit::Point> curveEnd_;
};

} // namespace charting::raster
