// Line paths, fills, circles, values, highlights and accessibility, on charts whose transformers
// map values to pixels one to one (so recorded coordinates are data values).
#include "BarLineTestSupport.h"
#include "charting/bar_line/LineChartRenderer.h"
#include "charting/core/Transformer.h"
#include "charting/model/ChartFillFormatter.h"
#include "kit/graphics/TextMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

using namespace charting;
using namespace charting::testing;

namespace {

// Builds a line chart whose left and right transformers both map values straight to pixels, so
// sets on either axis record the same coordinates. leftOffset moves only the content's left edge,
// not that mapping: with 50, a point at x 10 lands at pixel 10, left of the content.
std::shared_ptr<LineChartView> identityChart(std::vector<std::shared_ptr<LineChartDataSet>> sets,
                                             double leftOffset = 0) {
    auto chart = lineChart(std::move(sets));
    chart->setViewPortOffsets(leftOffset, 0, 0, 0);
    for (auto axis : {AxisDependency::left, AxisDependency::right}) {
        // Both the value matrix and the offset matrix are replaced, so neither adds a scale or a
        // shift to the recorded coordinates.
        chart->getTransformer(axis)->setMatrixValueToPx(kit::AffineTransform::identity());
        chart->getTransformer(axis)->setMatrixOffset(kit::AffineTransform::identity());
    }
    return chart;
}

// The cast is unchecked: it is meant for charts built by lineChart or identityChart, so that a
// test can call members of LineChartRenderer itself.
LineChartRenderer& rendererOf(const LineChartView& chart) { return static_cast<LineChartRenderer&>(*chart.renderer()); }

// Keeps what follows the first space: "addPath M 0 1 L 1 1" gives "M 0 1 L 1 1". With no space,
// find gives npos, npos + 1 wraps to 0, and the whole line comes back.
std::string pathOf(const std::string& line) {
    const auto at = line.find(' ');
    return line.substr(at + 1);
}

// Closes every fill at y -5, whatever the set and provider, so the expected fill paths below end
// at "-5 ... Z".
struct FixedFill : ChartFillFormatter {
    double getFillLinePosition(const LineChartDataSetProtocol&, const LineChartDataProvider&) override { return -5; }
};

// Stepped goes across, then up. Cubic places its control points a fifth of the way along the
// neighbours' chord. For (1, 1), the first control is (0, 0) + ((1, 1) - (0, 0)) * 0.2 = (0.2,
// 0.2), and the second is (1, 1) - ((2, 0) - (0, 0)) * 0.2 = (0.6, 1). Horizontal bezier puts both
// control x at the midpoint: (0 + 2) / 2 = 1.
TEST(LineChartRenderer, PathsByMode) {
    using M = LineChartDataSet::Mode;
    struct Row {
        M mode;
        std::vector<std::pair<double, double>> xy;
        std::string path;
    };
    const Row rows[] = {
        {M::stepped, {{0, 1}, {1, 3}}, "M 0 1 L 1 1 L 1 3"},
        {M::linear, {{0, 0}, {1, 1}, {2, 0}}, "M 0 0 L 1 1 L 2 0"},
        {M::cubicBezier, {{0, 0}, {1, 1}, {2, 0}}, "M 0 0 C 0.2 0.2 0.6 1 1 1 C 1.4 1 1.8 0.2 2 0"},
        {M::horizontalBezier, {{0, 0}, {2, 4}}, "M 0 0 C 1 0 1 4 2 4"},
    };
    for (const Row& row : rows) {
        auto set = lineSet(entries(row.xy));
        set->setMode(row.mode);
        auto chart = identityChart({set});
        kit::RecordingContext context({300, 200});
        chart->renderer()->drawData(context);
        const auto added = recorded(context, "addPath ");
        // The mode's number goes into the failure message to tell the rows apart.
        ASSERT_EQ(added.size(), 1u) << static_cast<int>(row.mode);
        EXPECT_EQ(pathOf(added[0]), row.path) << static_cast<int>(row.mode);
        EXPECT_EQ(recorded(context, "strokePath").size(), 1u);
    }
}

TEST(LineChartRenderer, ALineOfManyPointsIsInkedWholeOrStrokedWhole) {
    // Points a pixel apart on a 300 pixel wide chart are inked as one mask, nothing stroked beside it,
    // also where x turns back, dashed, whatever its caps and with a gradient, painted through the mask; a
    // line with a point every 10 pixels is stroked.
    struct Row {
        double spacing;
        kit::LineCap cap;
        bool dashed;
        // Whether the row expects one fillMask and no stroke (true) or one stroke and no mask
        // (false).
        bool inked;
        bool turnsBack = false;
        bool gradient = false;
    };
    const Row rows[] = {{1, kit::LineCap::butt, false, true},
                        {10, kit::LineCap::butt, false, false},
                        {1, kit::LineCap::round, false, true},
                        {1, kit::LineCap::square, false, true},
                        {1, kit::LineCap::butt, true, true},
                        {1, kit::LineCap::butt, false, true, true},
                        {1, kit::LineCap::butt, false, true, false, true},
                        {10, kit::LineCap::butt, false, false, false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.spacing) + " " + std::to_string(int(row.cap)) + (row.dashed ? " dashed" : "") +
                     (row.turnsBack ? " turning back" : ""));
        std::vector<std::pair<double, double>> xy;
        // Spacing 1 gives 301 points, x 0 to 300, and spacing 10 gives 31. y = 100 + 50 sin(x /
        // 20) stays within 50..150, inside the 200-pixel height.
        for (double x = 0; x <= 300; x += row.spacing) xy.emplace_back(x, 100 + 50 * std::sin(x / 20));
        // x turns back once, near the end.
        if (row.turnsBack) std::swap(xy[xy.size() - 3].first, xy[xy.size() - 2].first);
        auto set = lineSet(entries(xy));
        set->setLineCapType(row.cap);
        if (row.dashed) set->setLineDashLengths(std::vector<double>{4, 2});
        if (row.gradient) {
            set->setColors({kit::Color::rgba(1, 0, 0), kit::Color::rgba(0, 0, 1)});
            set->setGradientPositions(std::vector<double>{0, 200});
            set->setIsDrawLineWithGradientEnabled(true);
        }
        auto chart = identityChart({set});
        kit::RecordingContext context({300, 200});
        chart->renderer()->drawData(context);
        const auto masks = recorded(context, "fillMask");
        ASSERT_EQ(masks.size(), row.inked ? 1u : 0u);
        if (row.inked) {
            // An '@' in the mask's record is expected only for gradient rows, matching the
            // colour@position stops that strokeWithGradient records.
            EXPECT_EQ(masks[0].find('@') != std::string::npos, row.gradient) << masks[0];
        }
        // The stroke counted is the one that matches the row's kind: none when the line is inked,
        // exactly one when it is stroked.
        EXPECT_EQ(recorded(context, row.gradient ? "strokeWithGradient" : "strokePath").size(), row.inked ? 0u : 1u);
    }
}

