/*
 * Draws the highlight lines, the value labels and icons at a data set's points, and the filled
 * areas of line and radar charts. setHighlightStroke sets the context's stroke colour, width and
 * dash from a data set, and drawHighlightLines then strokes with whatever style the context holds.
 * drawPointValues maps each entry on the content through the set's value-to-pixel matrix and draws
 * its label and icon there. Both drawFilledPath overloads pass their outline through
 * addFillOutline, which cuts it to the drawn area where it reaches far out.
 */
#include "charting/core/LineScatterCandleRadarRenderer.h"

#include "charting/core/ContentLine.h"
#include "charting/core/PathCutting.h"
#include "charting/core/Transformer.h"
#include "kit/graphics/Context.h"

#include <numbers>

namespace charting {

// Each enabled indicator is added and stroked as its own path, so one line's stroke never joins
// the other; `point` is in pixels, and x places the vertical line and y the horizontal one.
void LineScatterCandleRadarRenderer::drawHighlightLines(kit::Context& context, kit::Point point,
                                                        const LineScatterCandleRadarChartDataSet& set) {
    const ViewPortHandler& vp = viewPortHandler();
    if (set.isVerticalHighlightIndicatorEnabled()) {
        addContentLine(context, vp, ContentLine::vertical, point.x);
        context.strokePath();
    }
    if (set.isHorizontalHighlightIndicatorEnabled()) {
        addContentLine(context, vp, ContentLine::horizontal, point.y);
        context.strokePath();
    }
}

void LineScatterCandleRadarRenderer::setHighlightStroke(kit::Context& context, const BarLineScatterCandleBubbleChartDataSet& set) {
    context.setStrokeColor(set.highlightColor());
    context.setLineWidth(set.highlightLineWidth());
    setComponentDash(context, set.highlightLineDashPhase(), set.highlightLineDashLengths());
}

void LineScatterCandleRadarRenderer::drawPointValues(kit::Context& context, BarLineScatterCandleBubbleChartDataProvider& provider,
                                                     const ChartBaseDataSet& set, int setIndex, double lift) {
    // The set's label angle is in degrees; for example, 90 becomes pi / 2 radians here.
    const double angle = set.valueLabelAngle() * std::numbers::pi / 180.0;
    const kit::Font& font = set.valueFont();
    const auto formatter = set.valueFormatter();
    const kit::AffineTransform matrix = provider.getTransformer(set.axisDependency())->valueToPixelMatrix();
    const double lineHeight = font.lineHeight();
    forEachPointOnContent<ChartDataEntry>(
        provider, set, matrix, [](const ChartDataEntry& e) { return e.y(); },
        [&](const ChartDataEntry& e, std::int64_t j, kit::Point p) {
            // A label needs both value drawing enabled and a formatter, but the icon below is
            // drawn either way.
            if (set.isDrawValuesEnabled() && formatter) {
                const std::string text = formatter->stringForValue(e.y(), e, setIndex, &viewPortHandler());
                const kit::TextAttributes attributes{font, set.valueTextColorAt(j), std::nullopt};
                // The label sits lift plus one line height above the point: with lift 4 and a
                // 12-pixel line, p.y = 100 gives 84.
                drawCentredLabel(context, text, p.x, p.y - lift - lineHeight, attributes, angle);
            }
            drawEntryIcon(context, e, set, p);
        });
}

void LineRadarRenderer::drawFilledPath(kit::Context& context, const kit::Path& path, const ChartFill& fill,
                                       double fillAlpha) {
    kit::SavedState saved(context);
    // beginPath drops any path still pending in the context, so only this outline is filled.
    context.beginPath();
    addFillOutline(context, path);
    context.setAlpha(fillAlpha);
    fill.fillPath(context, viewPortHandler().contentRect());
}

void LineRadarRenderer::drawFilledPath(kit::Context& context, const kit::Path& path, const kit::Color& fillColor,
                                       double fillAlpha) {
    kit::SavedState saved(context);
    // beginPath drops any path still pending, so the colour fill covers only this outline.
    context.beginPath();
    addFillOutline(context, path);
    context.setAlpha(fillAlpha);
    context.setFillColor(fillColor);
    context.fillPath(false);
}

} // namespace charting
