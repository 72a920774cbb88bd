// A line of many more points than pixels is drawn reduced to what each pixel column shows, its
// crowded columns inked directly; the picture must match a drawing of every point.
// TINCTURA_RENDER_DIR keeps both PNGs.
#include "../core/RenderTestSupport.h"
#include "StrokeEveryPoint.h"
#include "charting/bar_line/LineChartData.h"
#include "charting/bar_line/LineChartDataSet.h"
#include "charting/bar_line/LineChartView.h"
#include "charting/core/Transformer.h"
#include "charting/model/Legend.h"
#include "charting/model/XAxis.h"
#include "kit/base/Make.h"
#include "kit/graphics/Context.h"
#include "kit/graphics/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <random>

using namespace charting;
using namespace charting::testing;

namespace {

enum class Noise { walk, independent };

// A random walk (or, `independent`, noise around zero that every point draws anew: a zigzag of sharp
// turns from edge to edge of its band) with single-entry spikes (a sampling shortcut would lose them)
// at i = n / 3, n / 2 + 7 and n - 5; `wave` adds a slow wave that the noise barely roughens, with flat
// crests and steep flanks.
std::vector<EntryPtr> spikyWalk(std::int64_t n, double noise, double wave, Noise kind) {
    std::mt19937 random(11);
    std::normal_distribution<double> step(0, noise);
    std::vector<EntryPtr> entries;
    double y = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        y = kind == Noise::walk ? y + step(random) : step(random);
        const double spike = i == n / 3 ? 400 : i == n / 2 + 7 ? -350 : i == n - 5 ? 300 : 0;
        const double slow = wave * std::sin(double(i) / double(n) * 6 * std::numbers::pi);
        entries.push_back(std::make_shared<ChartDataEntry>(double(i), y + slow + spike));
    }
    return entries;
}

// A sine of `periods` periods sampled at n points: at a few points a device pixel column its troughs
// and crests are nearly level and its flanks steep.
std::vector<EntryPtr> sine(std::int64_t n, double periods) {
    std::vector<EntryPtr> entries;
    for (std::int64_t i = 0; i < n; ++i)
        entries.push_back(std::make_shared<ChartDataEntry>(double(i), std::sin(double(i) / double(n) * periods * 2 * std::numbers::pi)));
    return entries;
}

// A double spiral of `turns` turns, roughened by noise across its path: in from the chart's left edge to
// its middle, then out to its right edge, so that x is lowest at the first point and highest at the
// last, as the chart finds the entries it shows from the ends. Its x turns back twice a turn.
std::vector<EntryPtr> spiral(std::int64_t n, double turns, double noise) {
    std::mt19937 random(3);
    std::normal_distribution<double> rough(0, noise);
    std::vector<EntryPtr> entries;
    for (std::int64_t i = 0; i < n; ++i) {
        const double t = 2 * double(i) / double(n - 1) - 1;
        const double angle = 2 * std::numbers::pi * turns * std::abs(t) + (t < 0 ? std::numbers::pi : 0.0);
        // The roughness dies out at the ends: no other point reaches as far out in x.
        const double radius = std::abs(t) * (1 + (1 - std::abs(t)) * rough(random));
        entries.push_back(std::make_shared<ChartDataEntry>(radius * std::cos(angle), radius * std::sin(angle)));
    }
    return entries;
}

// A stretch of the line without values, `pixels` device pixel columns wide from 0.6 of the entries:
// its entries left out (a gap in x, which the line bridges), or kept with y NaN, where it breaks. It
// starts and ends on a pixel column's edge, so that the columns on both sides are crowded throughout.
struct Gap {
    enum class Kind { none, missingX, notANumber } kind = Kind::none;
    int pixels = 0;
};

void cutGap(LineChartView& chart, LineChartDataSet& set, Gap gap) {
    if (gap.kind == Gap::Kind::none) return;
    // The range stays as it is: a NaN entry resets the bounds it widens.
    for (const auto& axis : {chart.leftAxis(), chart.rightAxis()}) {
        axis->setAxisMinimum(axis->axisMinimum());
        axis->setAxisMaximum(axis->axisMaximum());
    }
    const kit::AffineTransform m = chart.getTransformer(AxisDependency::left)->valueToPixelMatrix();
    const double firstPixel = std::floor(m.apply(kit::Point{set.xMax() * 0.6, 0}).x);
    const double from = std::ceil((firstPixel - m.tx) / m.a), to = std::ceil((firstPixel + gap.pixels - m.tx) / m.a);
    std::vector<EntryPtr> entries;
    for (const auto& e : set.entries()) {
        const bool inGap = e->x() >= from && e->x() < to;
        if (!inGap) entries.push_back(e);
        else if (gap.kind == Gap::Kind::notANumber) entries.push_back(std::make_shared<ChartDataEntry>(e->x(), std::nan("")));
    }
    set.replaceEntries(std::move(entries));
    chart.notifyDataSetChanged();
}

struct Case {
    const char* name;
    std::int64_t points;
    double noise, wave, lineWidth;
    double differing; // the share of pixels allowed to differ by more than an eighth
    Gap gap{};
    Noise kind = Noise::walk;
};

// The chart drawn into a context that joins lines with `join` (a host's choice), and `over` on top.
kit::Image draw(LineChartView& chart, double scale, const std::function<void(kit::Context&)>& over = {},
                kit::LineJoin join = kit::LineJoin::miter) {
    auto image = kit::Image::make(chart.bounds().width(), chart.bounds().height(), scale, true);
    kit::Context context(*image);
    context.setLineJoin(join);
    chart.drawRect(context, chart.bounds());
    if (over) over(context);
    return std::move(*image);
}