TEST(LineChartRenderer, SingleEntryCurveIsAnEmptyStroke) {
    for (auto mode : {LineChartDataSet::Mode::cubicBezier, LineChartDataSet::Mode::horizontalBezier}) {
        auto set = lineSet(entries({{1, 1}}));
        set->setMode(mode);
        set->setDrawFilledEnabled(true);
        auto chart = identityChart({set});
        kit::RecordingContext context({300, 200});
        chart->renderer()->drawData(context);
        // Fill is enabled too, so neither the curve nor its fill may add a path that starts with a
        // move from one entry.
        EXPECT_TRUE(recorded(context, "addPath M").empty());
        EXPECT_TRUE(context.isHealthy());
    }
}

// Without a gradient, each segment takes the next colour in turn: red for 0..1 and blue for 1..2,
// each preceded by its own setStrokeColor.
TEST(LineChartRenderer, ColoursPerSegmentOrOnePathWithTheGradient) {
    const kit::Color red = kit::Color::redColor(), blue = kit::Color::blueColor();
    auto set = lineSet(entries({{0, 10}, {1, 20}, {2, 10}}));
    set->setColors({red, blue});
    auto chart = identityChart({set});
    kit::RecordingContext context({300, 200});
    chart->renderer()->drawData(context);
    const std::vector<std::string> want{"setStrokeColor #FF0000FF", "strokeLineSegments 0 10 1 20 #FF0000FF",
                                        "setStrokeColor #0000FFFF", "strokeLineSegments 1 20 2 10 #0000FFFF"};
    std::vector<std::string> got;
    for (const auto& line : context.lines())
        if (line.rfind("setStrokeColor", 0) == 0 || line.rfind("strokeLineSegments", 0) == 0) got.push_back(line);
    EXPECT_EQ(got, want);

    // Stepped segments are drawn as two pairs.
    set->setMode(LineChartDataSet::Mode::stepped);
    context.clear();
    chart->renderer()->drawData(context);
    // The step from (0, 10) to (1, 20) is recorded as two segments: (0, 10)-(1, 10) and (1,
    // 10)-(1, 20).
    EXPECT_EQ(recorded(context, "strokeLineSegments").front(), "strokeLineSegments 0 10 1 10 1 10 1 20 #FF0000FF");

    // The gradient draws one path, and nothing at all without positions.
    set->setMode(LineChartDataSet::Mode::linear);
    set->setIsDrawLineWithGradientEnabled(true);
    context.clear();
    chart->renderer()->drawData(context);
    EXPECT_TRUE(recorded(context, "strokeLineSegments").empty());
    EXPECT_TRUE(recorded(context, "strokeWithGradient").empty());
    EXPECT_TRUE(recorded(context, "strokePath").empty());

    set->setGradientPositions(std::vector<double>{10, 20, 30}); // one more position than colours
    context.clear();
    chart->renderer()->drawData(context);
    // The line runs from y 10 to 20, width 1, so the box is 11 tall. Red at y 20 sits at (20 -
    // 9.5) / 11 = 0.9545, and blue at y 30 gives 1.86, clamped to 1. The stops pair the colours
    // with the last two positions.
    const auto gradient = recorded(context, "strokeWithGradient");
    ASSERT_EQ(gradient.size(), 1u);
    // Box 9.5 ... 20.5 (half the line width around the path); the last colour sits at y 30 (clamped
    // to 1), the first at y 20 (10 / 11 down the box).
    EXPECT_NE(gradient[0].find("[#0000FFFF@1 #FF0000FF@0.9545]"), std::string::npos) << gradient[0];
}

