// Values that are not finite (gaps as NaN, infinities) are left out of every bound, as they are left
// out of the drawing: values around 10 before a gap and around 0 after it give bounds that hold both.
// TINCTURA_RENDER_DIR keeps the pictures.
#include "../core/RenderTestSupport.h"
#include "charting/bar_line/BarChartData.h"
#include "charting/bar_line/BarChartDataEntry.h"
#include "charting/bar_line/BarChartDataSet.h"
#include "charting/bar_line/BubbleChartData.h"
#include "charting/bar_line/BubbleChartDataEntry.h"
#include "charting/bar_line/BubbleChartDataSet.h"
#include "charting/bar_line/CandleChartData.h"
#include "charting/bar_line/CandleChartDataEntry.h"
#include "charting/bar_line/CandleChartDataSet.h"
#include "charting/bar_line/CombinedChartData.h"
#include "charting/bar_line/CombinedChartView.h"
#include "charting/bar_line/LineChartData.h"
#include "charting/bar_line/LineChartDataSet.h"
#include "charting/bar_line/LineChartView.h"
#include "charting/bar_line/ScatterChartData.h"
#include "charting/bar_line/ScatterChartDataSet.h"
#include "charting/bar_line/ScatterChartView.h"
#include "charting/core/Transformer.h"
#include "kit/base/Make.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

using namespace charting;
using namespace charting::testing;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double greatest = std::numeric_limits<double>::max();

// One kind of set: how it is made and how it makes an entry of value y at x.
struct Kind {
    const char* name;
    std::function<EntryPtr(double x, double y)> entry;
    std::function<std::shared_ptr<ChartDataSet>(std::vector<EntryPtr>)> set;
};

template <class Set>
std::function<std::shared_ptr<ChartDataSet>(std::vector<EntryPtr>)> made() {
    return [](std::vector<EntryPtr> entries) { return kit::make<Set>(std::move(entries)); };
}

const Kind kinds[] = {
    {"line", [](double x, double y) { return kit::make<ChartDataEntry>(x, y); }, made<LineChartDataSet>()},
    {"scatter", [](double x, double y) { return kit::make<ChartDataEntry>(x, y); }, made<ScatterChartDataSet>()},
    {"bar", [](double x, double y) { return kit::make<BarChartDataEntry>(x, y); }, made<BarChartDataSet>()},
    {"stacked bar",
     [](double x, double y) { return kit::make<BarChartDataEntry>(x, std::vector<double>{y / 2, y / 2}); },
     made<BarChartDataSet>()},
    {"bubble", [](double x, double y) { return kit::make<BubbleChartDataEntry>(x, y, 2.0); }, made<BubbleChartDataSet>()},
    {"candle", [](double x, double y) { return kit::make<CandleChartDataEntry>(x, y, y, y, y); },
     made<CandleChartDataSet>()},
};

// The gaps: a value that is not finite in y, or in x (with a y far beyond the others': an entry that has
// no x is no point, and bounds nothing).
const struct Gap {
    const char* name;
    bool inX;
    double value;
} gaps[] = {{"y NaN", false, NaN}, {"y +inf", false, inf}, {"y -inf", false, -inf},
            {"x NaN", true, NaN},  {"x +inf", true, inf},  {"x -inf", true, -inf}};

// Values around 10, a gap of two entries, then values around 0: x 0 to 9, y -1 to 11.
std::vector<EntryPtr> withGap(const Kind& kind, const Gap& gap) {
    const double ys[] = {10, 11, 9, 10, 0, 0, 0, 1, -1, 0};
    std::vector<EntryPtr> entries;
    for (int i = 0; i < 10; ++i) {
        const bool inGap = i == 4 || i == 5;
        entries.push_back(inGap ? gap.inX ? kind.entry(gap.value, 1e6) : kind.entry(i, gap.value) : kind.entry(i, ys[i]));
    }
    return entries;
}