// The share of pixels whose colour differs by more than an eighth.
double differingShare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t visible = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int d = 0;
        for (std::size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a[i + k]) - int(b[i + k])));
        if (d > 255 / 8) ++visible;
    }
    return double(visible) / double(a.size() / 4);
}

// How much the line darkens the chart drawn without it (`blank`), in pixels' worth.
double lineInk(const std::vector<std::uint8_t>& drawn, const std::vector<std::uint8_t>& blank) {
    double ink = 0;
    for (std::size_t i = 0; i < drawn.size(); i += 4) ink += blank[i] - drawn[i];
    return ink / 255;
}

// Pixel columns of the content where the reference's line has at least a pixel's worth of ink and
// the drawing's less than a quarter of it: a stretch of the line it lost. The line's ink is what it
// darkens of the chart drawn without it (`blank`).
int lostColumns(const std::vector<std::uint8_t>& drawn, const std::vector<std::uint8_t>& reference,
                const std::vector<std::uint8_t>& blank, int width, int top, int bottom, int left, int right) {
    int lost = 0;
    for (int x = left; x < right; ++x) {
        int drawnInk = 0, referenceInk = 0;
        for (int y = top; y < bottom; ++y) {
            const std::size_t i = std::size_t(y * width + x) * 4;
            drawnInk += blank[i] - drawn[i];
            referenceInk += blank[i] - reference[i];
        }
        if (referenceInk >= 255 && drawnInk * 4 < referenceInk) ++lost;
    }
    return lost;
}

// The chart drawn as it is, with its line made nearly opaque (alpha 0.996), without its line, and
// without it with every point stroked over it as one path with the line's own stroke: its width and
// cap, and the join and miter limit the chart strokes it with (the context's own). Black on white: a
// pixel the line loses or gains changes by the whole scale. TINCTURA_RENDER_DIR keeps the PNGs.
struct Drawings {
    kit::Image fast, translucent, blank, reference;
};

Drawings drawWithReference(LineChartView& chart, LineChartDataSet& set, double scale, const std::string& name) {
    const kit::Color colour = kit::Color::blackColor();
    set.setColor(colour);
    kit::Image fast = draw(chart, scale);
    set.setColor(colour.withAlpha(0.996));
    kit::Image translucent = draw(chart, scale);
    set.setColor(kit::Color::clearColor());
    kit::Image blank = draw(chart, scale);
    kit::Image reference = draw(chart, scale, [&](kit::Context& context) {
        const kit::AffineTransform m = chart.getTransformer(AxisDependency::left)->valueToPixelMatrix();
        context.clipToRect(chart.viewPortHandler()->contentRect());
        strokeEveryPoint(context, set, m, colour);
    });
    set.setColor(colour);
    const std::string suffix = "-x" + std::to_string(int(scale)) + ".png";
    keepRender(fast, "line-" + name + "-reduced" + suffix);
    keepRender(translucent, "line-" + name + "-translucent" + suffix);
    keepRender(reference, "line-" + name + "-every-point" + suffix);
    return {std::move(fast), std::move(translucent), std::move(blank), std::move(reference)};
}

std::shared_ptr<LineChartView> chartOf(const std::shared_ptr<LineChartDataSet>& set, double lineWidth) {
    set->setDrawCirclesEnabled(false);
    set->setDrawValuesEnabled(false);
    set->setLineWidth(lineWidth);
    auto chart = kit::make<LineChartView>(kit::Rect{0, 0, 800, 600});
    // No axis line on the right: it would be drawn over the fast drawing's line, under the reference's.
    chart->rightAxis()->setEnabled(false);
    chart->setData(kit::make<LineChartData>(std::vector<DataSetPtr>{set}));
    return chart;
}

// The content's pixels, two device pixels in from its edges, where the line's ink is compared.
struct Inside {
    int top, bottom, left, right;
};

Inside insideOf(const LineChartView& chart, double scale) {
    const kit::Rect content = chart.viewPortHandler()->contentRect();
    return {static_cast<int>(std::ceil(content.minY() * scale)) + 2, static_cast<int>(content.maxY() * scale) - 2,
            static_cast<int>(std::ceil(content.minX() * scale)) + 2, static_cast<int>(content.maxX() * scale) - 2};
}

// Pixels the reference inks black (within an eighth) that the drawing leaves white or nearly so (more
// than half light): a notch or slit in the line.
std::size_t whiteWhereBlack(const std::vector<std::uint8_t>& drawn, const std::vector<std::uint8_t>& reference) {
    std::size_t white = 0;
    for (std::size_t i = 0; i < drawn.size(); i += 4) white += reference[i] <= 255 / 8 && drawn[i] > 255 / 2;
    return white;
}

} // namespace