TEST(LineChartRenderer, FillsCloseAtTheFillFormattersLine) {
    using M = LineChartDataSet::Mode;
    // Linear and stepped fills start at the fill line and go up. Curved fills follow the curve
    // first, then drop to -5 and run back along it. The horizontal bezier's controls sit at the
    // midpoints 0.5 and 1.5.
    const std::pair<M, std::string> rows[] = {
        {M::linear, "M 0 -5 L 0 1 L 1 3 L 2 2 L 2 -5 Z"},
        {M::stepped, "M 0 -5 L 0 1 L 1 1 L 1 3 L 2 3 L 2 -5 Z"},
        {M::horizontalBezier, "M 0 1 C 0.5 1 0.5 3 1 3 C 1.5 3 1.5 2 2 2 L 2 -5 L 0 -5 Z"},
    };
    for (const auto& [mode, want] : rows) {
        auto set = lineSet(entries({{0, 1}, {1, 3}, {2, 2}}));
        set->setMode(mode);
        set->setDrawFilledEnabled(true);
        set->setFillFormatter(std::make_shared<FixedFill>());
        auto chart = identityChart({set});
        kit::RecordingContext context({300, 200});
        chart->renderer()->drawData(context);
        bool found = false;
        // A substring search, since the fill's path may be embedded in a longer recorded command.
        for (const auto& line : context.lines()) found = found || line.find(want) != std::string::npos;
        EXPECT_TRUE(found) << static_cast<int>(mode) << "\n" << context.text();
    }
}

