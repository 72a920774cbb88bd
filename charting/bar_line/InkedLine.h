#pragma once
// A line handed to the ink point by point, in device pixels: its points put on the grid the stroke uses,
// its dashes laid along it, and the caps of its pieces' ends drawn as each piece ends. A point that is
// not finite breaks the line.
#include "charting/bar_line/ColumnCoverage.h"
#include "charting/bar_line/DashedLine.h"
#include "charting/bar_line/LineEnds.h"
#include "charting/bar_line/PointByPoint.h"
#include "kit/graphics/Context.h"

#include <optional>

namespace charting {

// Draws the caps of the open piece's ends on the ink, and ends the piece.
inline void capEnds(LineEnds& ends, ColumnCoverage& ink, kit::LineCap cap) {
    ends.close([&](const LineEnds::End& end) { ink.addCap(end.at, end.outward, cap); });
}

class InkedLine {
public:
    // The dash pattern's lengths are the line width's units, `scale` device pixels each.
    InkedLine(ColumnCoverage& ink, kit::LineCap cap, const kit::LineDash& dash, double scale) : ink_(ink), strokes_(ink), cap_(cap) {
        if (!dash.isSolid()) dashes_.emplace(dash.lengths, dash.phase, scale);
    }

    // A `smooth` point lies on a curve, flattened (PointByPoint::add).
    void add(kit::Point device, bool smooth = false) {
        const kit::Point p = PointByPoint::onGrid(device);
        // Of what the dashes hand on, only the point itself lies on the curve so.
        const auto each = [&](kit::Point q) { stroke(q, smooth && q == p); };
        if (dashes_) dashes_->add(p, each);
        else each(p);
    }
    // Where two curves meet at the last point: the directions the line comes in and leaves along. A
    // dashed line's point may lie in a gap: its dashes are joined as their parts run.
    void turnLast(kit::Point in, kit::Point out) {
        if (!dashes_) strokes_.turnLast(in, out);
    }
    // Ends the last piece.
    void finish() { capEnds(ends_, ink_, cap_); }

private:
    void stroke(kit::Point p, bool smooth) {
        if (cap_ != kit::LineCap::butt) {
            if (kit::isFinite(p)) ends_.add(p);
            else capEnds(ends_, ink_, cap_);
        }
        strokes_.add(p, smooth);
    }

    ColumnCoverage& ink_;
    PointByPoint strokes_;
    kit::LineCap cap_;
    std::optional<DashedLine> dashes_;
    LineEnds ends_;
};

} // namespace charting