TEST(LineFaithfulness, ReducedLineDrawsTheSamePixelsAsEveryPoint) {
    // Dense noise (about 270 points a pixel), sparser noise (about 14), a smooth wave of 100,000 points
    // whose columns hold nearly flat or steep stretches, lines 2 and 3 wide, stretches without values
    // between crowded columns (wide and narrow gaps in x, a run of NaN), tiny steps whose crowded
    // columns hold nearly flat zigzags, and noise drawn anew at every point, a dozen or more points a
    // column that all turn sharply, also 2 and 3 wide. The line is stroked with miter joins: turns that
    // are sharp but not sharp enough to be bevelled put spurs beyond its points. Antialiased edges move
    // by part of a pixel where a slice's points are replaced by its extremes or its ink is computed, so
    // single pixels may differ fully: up to 0.05 % of them are seen to differ by more than an eighth
    // (under 0.01 % from 100,000 points on).
    using enum Gap::Kind;
    const Case cases[] = {{"walk", 200000, 1, 0, 1, 0.001},
                          {"sparse-walk", 10000, 1, 0, 1, 0.006},
                          {"wave", 100000, 0.02, 300, 1, 0.001},
                          {"walk-width-2", 100000, 1, 0, 2, 0.001},
                          {"thick-walk", 100000, 1, 0, 3, 0.001},
                          {"gap", 100000, 1, 0, 1, 0.001, {missingX, 70}},
                          {"nan-run", 100000, 1, 0, 1, 0.001, {notANumber, 70}},
                          {"narrow-gap", 100000, 1, 0, 1, 0.001, {missingX, 3}},
                          {"small-steps", 100000, 0.02, 0, 1, 0.001},
                          // About 13 and 20 points a pixel column at scale 1: the band's edges are the tips
                          // of single steep spikes.
                          {"noise", 10000, 40, 0, 1, 0.006, {}, Noise::independent},
                          {"denser-noise", 15000, 40, 0, 1, 0.006, {}, Noise::independent},
                          {"noise-width-2", 15000, 40, 0, 2, 0.006, {}, Noise::independent},
                          {"noise-width-3", 15000, 40, 0, 3, 0.006, {}, Noise::independent},
                          {"dense-noise", 100000, 40, 0, 1, 0.001, {}, Noise::independent},
                          // A few points a pixel column, each a tall sharp turn: the stroke's costliest line.
                          {"sparse-noise", 2000, 40, 0, 1, 0.006, {}, Noise::independent},
                          {"sparser-walk", 5000, 1, 0, 1, 0.006},
                          // Two or three points a pixel column, a few pixels apart in height: inked as ranges.
                          {"short-walk", 2000, 1, 0, 1, 0.006}};
    for (const Case& c : cases)
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
        const std::int64_t n = c.points;
        auto set = kit::make<LineChartDataSet>(spikyWalk(n, c.noise, c.wave, c.kind), "walk");
        auto chart = chartOf(set, c.lineWidth);
        cutGap(*chart, *set, c.gap);
        const Drawings drawn = drawWithReference(*chart, *set, scale, c.name);

        // Few pixels differ visibly, no stretch of the line is lost, and every spike reaches as far in
        // both drawings (within 3 device pixels).
        const auto a = drawn.fast.rgbaBytes(), b = drawn.reference.rgbaBytes();
        const auto lighter = drawn.translucent.rgbaBytes(), none = drawn.blank.rgbaBytes();
        ASSERT_EQ(a.size(), b.size());
        const int w = static_cast<int>(std::lround(800 * scale));
        EXPECT_LE(differingShare(a, b), c.differing);
        // Nearly opaque, the line is as thick: only its colour is lighter by a 255th.
        EXPECT_LE(differingShare(lighter, a), c.differing);
        EXPECT_NEAR(lineInk(lighter, none) / lineInk(a, none), 1, 0.02);
        const kit::Rect content = chart->viewPortHandler()->contentRect();
        const auto [top, bottom, left, right] = insideOf(*chart, scale);
        EXPECT_EQ(lostColumns(a, b, none, w, top, bottom, left, right), 0);
        const kit::AffineTransform m = chart->getTransformer(AxisDependency::left)->valueToPixelMatrix();
        const auto dark = [&](const std::vector<std::uint8_t>& px, int x, int y) { return px[std::size_t(y * w + x) * 4] < 128; };
        for (const std::int64_t i : {n / 3, n / 2 + 7, n - 5}) {
            const EntryPtr e = set->entryForXValue(double(i), std::nan(""));
            ASSERT_EQ(e->x(), double(i));
            const kit::Point tip = m.apply(kit::Point{e->x(), e->y()});
            const int column = static_cast<int>(tip.x * scale);
            // The ink of the spike's column nearest to its tip, searched from the tip's side.
            const bool up = tip.y < content.midY();
            const auto reach = [&](const std::vector<std::uint8_t>& px) {
                for (int k = 0; k <= bottom - top; ++k) {
                    const int y = up ? top + k : bottom - k;
                    for (int x = std::max(0, column - 2); x <= std::min(w - 1, column + 2); ++x)
                        if (dark(px, x, y)) return y;
                }
                return -1;
            };
            const int fastReach = reach(a);
            EXPECT_NE(fastReach, up ? top : bottom) << "the search starts on the line: it shows nothing";
            EXPECT_NEAR(fastReach, reach(b), 3) << "spike " << i;
        }
    }
}

TEST(LineFaithfulness, ThickTurningLinesAreDrawnWhole) {
    // Lines up to 8 wide at scales 2 and 3 that turn all along: sines whose troughs and crests are nearly
    // level between steep flanks, at a few points a device pixel column and at one every few columns,
    // and a noisy double spiral whose x turns back twice a turn. No pixel the stroke of every point inks
    // is left white: the line has one outline wherever it turns.
    struct TurningCase {
        const char* name;
        std::function<std::vector<EntryPtr>()> entries;
        double lineWidth;
        double differing;
    };
    const TurningCase cases[] = {
        {"sine-5000-width-8", [] { return sine(5000, 7); }, 8, 0.001},
        {"sine-500-width-8", [] { return sine(500, 7); }, 8, 0.001},
        {"sine-5000-width-3", [] { return sine(5000, 7); }, 3, 0.001},
        {"spiral-width-3", [] { return spiral(10000, 25, 0.003); }, 3, 0.001},
        {"spiral-width-8", [] { return spiral(10000, 25, 0.003); }, 8, 0.001},
    };
    for (const TurningCase& c : cases)
    for (const double scale : {2.0, 3.0}) {
        SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
        auto set = kit::make<LineChartDataSet>(c.entries(), "turning");
        auto chart = chartOf(set, c.lineWidth);
        const Drawings drawn = drawWithReference(*chart, *set, scale, c.name);
        const auto a = drawn.fast.rgbaBytes(), b = drawn.reference.rgbaBytes();
        const auto lighter = drawn.translucent.rgbaBytes(), none = drawn.blank.rgbaBytes();
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(whiteWhereBlack(a, b), 0u);
        EXPECT_EQ(whiteWhereBlack(lighter, b), 0u);
        EXPECT_LE(differingShare(a, b), c.differing);
        EXPECT_LE(differingShare(lighter, a), c.differing);
        const int w = static_cast<int>(std::lround(800 * scale));
        const auto [top, bottom, left, right] = insideOf(*chart, scale);
        EXPECT_EQ(lostColumns(a, b, none, w, top, bottom, left, right), 0);
    }
}

