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

} // namespace

TEST(LineRevisiting, PassesThroughAColumnAreDrawnApart) {
    // 10^4 points: a few a column on each pass, inked unless nearly level; 10^5: crowded passes. Single
    // pixels' edges move by part of a pixel: under 0.05 % of them may differ by more than an eighth.
    for (const int n : {10000, 100000})
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(std::to_string(n) + " points at scale " + std::to_string(scale));
        auto set = kit::make<LineChartDataSet>(loops(n), "loops");
        set->setDrawCirclesEnabled(false);
        set->setDrawValuesEnabled(false);
        set->setColor(kit::Color::blackColor());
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
        keepRender(drawn, "line-loops-" + std::to_string(n) + "-x" + std::to_string(int(scale)) + ".png");
        keepRender(reference, "line-loops-" + std::to_string(n) + "-every-point-x" + std::to_string(int(scale)) + ".png");

        // Pixels off by more than an eighth: a pass's ink spread to another's would be thousands.
        const auto a = drawn.rgbaBytes(), b = reference.rgbaBytes();
        ASSERT_EQ(a.size(), b.size());
        std::size_t off = 0;
        for (std::size_t i = 0; i < a.size(); i += 4)
            off += std::max({std::abs(a[i] - b[i]), std::abs(a[i + 1] - b[i + 1]), std::abs(a[i + 2] - b[i + 2])}) > 255 / 8;
        EXPECT_LE(double(off) / double(a.size() / 4), 0.0005);
    }
}