TEST(LineChartRenderer, AValueLeftOutBreaksTheLineAndItsFillInEveryMode) {
    // The third entry has no y, or a y but no x (not a number or infinite): it is no point, and the line
    // and the area under it stop at 1 and go on from 3, with no step from its y.
    using M = LineChartDataSet::Mode;
    struct Row {
        M mode;
        std::string line, fill;
    };
    const Row rows[] = {
        {M::linear, "M 0 0 L 1 1 M 3 1 L 4 0", "M 0 -5 L 0 0 L 1 1 L 1 -5 Z M 3 -5 L 3 1 L 4 0 L 4 -5 Z"},
        {M::stepped, "M 0 0 L 1 0 L 1 1 M 3 1 L 4 1 L 4 0", "M 0 -5 L 0 0 L 1 0 L 1 1 L 1 -5 Z M 3 -5 L 3 1 L 4 1 L 4 -5 Z"},
        {M::cubicBezier, "M 0 0 C 0.2 0.2 0.8 0.8 1 1 M 3 1 C 3.2 0.8 3.8 0.2 4 0",
         "M 0 0 C 0.2 0.2 0.8 0.8 1 1 L 1 -5 L 0 -5 Z M 3 1 C 3.2 0.8 3.8 0.2 4 0 L 4 -5 L 3 -5 Z"},
        {M::horizontalBezier, "M 0 0 C 0.5 0 0.5 1 1 1 M 3 1 C 3.5 1 3.5 0 4 0",
         "M 0 0 C 0.5 0 0.5 1 1 1 L 1 -5 L 0 -5 Z M 3 1 C 3.5 1 3.5 0 4 0 L 4 -5 L 3 -5 Z"},
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Each pair replaces the entry at x 2: y NaN; x NaN; x +infinity; x -infinity.
    const std::pair<double, double> leftOut[] = {{2, std::nan("")}, {std::nan(""), 9}, {inf, 9}, {-inf, 9}};
    for (const Row& row : rows)
    for (const auto& [x, y] : leftOut) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.mode)) + " at " + std::to_string(x) + ", " + std::to_string(y));
        // With the third entry gone, the cubic row shows that each run is curved on its own. The
        // control before (1, 1) takes (1, 1) itself as the point after it, giving (1, 1) - ((1, 1)
        // - (0, 0)) * 0.2 = (0.8, 0.8).
        auto set = lineSet(entries({{0, 0}, {1, 1}, {x, y}, {3, 1}, {4, 0}}));
        set->setMode(row.mode);
        set->setDrawFilledEnabled(true);
        set->setFillFormatter(std::make_shared<FixedFill>());
        auto chart = identityChart({set});
        kit::RecordingContext context({300, 200});
        chart->renderer()->drawData(context);
        const auto added = recorded(context, "addPath ");
        ASSERT_FALSE(added.empty());
        // The line's path is expected to be the last one added, after the fill's.
        EXPECT_EQ(pathOf(added.back()), row.line);
        bool filled = false;
        for (const auto& line : context.lines()) filled = filled || line.find(row.fill) != std::string::npos;
        EXPECT_TRUE(filled) << context.text();
    }
}

TEST(LineChartRenderer, Circles) {
    struct Row {
        const char* name;
        double hole;
        std::optional<kit::Color> holeColor;
        std::vector<std::string> want;
    };
    // The circle at (50, 100) has radius 8, so its box is 42..58 by 92..108. A hole of 4 spans
    // 46..54. The clear hole becomes an even-odd ring that starts at x 50 + 8 = 58. A hole as
    // large as the circle is not drawn at all.
    const Row rows[] = {
        {"white hole", 4, kit::Color::whiteColor(),
         {"fillEllipse 42 92 16 16 #8CEAFFFF", "setFillColor #FFFFFFFF", "fillEllipse 46 96 8 8 #FFFFFFFF"}},
        {"clear hole is a ring", 4, kit::Color::clearColor(),
         {"fill evenodd M 58 100 "}},
        {"hole as large as the circle", 8, kit::Color::whiteColor(), {"fillEllipse 42 92 16 16 #8CEAFFFF"}},
    };
    for (const Row& row : rows) {
        auto set = lineSet(entries({{50, 100}}));
        set->setCircleHoleRadius(row.hole);
        set->setCircleHoleColor(row.holeColor);
        auto chart = identityChart({set});
        kit::RecordingContext context({300, 200});
        chart->renderer()->drawExtras(context);
        std::vector<std::string> got;
        for (const auto& line : context.lines())
            if (line.rfind("fill", 0) == 0 || (line.rfind("setFillColor", 0) == 0 && !got.empty())) got.push_back(line);
        ASSERT_EQ(got.size(), row.want.size()) << row.name;
        // Prefix matches, because the ring's path goes on past the recorded start.
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].rfind(row.want[i], 0), 0u) << got[i];
    }
}

TEST(LineChartRenderer, LeftOfTheContentIsSkippedRightOfItEndsTheSet) {
    auto set = lineSet(entries({{10, 5}, {100, 5}, {400, 5}}));
    set->setDrawValuesEnabled(true);
    // With the content starting at 50, x 10 lies left of it and is skipped. x 400 lies past the
    // 300-wide context and ends the set. Only x 100 remains, and its circle's box starts at 100 -
    // 8 = 92.
    auto chart = identityChart({set}, 50);
    kit::RecordingContext context({300, 200});
    chart->renderer()->drawExtras(context);
    chart->renderer()->drawValues(context);
    const auto circles = recorded(context, "fillEllipse 92");
    // The default hole is drawn as a second ellipse, hence two for one entry.
    EXPECT_EQ(recorded(context, "fillEllipse").size(), 2u) << "one circle and its hole";
    EXPECT_EQ(circles.size(), 1u);
    EXPECT_EQ(recorded(context, "drawText").size(), 1u);
}