namespace {

// Lines whose x turns back: an x-y trace (both x and y random walks), a closed curve traced many times,
// sweeps back and forth over a few x, x shuffled, and zigzags inside one device pixel (at 800 x 600,
// x and y in device pixels of scale 1, y down). The first point is repeated `repeats` times, so that
// a short line counts as crowded. The chart's axes hold every point: it draws them all, whatever the
// order of their x.
std::vector<EntryPtr> traced(const std::vector<kit::Point>& points, int repeats = 1) {
    std::vector<EntryPtr> entries;
    for (int i = 1; i < repeats; ++i) entries.push_back(std::make_shared<ChartDataEntry>(points.front().x, 600 - points.front().y));
    for (const kit::Point& p : points) entries.push_back(std::make_shared<ChartDataEntry>(p.x, 600 - p.y));
    return entries;
}

std::vector<kit::Point> xyWalk(int n) {
    std::mt19937 random(17);
    std::normal_distribution<double> step(0, 1.5);
    std::vector<kit::Point> points;
    kit::Point p{400, 300};
    for (int i = 0; i < n; ++i) {
        p = {std::clamp(p.x + step(random), 20.0, 780.0), std::clamp(p.y + step(random), 20.0, 580.0)};
        points.push_back(p);
    }
    return points;
}

// A rough walk whose x steps back and forth 1 to 3 pixel columns at every point.
std::vector<kit::Point> backstep(int n) {
    std::mt19937 random(31);
    std::normal_distribution<double> step(0, 1.5), rough(0, 4);
    std::uniform_real_distribution<double> jitter(1, 3);
    std::vector<kit::Point> points;
    double y = 300;
    for (int i = 0; i < n; ++i) {
        y = std::clamp(y + step(random), 60.0, 540.0);
        points.push_back({20 + 760.0 * i / n + (i % 2 ? -1 : 1) * jitter(random), y + rough(random)});
    }
    return points;
}

std::vector<kit::Point> tracedCurve(int n, int times) {
    std::mt19937 random(19);
    std::normal_distribution<double> noise(0, 0.5);
    std::vector<kit::Point> points;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * times * i / n;
        points.push_back({400 + 350 * std::sin(3 * t) + noise(random), 300 + 250 * std::cos(2 * t) + noise(random)});
    }
    return points;
}

std::vector<kit::Point> sweeps(int n, int xs) {
    std::mt19937 random(23);
    std::uniform_real_distribution<double> height(50, 550);
    std::vector<kit::Point> points;
    for (int i = 0; i < n; ++i) {
        const int k = i % (2 * xs), at = k < xs ? k : 2 * xs - 1 - k;
        points.push_back({100 + 600.0 * at / (xs - 1), height(random)});
    }
    return points;
}

std::vector<kit::Point> shuffled(int n) {
    std::mt19937 random(29);
    std::uniform_real_distribution<double> height(50, 550);
    std::vector<kit::Point> points;
    for (int i = 0; i < n; ++i) points.push_back({50 + 700.0 * i / n, height(random)});
    std::shuffle(points.begin(), points.end(), random);
    return points;
}

// The chart with nothing but the line, its axes held at 0..800 and 0..600: a value is a point.
std::shared_ptr<LineChartView> bareChart(const std::shared_ptr<LineChartDataSet>& set, double lineWidth) {
    auto chart = chartOf(set, lineWidth);
    chart->setViewPortOffsets(0, 0, 0, 0);
    chart->leftAxis()->setEnabled(false);
    chart->xAxis()->setEnabled(false);
    chart->legend()->setEnabled(false);
    chart->leftAxis()->setAxisMinimum(0);
    chart->leftAxis()->setAxisMaximum(600);
    chart->xAxis()->setAxisMinimum(0);
    chart->xAxis()->setAxisMaximum(800);
    chart->notifyDataSetChanged();
    return chart;
}

// Pixels black in the drawing (every channel under 55) where the reference is white (every channel
// over 200): ink put where the line is not.
std::size_t blackWhereWhite(const std::vector<std::uint8_t>& drawn, const std::vector<std::uint8_t>& reference) {
    const auto black = [](const std::vector<std::uint8_t>& px, std::size_t i) { return px[i] < 55 && px[i + 1] < 55 && px[i + 2] < 55; };
    const auto white = [](const std::vector<std::uint8_t>& px, std::size_t i) { return px[i] > 200 && px[i + 1] > 200 && px[i + 2] > 200; };
    std::size_t gained = 0;
    for (std::size_t i = 0; i < drawn.size(); i += 4) gained += black(drawn, i) && white(reference, i);
    return gained;
}

} // namespace

