#pragma once
// Draws line data: per set a linear, stepped, cubic or horizontal-Bézier line (one colour, one
// colour per segment, or a vertical gradient), the filled area under it, circles on the entries,
// value labels, highlight lines, and one accessibility element per drawn circle.
#include "charting/bar_line/LineChartDataSet.h"
#include "charting/bar_line/LineDataProvider.h"
#include "charting/raster/LineInk.h"
#include "charting/core/LineScatterCandleRadarRenderer.h"
#include "kit/base/Geometry.h"
#include "kit/graphics/Gradient.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace charting {

class LineChartRenderer : public LineRadarRenderer {
public:
    LineChartRenderer(const std::shared_ptr<LineDataProvider>& dataProvider, std::shared_ptr<Animator> animator,
                      std::shared_ptr<ViewPortHandler> viewPortHandler);

    std::shared_ptr<LineDataProvider> dataProvider() const { return dataProvider_.lock(); }
    void setDataProvider(const std::shared_ptr<LineDataProvider>& provider) { dataProvider_ = provider; }

    void drawData(kit::Context& context) override;
    void drawValues(kit::Context& context) override;
    void drawExtras(kit::Context& context) override { drawCircles(context); }
    void drawHighlighted(kit::Context& context, std::span<Highlight> indices) override;

    virtual void drawDataSet(kit::Context& context, const LineChartDataSet& dataSet);
    virtual void drawCubicBezier(kit::Context& context, const LineChartDataSet& dataSet);
    virtual void drawHorizontalBezier(kit::Context& context, const LineChartDataSet& dataSet);
    virtual void drawLinear(kit::Context& context, const LineChartDataSet& dataSet);

    // One list per data set, in entry order, rebuilt with the circles.
    using ElementLists = std::vector<AccessibilityElements>;
    const ElementLists& accessibilityOrderedElements() const;

protected:
    // A curve through the visible entries in pixels, broken where a value is left out: a piece for
    // each stretch of values, with the x values of its first and last entries, where the area under
    // it ends.
    // A point beyond what a path holds (not finite once mapped) starts no piece: the piece before goes
    // on, so that each piece is one move in the path.
    struct Curve {
        kit::Path path;
        std::vector<std::pair<double, double>> pieceEnds;
        void start(kit::Point p, double x) {
            if (!kit::isFinite(p)) return;
            path.moveTo(p);
            pieceEnds.emplace_back(x, x);
        }
        void curveTo(kit::Point control1, kit::Point control2, kit::Point end, double x) {
            if (pieceEnds.empty()) return;
            path.curveTo(control1, control2, end);
            pieceEnds.back().second = x;
        }
    };
    void drawCubicFill(kit::Context& context, const LineChartDataSet& dataSet, const Curve& curve,
                       const kit::AffineTransform& matrix, const XBounds& bounds);
    void drawLinearFill(kit::Context& context, const LineChartDataSet& dataSet, const Transformer& trans,
                        const XBounds& bounds);
    kit::Path generateFilledPath(const LineChartDataSet& dataSet, double fillMin, const XBounds& bounds,
                                 const kit::AffineTransform& matrix) const;
    void drawCircles(kit::Context& context);

private:
    // Whether the set's line is inked (lineInk_) rather than stroked: a line with at least a point every
    // device pixel column (its stroke would cost more, and far more where it crosses itself), or a dashed
    // one (a dash pattern runs along the whole drawn length, off the surface too, which only the ink
    // walks no further than it draws). A sparser solid line's stroke costs little.
    bool inks(const kit::Context& context, std::int64_t points) const;
    // A line with at least a point every this many device pixel columns is inked.
    static constexpr double kColumnsAPoint = 1;
    // Starts lineInk_ for the set's line as the context strokes it.
    void startInk(const kit::Context& context, const LineChartDataSet& dataSet);
    // Inks the curve in lineInk_.
    void inkCurve(const kit::Context& context, const LineChartDataSet& dataSet, const Curve& curve);
    // Paints lineInk_ in the set's colour, or its gradient over the line's bounds.
    void paintInk(kit::Context& context, const LineChartDataSet& dataSet, const std::optional<kit::Rect>& bounds,
                  const kit::AffineTransform& matrix);
    // The line's gradient over its bounds (points, before the line's width), which `paint` draws with
    // (the gradient, and where it starts and ends); nothing without bounds.
    using GradientPaint = std::function<void(const kit::Gradient&, kit::Point, kit::Point)>;
    void drawGradientLine(kit::Context& context, const LineChartDataSet& dataSet, const std::optional<kit::Rect>& bounds,
                          const kit::AffineTransform& matrix, const GradientPaint& paint);
    void fillArea(kit::Context& context, const LineChartDataSet& dataSet, const kit::Path& path);
    // Strokes the set's sparse line as the drawing library can (strokablePath); false where a miter
    // reaches farther than it holds, and the line is to be inked instead.
    bool strokeLine(kit::Context& context, const LineChartDataSet& dataSet, const kit::Path& path, const kit::AffineTransform& matrix);
    // Lays a curve through the visible entries (in pixels, given the value-to-pixel matrix and phaseY);
    // false when an entry it needs is missing and nothing is drawn.
    using CurveBuilder = std::function<bool(Curve& curve, const kit::AffineTransform& matrix, double phaseY)>;
    // A curved line (cubic or horizontal Bézier) with the area under it when the set is filled.
    void drawCurve(kit::Context& context, const LineChartDataSet& dataSet, const CurveBuilder& build);
    // Calls `add` with each point of the visible stretch of a linear or stepped set, in pixels, a value
    // left out as a point that is not finite; gives the points' bounds.
    template <class Add>
    std::optional<kit::Rect> forEachLinePoint(const LineChartDataSet& dataSet, const kit::AffineTransform& matrix, Add add) const;
    ElementLists freshElementLists() const;
    std::shared_ptr<NSUIAccessibilityElement> makeAccessibilityElement(std::int64_t index, const LineChartDataSet& dataSet,
                                                                       int dataSetIndex, ChartViewBase& chart,
                                                                       const kit::Rect& frame) const;

    mutable std::optional<ElementLists> accessibilityOrderedElements_;
    std::weak_ptr<LineDataProvider> dataProvider_;
    // One segment (2 points) or one step (4 points) of the multi-colour drawing, reused.
    std::vector<kit::Point> lineSegments_{2};
    // Those segments cut to what is drawn.
    std::vector<kit::Point> cutSegments_;
    // A stroked line's path cut to what is drawn, when it reaches beyond.
    kit::Path cutPath_;
    // A stroked line's path, kept from draw to draw: a long line's is made anew each draw, and memory
    // freed and taken again at the top of the heap goes back to the system and faults in again.
    kit::Path linePath_;
    // A curved line's curves, kept likewise.
    Curve curve_;
    raster::LineInk lineInk_;
    // User space to device pixels of the context the fill is drawn in.
    kit::AffineTransform deviceTransform_;
};

} // namespace charting