struct Bounds {
    double xMin, xMax, yMin, yMax;
    bool operator==(const Bounds&) const = default;
};

Bounds boundsOf(const ChartBaseDataSet& set) { return {set.xMin(), set.xMax(), set.yMin(), set.yMax()}; }
Bounds boundsOf(const ChartData& data) { return {data.xMin(), data.xMax(), data.yMin(), data.yMax()}; }

std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << "x " << b.xMin << " to " << b.xMax << ", y " << b.yMin << " to " << b.yMax;
}

} // namespace

TEST(NonFiniteBounds, EveryKindOfSetBoundsItsFiniteValuesHoweverItIsBuilt) {
    const Bounds expected{0, 9, -1, 11};
    for (const Kind& kind : kinds)
        for (const Gap& gap : gaps) {
            SCOPED_TRACE(std::string(kind.name) + ", gap of " + gap.name);
            const std::vector<EntryPtr> entries = withGap(kind, gap);
            // Made at once, and entry by entry.
            auto set = kind.set(entries);
            EXPECT_EQ(boundsOf(*set), expected);
            auto added = kind.set({});
            for (const auto& e : entries) added->addEntry(e);
            EXPECT_EQ(boundsOf(*added), expected);
            // A removal recomputes them; so does the y range of the visible x.
            added->addEntry(kind.entry(10, 50));
            EXPECT_TRUE(added->removeEntry(*entries.front()));
            EXPECT_EQ(boundsOf(*added), (Bounds{1, 10, -1, 50}));
            set->calcMinMaxY(0, 9);
            EXPECT_EQ(boundsOf(*set), expected);
            set->calcMinMaxY(5.5, 9);
            EXPECT_EQ(set->yMin(), -1);
            EXPECT_EQ(set->yMax(), 1);

            // A set without one finite value has no bounds at all, as an empty one.
            std::vector<EntryPtr> none;
            for (int i = 0; i < 3; ++i) none.push_back(kind.entry(gap.value, gap.value));
            EXPECT_EQ(boundsOf(*kind.set(none)), (Bounds{greatest, -greatest, greatest, -greatest}));
        }
}

TEST(NonFiniteBounds, PartValuesOfCandlesBubblesAndStacksAreLeftOutAlone) {
    // A candle's high without its low (and the reverse) still bounds the set by the value it has.
    auto candles = kit::make<CandleChartDataSet>(std::vector<EntryPtr>{
        kit::make<CandleChartDataEntry>(0, NaN, 4, 5, 5), kit::make<CandleChartDataEntry>(1, 12, -inf, 6, 6)});
    EXPECT_EQ(boundsOf(*candles), (Bounds{0, 1, 4, 12}));

    // A stack's finite members bound the bar; its missing or infinite ones are left out.
    auto stacks = kit::make<BarChartDataSet>(std::vector<EntryPtr>{
        kit::make<BarChartDataEntry>(0, std::vector<double>{3, NaN, 4}),
        kit::make<BarChartDataEntry>(1, std::vector<double>{-2, inf, -1}),
        kit::make<BarChartDataEntry>(2, std::vector<double>{NaN, -inf})});
    EXPECT_EQ(boundsOf(*stacks), (Bounds{0, 1, -3, 7}));

    // The largest bubble is that of the sizes it has: a missing or infinite size sizes no other bubble.
    for (const double size : {NaN, inf}) {
        auto bubbles = kit::make<BubbleChartDataSet>(std::vector<EntryPtr>{
            kit::make<BubbleChartDataEntry>(0, 1, 3.0), kit::make<BubbleChartDataEntry>(1, 1, size)});
        EXPECT_EQ(bubbles->maxSize(), 3) << size;
        bubbles->addEntry(kit::make<BubbleChartDataEntry>(2, 1, size));
        EXPECT_EQ(bubbles->maxSize(), 3) << size;
    }
}