TEST(LineFaithfulness, LinesThatTurnBackLeaveWhiteWhereTheStrokeOfEveryPointDoes) {
    // Lines that turn within a pixel or pass over themselves: one turning back twice in one column after
    // a crowded start, zigzags of five points inside one device pixel whose x turns back or ascends, x-y
    // traces, a curve traced twenty times, sweeps over twelve x and x shuffled. Widths 0.5 to 10, scales
    // 1 to 3: no pixel black where the stroke of every point leaves white.
    struct TurningCase {
        const char* name;
        std::vector<EntryPtr> entries;
        std::vector<double> widths;
    };
    const std::vector<kit::Point> turnsInAColumn{{575.1, 454.5}, {574.3, 453.8}, {573.5, 449.2}, {574.55, 443.5}, {572.2, 446.1}};
    const std::vector<kit::Point> zigzagBack{{300.05, 300.05}, {300.45, 300.15}, {300.05, 300.25}, {300.45, 300.35}, {300.05, 300.45}};
    const std::vector<kit::Point> zigzagOn{{300.05, 300.05}, {300.15, 300.45}, {300.25, 300.05}, {300.35, 300.45}, {300.45, 300.05}};
    const TurningCase cases[] = {
        {"turns-in-a-column", traced(turnsInAColumn, 400), {0.5, 1, 3, 10}},
        {"zigzag-back", traced(zigzagBack, 400), {0.5, 1, 3, 10}},
        // At 10 wide, the stroke of every point leaves a white slit across this zigzag, where its outline's
        // turns cancel out: the ink rightly covers it, all of it within half the width of the line.
        {"zigzag-on", traced(zigzagOn, 400), {0.5, 1, 3}},
        {"xy-walk", traced(xyWalk(10000)), {0.5, 1, 3}},
        {"backstep", traced(backstep(10000)), {1, 3}},
        {"traced-curve", traced(tracedCurve(10000, 20)), {1, 3}},
        {"sweeps", traced(sweeps(2400, 12)), {2}},
        {"shuffled", traced(shuffled(1200)), {2, 10}},
    };
    for (const TurningCase& c : cases)
    for (const double width : c.widths)
    for (const double scale : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(width) + " wide at scale " + std::to_string(scale));
        auto set = kit::make<LineChartDataSet>(c.entries, "turning");
        set->setColor(kit::Color::blackColor());
        auto chart = bareChart(set, width);
        const kit::Image drawn = draw(*chart, scale);
        set->setColor(kit::Color::clearColor());
        const kit::Image reference = draw(*chart, scale, [&](kit::Context& context) {
            context.clipToRect(chart->viewPortHandler()->contentRect());
            strokeEveryPoint(context, *set, chart->getTransformer(AxisDependency::left)->valueToPixelMatrix(), kit::Color::blackColor());
        });
        const std::string suffix = "-" + std::to_string(int(width * 10)) + "-x" + std::to_string(int(scale)) + ".png";
        keepRender(drawn, std::string("line-") + c.name + suffix);
        keepRender(reference, std::string("line-") + c.name + "-every-point" + suffix);
        EXPECT_EQ(blackWhereWhite(drawn.rgbaBytes(), reference.rgbaBytes()), 0u);
    }
}

TEST(LineFaithfulness, AGapOfValuesBreaksEveryFormOfLine) {
    // A walk over x 0..9999 with y missing for x 4800..5200: no ink over the gap, whatever draws the
    // line (one colour inked or stroked, a colour a segment), its mode, and with the area under it.
    using M = LineChartDataSet::Mode;
    struct Form {
        const char* name;
        kit::LineCap cap;
        int colours;
    };
    const Form forms[] = {{"one colour, inked", kit::LineCap::butt, 1},
                          {"one colour, stroked", kit::LineCap::round, 1},
                          {"several colours", kit::LineCap::butt, 2}};
    std::vector<EntryPtr> walk = spikyWalk(10000, 1, 0, Noise::walk);
    for (std::int64_t x = 4800; x <= 5200; ++x) walk[std::size_t(x)] = std::make_shared<ChartDataEntry>(double(x), std::nan(""));
    for (const Form& form : forms)
    for (const M mode : {M::linear, M::stepped, M::cubicBezier, M::horizontalBezier})
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(std::string(form.name) + ", mode " + std::to_string(int(mode)) + (filled ? ", filled" : ""));
        auto set = kit::make<LineChartDataSet>(walk, "walk");
        set->setMode(mode);
        set->setLineCapType(form.cap);
        set->setColors(std::vector<kit::Color>(std::size_t(form.colours), kit::Color::blackColor()));
        set->setDrawFilledEnabled(filled);
        set->setFillColor(kit::Color::blackColor());
        set->setFillAlpha(1);
        auto chart = chartOf(set, 2);
        const kit::Image drawn = draw(*chart, 2);
        set->setVisible(false);
        const kit::Image blank = draw(*chart, 2);
        keepRender(drawn, "line-gap-" + std::to_string(int(mode)) + "-" + std::to_string(form.colours) + (filled ? "-filled" : "") +
                              (form.cap == kit::LineCap::round ? "-round" : "") + ".png");
        const kit::AffineTransform m = chart->getTransformer(AxisDependency::left)->valueToPixelMatrix();
        const int from = static_cast<int>(std::ceil(m.apply(kit::Point{4800, 0}).x * 2)) + 4;
        const int to = static_cast<int>(m.apply(kit::Point{5200, 0}).x * 2) - 4;
        ASSERT_GT(to - from, 20);
        const auto a = drawn.rgbaBytes(), b = blank.rgbaBytes();
        const int w = 1600, h = 1200;
        std::size_t inked = 0, elsewhere = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y * w + x) * 4;
                const bool differs = a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
                (x >= from && x < to ? inked : elsewhere) += differs;
            }
        EXPECT_EQ(inked, 0u);
        EXPECT_GT(elsewhere, 1000u);
    }
}