// The top-left corner of the first value text drawn.
kit::Point firstTextPoint(const kit::RecordingContext& context) {
    const auto texts = recorded(context, "drawText ");
    // NaN makes every EXPECT_NEAR against it fail when no text was drawn.
    if (texts.empty()) return {NAN, NAN};
    const std::string& line = texts.front();
    // The numbers after the text's closing quote are the corner. This assumes the text itself
    // holds no quote.
    const auto close = line.find('"', line.find('"') + 1);
    std::istringstream in(line.substr(close + 1));
    kit::Point p;
    in >> p.x >> p.y;
    return p;
}

TEST(LineChartRenderer, ValueLabelsSitAboveTheCircles) {
    kit::FixedTextMetricsScope metrics;
    const double lineHeight = kit::Font::system(7).lineHeight();
    for (const auto& [circles, offset] : {std::pair{true, 14.0}, std::pair{false, 7.0}}) {
        auto set = lineSet(entries({{50, 100}, {60, 120}}));
        set->setDrawCirclesEnabled(circles);
        auto chart = identityChart({set});
        kit::RecordingContext context({300, 200});
        chart->renderer()->drawValues(context);
        // The text's top sits offset plus one line above the point: 100 - 14 - lineHeight with
        // circles, 100 - 7 - lineHeight without.
        EXPECT_NEAR(firstTextPoint(context).y, 100 - offset - lineHeight, 1e-9) << circles;
    }
    // A radius that fits no integer leaves the labels out instead of failing.
    auto set = lineSet(entries({{50, 100}}));
    // An infinite radius is used, so the offset it would add fits no integer.
    set->setCircleRadius(INFINITY);
    auto chart = identityChart({set});
    kit::RecordingContext context({300, 200});
    chart->renderer()->drawValues(context);
    EXPECT_TRUE(recorded(context, "drawText").empty());
}

TEST(LineChartRenderer, AccessibilityLabelsPerCircle) {
    auto a = lineSet(entries({{1, 2}, {3, 4}}), "A");
    auto chart = identityChart({a});
    kit::RecordingContext context({300, 200});
    chart->renderer()->drawExtras(context);
    const auto& elements = chart->renderer()->accessibleChartElements();
    // One header plus one element per entry, two entries here.
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_TRUE(elements[0]->isHeader());
    auto xText = chart->xAxis()->valueFormatter()->stringForValue(1, chart->xAxis().get());
    auto yText = a->valueFormatter()->stringForValue(2, *a->entryForIndex(0), 0, chart->viewPortHandler().get());
    // With a single set the label starts with a space and no set name.
    EXPECT_EQ(elements[1]->accessibilityLabel(), " " + xText + ": " + yText);

    auto b = lineSet(entries({{1, 5}}), "B");
    auto two = identityChart({a, b});
    // The context is reused without clearing. Only the elements of the second chart are checked.
    two->renderer()->drawExtras(context);
    const auto& both = two->renderer()->accessibleChartElements();
    ASSERT_EQ(both.size(), 4u);
    EXPECT_EQ(both[1]->accessibilityLabel().rfind("A,  ", 0), 0u);
    EXPECT_EQ(both[3]->accessibilityLabel().rfind("B,  ", 0), 0u);
    // Two ordered elements for the chart of two sets.
    EXPECT_EQ(rendererOf(*two).accessibilityOrderedElements().size(), 2u);
}

TEST(LineChartRenderer, Highlights) {
    auto set = lineSet(entries({{0, 10}, {1, 20}, {2, 30}, {3, 40}}));
    auto chart = identityChart({set});
    // The two highlights differ only in their third argument. The strokes counted below come from
    // just one of them.
    std::vector<Highlight> highlights{Highlight(1, 20, 0, -1), Highlight(1, 20, 7, -1)};
    kit::RecordingContext context({300, 200});
    chart->renderer()->drawHighlighted(context, highlights);
    // Under the identity mapping, the draw position equals the entry's values.
    EXPECT_EQ(highlights[0].drawX(), 1);
    EXPECT_EQ(highlights[0].drawY(), 20);
    EXPECT_EQ(recorded(context, "strokePath").size(), 2u) << "two lines for the one valid highlight";

    // During an x animation an entry beyond the revealed part draws nothing.
    chart->chartAnimator()->setPhaseX(0.5);
    // At phase 0.5, the entry at x 3 lies past the revealed half of the 0..3 range.
    std::vector<Highlight> late{Highlight(3, 40, 0, -1)};
    context.clear();
    chart->renderer()->drawHighlighted(context, late);
    EXPECT_TRUE(recorded(context, "strokePath").empty());
}

} // namespace