TEST(NonFiniteBounds, ChartDataAndTheCombinedChartBoundTheFiniteValuesOfEverySet) {
    const Gap& yNaN = gaps[0];
    const Gap& xInf = gaps[4];
    auto setOf = [](const Kind& kind, const Gap& gap, double shift) {
        std::vector<EntryPtr> entries = withGap(kind, gap);
        for (const auto& e : entries) e->setX(e->x() + shift);
        return kind.set(entries);
    };
    auto line = kit::make<LineChartData>(std::vector<DataSetPtr>{setOf(kinds[0], yNaN, 0)});
    auto scatter = kit::make<ScatterChartData>(std::vector<DataSetPtr>{setOf(kinds[1], xInf, 2)});
    auto bar = kit::make<BarChartData>(std::vector<DataSetPtr>{setOf(kinds[2], yNaN, -3)});
    auto bubble = kit::make<BubbleChartData>(std::vector<DataSetPtr>{setOf(kinds[4], xInf, 1)});
    auto candle = kit::make<CandleChartData>(std::vector<DataSetPtr>{setOf(kinds[5], yNaN, 0)});
    bar->dataSets().front()->setAxisDependency(AxisDependency::right);
    bar->notifyDataChanged();
    EXPECT_EQ(boundsOf(*line), (Bounds{0, 9, -1, 11}));
    EXPECT_EQ(bar->getYMin(AxisDependency::right), -1);
    EXPECT_EQ(bar->getYMax(AxisDependency::right), 11);

    // Entries added through the chart data widen it by their finite values only, and an entry without an
    // x by none of them.
    line->addEntry(kit::make<ChartDataEntry>(inf, 30), 0);
    line->addEntry(kit::make<ChartDataEntry>(12, -inf), 0);
    line->addEntry(kit::make<ChartDataEntry>(NaN, NaN), 0);
    line->addEntry(kit::make<ChartDataEntry>(13, 20), 0);
    EXPECT_EQ(boundsOf(*line), (Bounds{0, 13, -1, 20}));
    EXPECT_EQ(line->getYMax(AxisDependency::left), 20);

    auto combined = kit::make<CombinedChartData>();
    combined->setLineData(line);
    combined->setScatterData(scatter);
    combined->setBarData(bar);
    combined->setBubbleData(bubble);
    combined->setCandleData(candle);
    EXPECT_EQ(boundsOf(*combined), (Bounds{-3, 13, -1, 20}));
    EXPECT_EQ(combined->getYMin(AxisDependency::left), -1);
    EXPECT_EQ(combined->getYMax(AxisDependency::left), 20);
    EXPECT_EQ(combined->getYMax(AxisDependency::right), 11);
}

TEST(NonFiniteBounds, AGapLeavesEveryValueOfTheLineOnTheChart) {
    // What the user sees: both halves of the line inside the content, the values around 10 high up.
    for (const Gap& gap : gaps) {
        SCOPED_TRACE(gap.name);
        auto set = kinds[0].set(withGap(kinds[0], gap));
        auto chart = kit::make<LineChartView>(kit::Rect{0, 0, 300, 200});
        chart->setData(kit::make<LineChartData>(std::vector<DataSetPtr>{set}));
        keepRender(renderChart(*chart), std::string("non-finite-gap-") + gap.name + ".png");
        const kit::Rect content = chart->viewPortHandler()->contentRect();
        const auto transformer = chart->getTransformer(AxisDependency::left);
        for (const auto& e : set->entries()) {
            if (!std::isfinite(e->x()) || !std::isfinite(e->y())) continue;
            const kit::Point p = transformer->pixelForValues(e->x(), e->y());
            EXPECT_TRUE(content.insetBy(-0.5, -0.5).contains(p)) << e->x() << ", " << e->y() << " at " << p.x << ", " << p.y;
        }
        EXPECT_LT(transformer->pixelForValues(0, 10).y, content.midY());
    }

    // A line without one finite value is laid out as no data, on both axes.
    std::vector<EntryPtr> none;
    for (int i = 0; i < 5; ++i) none.push_back(kit::make<ChartDataEntry>(NaN, i % 2 ? NaN : inf));
    auto chart = kit::make<LineChartView>(kit::Rect{0, 0, 300, 200});
    chart->setData(kit::make<LineChartData>(std::vector<DataSetPtr>{kinds[0].set(none)}));
    renderChart(*chart);
    EXPECT_EQ(chart->xAxis()->axisMinimum(), -1);
    EXPECT_EQ(chart->xAxis()->axisMaximum(), 1);
    EXPECT_EQ(chart->leftAxis()->axisMinimum(), -1);
    EXPECT_EQ(chart->leftAxis()->axisMaximum(), 1);
}