namespace {

// A walk across the chart, its heights kept within it; `late` puts the point at the middle half a step
// of x behind the one before it.
std::vector<kit::Point> walkAcross(int n, bool late) {
    std::mt19937 random(37);
    std::normal_distribution<double> step(0, 2);
    std::vector<kit::Point> points;
    double y = 300;
    for (int i = 0; i < n; ++i) {
        y = std::clamp(y + step(random), 40.0, 560.0);
        points.push_back({20 + 760.0 * i / n, y});
    }
    if (late) points[std::size_t(n / 2)].x = points[std::size_t(n / 2 - 1)].x - 0.5 * 760.0 / n;
    return points;
}

// Device pixel columns of the content where the reference's ink (every channel under 128) reaches more
// than 2 pixels further up or down than the drawing's (under 160: what is an eighth lighter still counts).
int shortColumns(const std::vector<std::uint8_t>& drawn, const std::vector<std::uint8_t>& reference, int width, int height) {
    int short_ = 0;
    for (int x = 0; x < width; ++x) {
        int drawnTop = height, drawnBottom = -1, referenceTop = height, referenceBottom = -1;
        for (int y = 0; y < height; ++y) {
            const std::size_t i = std::size_t(y * width + x) * 4;
            if (drawn[i] < 160) drawnTop = std::min(drawnTop, y), drawnBottom = y;
            if (reference[i] < 128) referenceTop = std::min(referenceTop, y), referenceBottom = y;
        }
        if (referenceBottom < 0) continue;
        short_ += drawnBottom < 0 || drawnTop - referenceTop > 2 || referenceBottom - drawnBottom > 2;
    }
    return short_;
}

} // namespace

