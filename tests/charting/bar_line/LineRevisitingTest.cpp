// A line whose x runs back and forth passes through its pixel columns more than once: the ink between
// two passes stays clear, and the picture matches a stroke of every point. TINCTURA_RENDER_DIR keeps
// both PNGs.
#include "../core/RenderTestSupport.h"
#include "charting/bar_line/LineChartData.h"
#include "charting/bar_line/LineChartDataSet.h"
#include "charting/bar_line/LineChartView.h"
#include "charting/core/Transformer.h"
#include "kit/base/Make.h"
#include "kit/graphics/Context.h"
#include "kit/graphics/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace charting;
using namespace charting::testing;

namespace {

// Three loops across the chart, roughened by noise: x lowest at the first point and highest at the
// last, as the chart finds the entries it shows from the ends.
std::vector<EntryPtr> loops(int n) {
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0, 0.02);
    std::vector<EntryPtr> entries;
    for (int i = 0; i < n; ++i) {
        const double s = double(i) / (n - 1), turn = 6 * std::numbers::pi * s;
        const double x = s + 0.9 * std::min(s, 1 - s) * std::sin(turn);
        entries.push_back(std::make_shared<ChartDataEntry>(x * (n - 1), std::cos(turn) + noise(random)));
    }
    return entries;
}

// The share of pixels off by more than an eighth between the chart's line through `entries` and the
// stroke of every point; `name` keeps both PNGs.
double offFromEveryPoint(std::vector<EntryPtr> entries, double scale, double width, const std::string& name) {
    auto set = kit::make<LineChartDataSet>(std::move(entries), "line");
    set->setDrawCirclesEnabled(false);
    set->setDrawValuesEnabled(false);
    set->setColor(kit::Color::blackColor());
    set->setLineWidth(width);
    auto chart = kit::make<LineChartView>(kit::Rect{0, 0, 800, 600});
    chart->rightAxis()->setEnabled(false);
    chart->setData(kit::make<LineChartData>(std::vector<DataSetPtr>{set}));
    const kit::Image drawn = renderChart(*chart, scale);
    // The reference: the line made invisible, then every point stroked as one path.
    set->setColor(kit::Color::clearColor());
    const kit::Image reference = renderChart(*chart, scale, [&](kit::Context& context) {
        const kit::AffineTransform m = chart->getTransformer(AxisDependency::left)->valueToPixelMatrix();
        kit::Path path;
        for (const auto& e : set->entries()) {
            const kit::Point p = m.apply(kit::Point{e->x(), e->y()});
            if (path.isEmpty()) path.moveTo(p);
            else path.lineTo(p);
        }
        context.clipToRect(chart->viewPortHandler()->contentRect());
        context.setLineWidth(set->lineWidth());
        context.setStrokeColor(kit::Color::blackColor());
        context.stroke(path);
    });
    keepRender(drawn, name + ".png");
    keepRender(reference, name + "-every-point.png");
    const auto a = drawn.rgbaBytes(), b = reference.rgbaBytes();
    if (a.size() != b.size()) return 1;
    std::size_t off = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        off += std::max({std::abs(a[i] - b[i]), std::abs(a[i + 1] - b[i + 1]), std::abs(a[i + 2] - b[i + 2])}) > 255 / 8;
    return double(off) / double(a.size() / 4);
}

} // namespace

TEST(LineRevisiting, PassesThroughAColumnAreDrawnApart) {
    // 10^4 points: a few a column on each pass, inked unless nearly level; 10^5: crowded passes. Single
    // pixels' edges move by part of a pixel: under 0.05 % of them may differ by more than an eighth (a
    // pass's ink spread to another's would be thousands).
    for (const int n : {10000, 100000})
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(std::to_string(n) + " points at scale " + std::to_string(scale));
        const std::string name = "line-loops-" + std::to_string(n) + "-x" + std::to_string(int(scale));
        EXPECT_LE(offFromEveryPoint(loops(n), scale, 1, name), 0.0005);
    }
}

TEST(LineRevisiting, ALineCrossingEachColumnAtManyHeightsIsDrawnAsItsStroke) {
    // Each column crossed at hundreds of heights apart, in order or not: a slice keeps them all and
    // merges those that come as they come. x lowest at the first point and highest at the last.
    std::mt19937 random(11);
    const auto sweeps = [&](int passes, int n, bool inOrder) {
        std::vector<int> height(static_cast<std::size_t>(passes));
        for (int k = 0; k < passes; ++k) height[static_cast<std::size_t>(k)] = k;
        if (!inOrder) std::shuffle(height.begin(), height.end(), random);
        std::vector<EntryPtr> entries;
        for (int i = 0; i < n; ++i) {
            const double s = double(i) * passes / (n - 1);
            const int k = std::min(int(s), passes - 1);
            const double u = s - k, x = k % 2 == 0 ? u : 1 - u;
            entries.push_back(std::make_shared<ChartDataEntry>(x, height[static_cast<std::size_t>(k)] + 0.3 * std::sin(6 * std::numbers::pi * u + k)));
        }
        return entries;
    };
    std::vector<EntryPtr> shuffled;
    {
        std::vector<double> x(1000);
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = double(i);
        std::shuffle(x.begin() + 1, x.end() - 1, random);
        std::normal_distribution<double> step(0, 1);
        double y = 0;
        for (const double xi : x)
            shuffled.push_back(std::make_shared<ChartDataEntry>(xi, y += step(random)));
    }
    struct Row {
        const char* name;
        std::vector<EntryPtr> entries;
        double scale, width;
    };
    const std::vector<Row> rows{{"sweeps-each-above-the-last", sweeps(201, 20001, true), 1, 1},
                                {"sweeps-at-heights-in-no-order", sweeps(201, 20001, false), 1, 1},
                                {"sweeps-thin-at-scale-2", sweeps(301, 30001, true), 2, 0.5},
                                {"x-shuffled", shuffled, 1, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_LE(offFromEveryPoint(row.entries, row.scale, row.width, std::string("line-crossing-") + row.name), 0.0005);
    }
}