namespace {

// Whether the pixel at p of a 300-point-wide picture drawn at scale 1 is red.
bool isRed(const std::vector<std::uint8_t>& bytes, kit::Point p) {
    const std::size_t at = (std::size_t(std::lround(p.y)) * 300 + std::size_t(std::lround(p.x))) * 4;
    return bytes[at] > 200 && bytes[at + 1] < 60;
}

} // namespace

TEST(NonFiniteBounds, AGapInYEndsNoMarkersBeyondIt) {
    // A gap's point is not a number: it is passed over, not taken for the end of the content, so every
    // circle of the line and every marker of the scatter after it is drawn.
    const kit::Color red = kit::Color::rgba(1, 0, 0);
    for (const Gap& gap : gaps) {
        if (gap.inX) continue;
        SCOPED_TRACE(gap.name);
        auto line = std::static_pointer_cast<LineChartDataSet>(kinds[0].set(withGap(kinds[0], gap)));
        line->setColor(kit::Color::clearColor());
        line->setCircleColor(red);
        line->setDrawCircleHoleEnabled(false);
        line->setCircleRadius(4);
        auto scatter = std::static_pointer_cast<ScatterChartDataSet>(kinds[1].set(withGap(kinds[1], gap)));
        scatter->setColor(red);
        scatter->setScatterShapeSize(8);
        auto lineChart = kit::make<LineChartView>(kit::Rect{0, 0, 300, 200});
        lineChart->setData(kit::make<LineChartData>(std::vector<DataSetPtr>{line}));
        auto scatterChart = kit::make<ScatterChartView>(kit::Rect{0, 0, 300, 200});
        scatterChart->setData(kit::make<ScatterChartData>(std::vector<DataSetPtr>{scatter}));
        for (BarLineChartViewBase* chart : {static_cast<BarLineChartViewBase*>(lineChart.get()),
                                            static_cast<BarLineChartViewBase*>(scatterChart.get())}) {
            const kit::Image image = renderChart(*chart, 1.0);
            const auto bytes = image.rgbaBytes();
            const auto transformer = chart->getTransformer(AxisDependency::left);
            for (const auto& e : line->entries()) {
                if (!std::isfinite(e->y())) continue;
                EXPECT_TRUE(isRed(bytes, transformer->pixelForValues(e->x(), e->y()))) << "no marker at x " << e->x();
            }
        }

        // A line of several colours is drawn a segment at a time: those after the gap are drawn too.
        line->setColors({red, red});
        line->setDrawCirclesEnabled(false);
        line->setLineWidth(3);
        const auto bytes = renderChart(*lineChart, 1.0).rgbaBytes();
        const auto& entries = line->entries();
        for (std::size_t i = 6; i + 1 < entries.size(); ++i) {
            const kit::Point from = lineChart->getTransformer(AxisDependency::left)->pixelForValues(entries[i]->x(), entries[i]->y());
            const kit::Point to = lineChart->getTransformer(AxisDependency::left)->pixelForValues(entries[i + 1]->x(), entries[i + 1]->y());
            EXPECT_TRUE(isRed(bytes, {(from.x + to.x) / 2, (from.y + to.y) / 2})) << "no segment after x " << entries[i]->x();
        }
    }
}