TEST(LineFaithfulness, ThickCappedAndDashedLinesMatchTheStrokeOfEveryPointWhateverTheOrderOfX) {
    // A walk with one point half a step behind the one before it, 8 wide; the same walk in order and not,
    // capped round or square and dashed; an x-y walk and a curve traced twenty times, thick, capped and
    // dashed; a trace stepping back at every point, 10 wide: no pixel black where the stroke of every point
    // is white or white where it is black, no column where its ink reaches further, few pixels off.
    struct Style {
        kit::LineCap cap = kit::LineCap::butt;
        bool dashed = false;
    };
    struct Row {
        const char* name;
        std::vector<EntryPtr> entries;
        double width, scale;
        Style style;
    };
    using enum kit::LineCap;
    const Row rows[] = {
        {"walk-late-point-8-wide", traced(walkAcross(100000, true)), 8, 1, {}},
        {"walk-round-3-wide", traced(walkAcross(100000, false)), 3, 2, {round}},
        {"walk-late-point-round", traced(walkAcross(100000, true)), 3, 2, {round}},
        {"walk-late-point-square", traced(walkAcross(100000, true)), 3, 3, {square}},
        {"walk-dashed", traced(walkAcross(100000, false)), 3, 2, {butt, true}},
        {"walk-late-point-dashed-round", traced(walkAcross(100000, true)), 2, 2, {round, true}},
        {"xy-walk-round-8-wide", traced(xyWalk(10000)), 8, 2, {round}},
        {"traced-curve-square-dashed", traced(tracedCurve(10000, 20)), 3, 2, {square, true}},
        {"backstep-10-wide", traced(backstep(10000)), 10, 1, {}},
        // Dashes that end a hair before a corner: the stroke starts the next at the corner, capped along the
        // segment before it, and draws no dash of no length after it.
        {"walk-dashed-square-5-wide", traced(walkAcross(3000, false)), 5, 1, {square, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto set = kit::make<LineChartDataSet>(row.entries, "line");
        set->setLineCapType(row.style.cap);
        if (row.style.dashed) set->setLineDashLengths(std::vector<double>{6, 3});
        set->setColor(kit::Color::blackColor());
        auto chart = bareChart(set, row.width);
        const kit::Image drawn = draw(*chart, row.scale);
        set->setColor(kit::Color::clearColor());
        const kit::Image reference = draw(*chart, row.scale, [&](kit::Context& context) {
            context.clipToRect(chart->viewPortHandler()->contentRect());
            strokeEveryPoint(context, *set, chart->getTransformer(AxisDependency::left)->valueToPixelMatrix(), kit::Color::blackColor());
        });
        keepRender(drawn, std::string("line-") + row.name + ".png");
        keepRender(reference, std::string("line-") + row.name + "-every-point.png");
        const auto a = drawn.rgbaBytes(), b = reference.rgbaBytes();
        EXPECT_EQ(blackWhereWhite(a, b), 0u);
        EXPECT_EQ(blackWhereWhite(b, a), 0u) << "white where the stroke of every point is black";
        EXPECT_EQ(shortColumns(a, b, int(std::lround(800 * row.scale)), int(std::lround(600 * row.scale))), 0);
        EXPECT_LE(differingShare(a, b), 0.0005);
    }
}

TEST(LineFaithfulness, ACurveOfManyPointsIsInkedAsItsStrokeDrawsIt) {
    // A sine of 5,000 points and a spiral whose x turns back, drawn as cubic curves, inked: against the
    // stroke of the chart's own curves, no pixel black where it is white or white where it is black.
    // A dashed curve of 10,000 points, whose dashes run along its flattened parts, puts them where the
    // stroke does all along it.
    struct Row {
        const char* name;
        std::vector<EntryPtr> entries;
        double width, scale;
        std::vector<double> dash;
    };
    const Row rows[] = {{"sine", sine(5000, 7), 3, 2, {}}, {"spiral", spiral(10000, 25, 0), 2, 1, {}}, {"dashed-sine", sine(10000, 7), 3, 1, {6, 3}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto set = kit::make<LineChartDataSet>(row.entries, "curve");
        set->setMode(LineChartDataSet::Mode::cubicBezier);
        if (!row.dash.empty()) set->setLineDashLengths(row.dash);
        auto chart = chartOf(set, row.width);
        set->setColor(kit::Color::blackColor());
        const kit::Image drawn = draw(*chart, row.scale);
        set->setColor(kit::Color::clearColor());
        const kit::Image reference = draw(*chart, row.scale, [&](kit::Context& context) {
            // The chart's curve through the entries: each control point a fifth of the way along the
            // line through the entries beside it.
            const kit::AffineTransform m = chart->getTransformer(AxisDependency::left)->valueToPixelMatrix();
            const auto& e = set->entries();
            const auto at = [&](std::size_t i) { return kit::Point{e[i]->x(), e[i]->y()}; };
            const double k = set->cubicIntensity();
            kit::Path path;
            path.moveTo(m.apply(at(0)));
            for (std::size_t j = 1; j < e.size(); ++j) {
                const kit::Point before = at(j >= 2 ? j - 2 : 0), from = at(j - 1), to = at(j), after = at(std::min(j + 1, e.size() - 1));
                path.curveTo(m.apply(kit::Point{from.x + (to.x - before.x) * k, from.y + (to.y - before.y) * k}),
                             m.apply(kit::Point{to.x - (after.x - from.x) * k, to.y - (after.y - from.y) * k}), m.apply(to));
            }
            context.clipToRect(chart->viewPortHandler()->contentRect());
            context.setLineWidth(row.width);
            if (!row.dash.empty()) context.setLineDash(0, row.dash);
            context.setStrokeColor(kit::Color::blackColor());
            context.stroke(path);
        });
        keepRender(drawn, std::string("curve-") + row.name + ".png");
        keepRender(reference, std::string("curve-") + row.name + "-stroke.png");
        const auto a = drawn.rgbaBytes(), b = reference.rgbaBytes();
        EXPECT_EQ(blackWhereWhite(a, b), 0u);
        EXPECT_EQ(blackWhereWhite(b, a), 0u) << "white where the stroke is black";
        EXPECT_LE(differingShare(a, b), 0.0005);
    }
}

TEST(LineFaithfulness, EveryJoinIsDrawnAsTheStrokeJoinsItAtEveryDensity) {
    // A host that strokes with round joins or bevels gets them on a crowded line as on a sparse one: a walk
    // of 1,000 points 8 wide, noise of 1,000 and 10,000 points, and a walk of 300 (stroked whole), each
    // against the stroke of every point with the same join.
    struct Row {
        const char* name;
        std::vector<EntryPtr> entries;
        double width, scale;
        kit::LineJoin join;
    };
    std::mt19937 random(41);
    std::uniform_real_distribution<double> height(100, 500);
    const auto noise = [&](int n) {
        std::vector<kit::Point> points;
        for (int i = 0; i < n; ++i) points.push_back({20 + 760.0 * i / n, height(random)});
        return points;
    };
    const Row rows[] = {
        {"walk-1000-round", traced(walkAcross(1000, false)), 8, 1, kit::LineJoin::round},
        {"walk-1000-bevel", traced(walkAcross(1000, false)), 8, 1, kit::LineJoin::bevel},
        {"noise-1000-round", traced(noise(1000)), 4, 2, kit::LineJoin::round},
        {"noise-10000-round", traced(noise(10000)), 3, 1, kit::LineJoin::round},
        {"walk-300-round", traced(walkAcross(300, false)), 8, 1, kit::LineJoin::round},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto set = kit::make<LineChartDataSet>(row.entries, "joined");
        set->setColor(kit::Color::blackColor());
        auto chart = bareChart(set, row.width);
        const kit::Image drawn = draw(*chart, row.scale, {}, row.join);
        set->setColor(kit::Color::clearColor());
        const kit::Image reference = draw(
            *chart, row.scale,
            [&](kit::Context& context) {
                context.clipToRect(chart->viewPortHandler()->contentRect());
                strokeEveryPoint(context, *set, chart->getTransformer(AxisDependency::left)->valueToPixelMatrix(), kit::Color::blackColor());
            },
            row.join);
        keepRender(drawn, std::string("joined-") + row.name + ".png");
        keepRender(reference, std::string("joined-") + row.name + "-every-point.png");
        const auto a = drawn.rgbaBytes(), b = reference.rgbaBytes();
        EXPECT_EQ(blackWhereWhite(a, b), 0u);
        EXPECT_EQ(blackWhereWhite(b, a), 0u) << "white where the stroke of every point is black";
        EXPECT_EQ(shortColumns(a, b, int(std::lround(800 * row.scale)), int(std::lround(600 * row.scale))), 0);
        EXPECT_LE(differingShare(a, b), 0.0005);
    }
}

TEST(LineFaithfulness, AValueAloneBetweenGapsIsADotWhetherTheCurveIsInkedOrStroked) {
    // A curve with round caps, sparse (stroked) and crowded (inked): the value alone between two gaps
    // is drawn as a dot either way.
    for (const int n : {40, 4000}) {
        SCOPED_TRACE(n);
        std::vector<EntryPtr> entries;
        for (int i = 0; i < n; ++i) {
            const bool gap = i == n / 2 - 1 || i == n / 2 + 1;
            entries.push_back(std::make_shared<ChartDataEntry>(20 + 760.0 * i / n, gap ? std::nan("") : 300 + 100 * std::sin(i * 0.05)));
        }
        auto set = kit::make<LineChartDataSet>(entries, "curve");
        set->setMode(LineChartDataSet::Mode::cubicBezier);
        set->setLineCapType(kit::LineCap::round);
        set->setColor(kit::Color::blackColor());
        auto chart = bareChart(set, 8);
        const kit::Image drawn = draw(*chart, 1);
        const kit::Point lone = chart->getTransformer(AxisDependency::left)->valueToPixelMatrix().apply(
            kit::Point{entries[std::size_t(n / 2)]->x(), entries[std::size_t(n / 2)]->y()});
        const auto px = drawn.rgbaBytes();
        const std::size_t at = (std::size_t(std::lround(lone.y)) * 800 + std::size_t(std::lround(lone.x))) * 4;
        EXPECT_LT(px[at], 55) << "no dot at the value alone";
    }
}

TEST(LineFaithfulness, FarValuesFineDashesAndCrowdedFillsAreDrawnByWhatShows) {
    // On a y axis held at -10..10, a crowded dashed line, and a crowded curve, with one value far beyond it
    // (up to 1e200): drawn as the same line without it up to where it leaves the chart. Dashes a millionth
    // of a point long ink as their stroke does (a solid line), and so do dashes finer than a pixel (their
    // share of each pass). A filled curve of 100,000 values in one device column fills it.
    std::mt19937 random(43);
    std::normal_distribution<double> step(0, 0.5);
    std::vector<double> values;
    double y = 0;
    for (int i = 0; i < 2000; ++i) values.push_back(y = std::clamp(y + step(random), -9.0, 9.0));
    const auto chartFor = [&](std::vector<double> ys, LineChartDataSet::Mode mode, std::vector<double> dash) {
        std::vector<EntryPtr> entries;
        for (std::size_t i = 0; i < ys.size(); ++i) entries.push_back(std::make_shared<ChartDataEntry>(double(i), ys[i]));
        auto set = kit::make<LineChartDataSet>(entries, "far");
        set->setMode(mode);
        if (!dash.empty()) set->setLineDashLengths(dash);
        set->setColor(kit::Color::blackColor());
        auto chart = chartOf(set, 1);
        chart->leftAxis()->setAxisMinimum(-10);
        chart->leftAxis()->setAxisMaximum(10);
        chart->notifyDataSetChanged();
        return chart;
    };
    for (const auto mode : {LineChartDataSet::Mode::linear, LineChartDataSet::Mode::cubicBezier})
    for (const double far : {1e8, 1e12, 1e200, -1e300}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + " " + std::to_string(far));
        auto withFar = values;
        withFar[1000] = far;
        const std::vector<double> dash = mode == LineChartDataSet::Mode::linear ? std::vector<double>{6, 4} : std::vector<double>{};
        auto chart = chartFor(withFar, mode, dash);
        auto plain = chartFor(values, mode, dash);
        const auto a = draw(*chart, 1).rgbaBytes(), b = draw(*plain, 1).rgbaBytes();
        // Up to a few columns before the far value, the same pixels.
        const int before = int(chart->getTransformer(AxisDependency::left)->valueToPixelMatrix().apply(kit::Point{998, 0}).x);
        std::size_t differing = 0;
        for (int row = 0; row < 600; ++row)
            for (int x = 0; x < before; ++x) differing += a[std::size_t(row * 800 + x) * 4] != b[std::size_t(row * 800 + x) * 4];
        EXPECT_EQ(differing, 0u);
    }
    for (const auto& dash : {std::vector<double>{1e-6, 1e-6}, std::vector<double>{0.04, 0.04}}) {
        SCOPED_TRACE(dash[0]);
        auto chart = chartFor(values, LineChartDataSet::Mode::linear, dash);
        auto& set = static_cast<LineChartDataSet&>(*chart->data()->dataSets()[0]);
        const Drawings d = drawWithReference(*chart, set, 1, "fine-dashes");
        const auto blank = d.blank.rgbaBytes();
        EXPECT_NEAR(lineInk(d.fast.rgbaBytes(), blank) / lineInk(d.reference.rgbaBytes(), blank), 1.0, 0.1);
    }
    {
        std::uniform_real_distribution<double> noise(-9, 9);
        std::vector<EntryPtr> entries;
        for (int i = 0; i < 100000; ++i) entries.push_back(std::make_shared<ChartDataEntry>(100 + i * 1e-9, noise(random)));
        auto set = kit::make<LineChartDataSet>(entries, "column");
        set->setMode(LineChartDataSet::Mode::cubicBezier);
        set->setDrawFilledEnabled(true);
        set->setFillColor(kit::Color::blackColor());
        set->setFillAlpha(1);
        set->setColor(kit::Color::blackColor());
        auto chart = chartOf(set, 1);
        chart->leftAxis()->setAxisMinimum(-10);
        chart->leftAxis()->setAxisMaximum(10);
        chart->xAxis()->setAxisMinimum(0);
        chart->xAxis()->setAxisMaximum(800);
        chart->notifyDataSetChanged();
        const auto px = draw(*chart, 1).rgbaBytes();
        const kit::AffineTransform m = chart->getTransformer(AxisDependency::left)->valueToPixelMatrix();
        const kit::Point top = m.apply(kit::Point{100, 8}), bottom = m.apply(kit::Point{100, -8});
        for (double row = top.y; row <= bottom.y; row += 10)
            EXPECT_LT(px[(std::size_t(row) * 800 + std::size_t(top.x)) * 4], 128) << "unfilled at " << row;
    }
}
