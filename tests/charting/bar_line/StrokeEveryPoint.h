#pragma once
// The reference a drawn line is held to: every point of the set stroked as one path with the line's own
// stroke (its width, cap and dashes, and the join and miter limit the chart strokes it with: the
// context's own), broken where a value is left out.
#include "charting/bar_line/LineChartDataSet.h"
#include "kit/graphics/Context.h"
#include "kit/graphics/Path.h"

namespace charting {

inline void strokeEveryPoint(kit::Context& context, const LineChartDataSet& set, const kit::AffineTransform& m,
                             kit::Color colour = kit::Color::blackColor()) {
    kit::Path path;
    bool broken = true;
    for (const auto& e : set.entries()) {
        const kit::Point p = m.apply(kit::Point{e->x(), e->y()});
        if (!kit::isFinite(p)) {
            broken = true;
            continue;
        }
        if (broken) path.moveTo(p);
        else path.lineTo(p);
        broken = false;
    }
    context.setLineWidth(set.lineWidth());
    context.setStrokeColor(colour);
    context.setLineCap(set.lineCapType());
    if (const auto& dash = set.lineDashLengths()) context.setLineDash(set.lineDashPhase(), *dash);
    context.stroke(path);
}

} // namespace charting
