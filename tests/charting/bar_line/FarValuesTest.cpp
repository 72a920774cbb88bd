// Values and fill lines far beyond the axis, and miter limits far beyond the corners, drawn as the same
// line with the value just past the edge (or a moderate limit) is: each fill on the side its fill line
// puts it, each spike toward its value, and every line drawn. The drawing library holds device
// coordinates to about 8.4 million pixels and wraps farther ones round, often to the other side.
// TINCTURA_RENDER_DIR keeps the pictures.
#include "../core/RenderTestSupport.h"
#include "BarLineTestSupport.h"
#include "charting/model/DefaultFillFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace charting;
using namespace charting::testing;

namespace {

using Mode = LineChartDataSet::Mode;
constexpr double greatest = std::numeric_limits<double>::max();

const struct {
    Mode mode;
    const char* name;
} modes[] = {{Mode::linear, "linear"}, {Mode::stepped, "stepped"}, {Mode::cubicBezier, "cubic"}, {Mode::horizontalBezier, "hbezier"}};

// 100 points are stroked by the drawing library, 2,000 are inked by the chart's own rasteriser.
const int pointCounts[] = {100, 2000};

struct Line {
    int points = 100;
    Mode mode = Mode::linear;
    // A wave of amplitude 5 over x 0 to 99, positive around x = 50, with `spike` there when set.
    std::optional<double> spike;
    double lift = 0;
    bool fill = false;
    std::optional<double> fillLine;
    double width = 1.5;
    double miterLimit = 10;
    bool zigzag = false;
    // Stroked a segment at a time, each in its colour (all black).
    bool perSegment = false;
    // Coloured by a gradient over the line's height, from black to dark blue.
    bool gradient = false;
    bool dashed = false;
};

// The chart on a y axis fixed at -10..10, over x 0 to 99, without axes or legend, at scale 2: black
// line, blue fill, over white.
struct Picture {
    kit::Image image;
    kit::Rect content; // device pixels
    // Device pixel column of an x value.
    double left, perX;
};

Picture draw(const Line& line, const std::string& name) {
    std::vector<EntryPtr> entries;
    const int middle = line.points / 2;
    for (int i = 0; i < line.points; ++i) {
        const double x = 99.0 * i / (line.points - 1);
        double y = line.zigzag ? (i % 2 ? 1.0 : -1.0) : 5 * std::sin(x / 8 - 5.0) + line.lift;
        if (i == middle && line.spike) y = *line.spike;
        entries.push_back(std::make_shared<ChartDataEntry>(x, y));
    }
    auto set = lineSet(std::move(entries));
    set->setMode(line.mode);
    set->setDrawCirclesEnabled(false);
    set->setDrawValuesEnabled(false);
    set->setLineWidth(line.width);
    set->setColor(kit::Color::blackColor());
    if (line.perSegment) set->setColors({kit::Color::blackColor(), kit::Color::blackColor()});
    if (line.dashed) set->setLineDashLengths(std::vector<double>{6, 3});
    if (line.gradient) {
        set->setColors({kit::Color::blackColor(), kit::Color::rgba(0, 0, 0.4)});
        set->setGradientPositions(std::vector<double>{-10, 10});
        set->setIsDrawLineWithGradientEnabled(true);
    }
    set->setDrawFilledEnabled(line.fill);
    set->setFillColor(kit::Color::rgba(0, 0, 1));
    set->setFillAlpha(0.5);
    if (line.fillLine) {
        const double at = *line.fillLine;
        set->setFillFormatter(
            DefaultFillFormatter::withBlock([at](const LineChartDataSetProtocol&, const LineChartDataProvider&) { return at; }));
    }
    auto chart = lineChart({set}, {0, 0, 400, 300});
    chart->leftAxis()->setAxisMinimum(-10);
    chart->leftAxis()->setAxisMaximum(10);
    chart->xAxis()->setAxisMinimum(0);
    chart->xAxis()->setAxisMaximum(99);
    chart->leftAxis()->setEnabled(false);
    chart->rightAxis()->setEnabled(false);
    chart->xAxis()->setEnabled(false);
    chart->legend()->setEnabled(false);
    chart->notifyDataSetChanged();

    constexpr double scale = 2;
    auto image = kit::Image::make(400, 300, scale);
    EXPECT_TRUE(image);
    {
        kit::Context context(*image);
        context.setFillColor(kit::Color::whiteColor());
        context.fillRect(chart->bounds());
        // The chart strokes its line with the context's join and limit.
        context.setMiterLimit(line.miterLimit);
        chart->drawRect(context, chart->bounds());
        EXPECT_TRUE(context.isHealthy()) << name;
        EXPECT_EQ(context.saveDepth(), 0) << name;
    }
    keepRender(*image, "far-" + name + ".png");
    const kit::Rect content = chart->contentRect();
    const kit::Rect device{content.x() * scale, content.y() * scale, content.width() * scale, content.height() * scale};
    return {std::move(*image), device, device.minX(), device.width() / 99};
}

enum class Ink { none, line, fill };

Ink inkAt(const kit::Image& image, int x, int y) {
    const auto [r, g, b, a] = image.pixelRGBA(x, y);
    if (std::max({r, g, b}) < 110) return Ink::line;
    if (b - r > 60) return Ink::fill;
    return Ink::none;
}

// A band of the content: columns from x value `from` to `to`, rows from fraction `top` to `bottom` of its
// height; all of it when left out.
struct Region {
    double from = 0, to = 99, top = 0, bottom = 1;
    bool outside = false; // the content but these columns
};

template <class F> void forEachPixel(const Picture& p, const Region& r, F f) {
    const int x0 = int(std::ceil(p.content.minX())), x1 = int(p.content.maxX());
    const int y0 = int(std::ceil(p.content.minY() + r.top * p.content.height())), y1 = int(p.content.minY() + r.bottom * p.content.height());
    const double c0 = p.left + r.from * p.perX, c1 = p.left + r.to * p.perX;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if ((x >= c0 && x <= c1) != r.outside) f(x, y);
}

// Pixels of the region whose ink differs between the pictures, as a share of the region.
double differing(const Picture& a, const Picture& b, const Region& r = {}) {
    double differ = 0, all = 0;
    forEachPixel(a, r, [&](int x, int y) {
        ++all;
        if (inkAt(a.image, x, y) != inkAt(b.image, x, y)) ++differ;
    });
    return all ? differ / all : 0;
}

int count(const Picture& p, const Region& r, Ink ink) {
    int n = 0;
    forEachPixel(p, r, [&](int x, int y) { n += inkAt(p.image, x, y) == ink; });
    return n;
}

std::string caseName(const char* mode, int points, const std::string& what) { return std::string(mode) + "-" + std::to_string(points) + "-" + what; }

std::string shortText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

} // namespace

// A fill closes at its fill line wherever that lies: beyond the top edge the area above the line is
// filled up to the edge, beyond the bottom the area below it, as with the fill line just past the edge.
// Likewise a line lifted far beyond an edge, filled to 0.
TEST(FarValues, EachFillLiesOnTheSideOfItsFillLine) {
    const double fillLines[] = {1e6, -1e6, -1e12, 1e300, greatest, -greatest};
    const double lifts[] = {1e6, -1e300};
    for (const auto& mode : modes) {
        for (int points : pointCounts) {
            Line line{.points = points, .mode = mode.mode, .fill = true};
            std::optional<Picture> near[2];
            for (double fillLine : fillLines) {
                auto& reference = near[fillLine > 0];
                line.fillLine = std::copysign(10.5, fillLine);
                if (!reference) reference = draw(line, caseName(mode.name, points, "fill-" + shortText(*line.fillLine)));
                line.fillLine = fillLine;
                const Picture far = draw(line, caseName(mode.name, points, "fill-" + shortText(fillLine)));
                EXPECT_LE(differing(far, *reference), 0.002) << mode.name << ", " << points << " points, filled to " << fillLine;
            }
            line.fillLine = 0;
            for (double lift : lifts) {
                line.lift = lift;
                const Picture far = draw(line, caseName(mode.name, points, "lift-" + shortText(lift)));
                line.lift = std::copysign(16, lift);
                const Picture reference = draw(line, caseName(mode.name, points, "lift-" + shortText(line.lift)));
                EXPECT_LE(differing(far, reference), 0.002) << mode.name << ", " << points << " points, lifted by " << lift;
            }
        }
    }
}

// One value far beyond an edge draws a spike to that edge, and its fill (to 0) goes up or down the spike
// with it; the rest of the picture is that of the same line with the value just past the edge.
TEST(FarValues, ASpikeGoesTowardItsValue) {
    const double spikes[] = {1e8, -1e8, 1e300, -greatest};
    for (const auto& mode : modes) {
        for (int points : pointCounts) {
            for (bool fill : {false, true}) {
                // By the spike's side: the value just past the edge, and as far as the library holds (the
                // lines up and down then as steep as with a farther value).
                std::optional<Picture> nearer[2], held[2];
                for (double spike : spikes) {
                    Line line{.points = points, .mode = mode.mode, .fill = fill, .fillLine = 0.0};
                    const std::string name = caseName(mode.name, points, (fill ? "filled-spike-" : "spike-") + shortText(spike));
                    line.spike = std::copysign(10.5, spike);
                    if (!nearer[spike > 0]) nearer[spike > 0] = draw(line, name + "-near");
                    line.spike = std::copysign(1e5, spike);
                    if (!held[spike > 0]) held[spike > 0] = draw(line, name + "-1e5");
                    line.spike = spike;
                    const Picture far = draw(line, name);
                    const Picture& near = *nearer[spike > 0];
                    const std::string why = name;
                    EXPECT_LE(differing(far, *held[spike > 0]), 0.001) << why;
                    // The spike's columns, around x = 49.5.
                    const Region apart{.from = 46, .to = 53, .outside = true};
                    EXPECT_LE(differing(far, near, apart), 0.002) << why;
                    // The strips along the top and bottom edges, which the wave does not reach: the spike's edge
                    // holds it, the other edge nothing.
                    const bool up = spike > 0;
                    const Region toward{.from = 46, .to = 53, .top = up ? 0.0 : 0.9, .bottom = up ? 0.1 : 1.0};
                    const Region away{.from = 46, .to = 53, .top = up ? 0.9 : 0.0, .bottom = up ? 1.0 : 0.1};
                    EXPECT_GT(count(far, toward, Ink::line), 0) << why << ": no spike toward its edge";
                    // A cubic curve's neighbouring pieces reach the other way, a fifth as far (its intensity).
                    if (mode.mode == Mode::cubicBezier) continue;
                    EXPECT_EQ(count(far, away, Ink::line), count(near, away, Ink::line)) << why << ": line on the far side";
                    EXPECT_EQ(count(far, away, Ink::fill), count(near, away, Ink::fill)) << why << ": fill on the far side";
                    // Where the spike's sides are apart (its neighbours a device pixel column or more away),
                    // the fill goes up between them.
                    if (fill && points == 100) EXPECT_GT(count(far, toward, Ink::fill), 0) << why << ": no fill up the spike";
                }
            }
        }
    }
}

// A line of a colour a segment is stroked a segment at a time: its spike goes toward its value too. A
// gradient spans the whole line, however far it reaches: the line is still drawn, its spike toward its
// value.
TEST(FarValues, ALineOfAColourASegmentOrAGradientGoesTowardItsValue) {
    for (int points : pointCounts) {
        for (double spike : {1e8, -1e300, greatest}) {
            Line line{.points = points, .gradient = true};
            line.spike = spike;
            const Picture far = draw(line, caseName("gradient", points, shortText(spike)));
            const bool up = spike > 0;
            EXPECT_GT(count(far, {}, Ink::line), 1000) << points << ", " << spike;
            EXPECT_GT(count(far, {.from = 46, .to = 53, .top = up ? 0.0 : 0.9, .bottom = up ? 0.1 : 1.0}, Ink::line), 0) << spike;
            EXPECT_EQ(count(far, {.from = 46, .to = 53, .top = up ? 0.9 : 0.0, .bottom = up ? 1.0 : 0.1}, Ink::line), 0) << spike;
        }
    }
    for (const auto& mode : {modes[0], modes[1]}) {
        for (double spike : {1e8, -1e300, greatest}) {
            Line line{.mode = mode.mode, .perSegment = true};
            line.spike = spike;
            const std::string name = caseName(mode.name, 100, "segments-spike-" + shortText(spike));
            const Picture far = draw(line, name);
            line.spike = std::copysign(1e5, spike);
            EXPECT_LE(differing(far, draw(line, name + "-1e5")), 0.001) << name;
        }
    }
}

// A dashed line is inked by the chart's own rasteriser, its far spike toward its value too. (Past the
// spike its dashes fall where its length puts them.)
TEST(FarValues, ADashedLineGoesTowardItsValue) {
    for (int points : pointCounts) {
        for (double spike : {1e8, -1e300, greatest}) {
            Line line{.points = points, .dashed = true};
            line.spike = spike;
            const std::string name = caseName("dashed", points, shortText(spike));
            const Picture far = draw(line, name);
            line.spike = std::copysign(1e5, spike);
            const Picture held = draw(line, name + "-1e5");
            const bool up = spike > 0;
            const Region toward{.from = 46, .to = 53, .top = up ? 0.0 : 0.9, .bottom = up ? 0.1 : 1.0};
            const Region away{.from = 46, .to = 53, .top = up ? 0.9 : 0.0, .bottom = up ? 1.0 : 0.1};
            EXPECT_LE(differing(far, held, {.to = 48}), 0.001) << name;
            EXPECT_EQ(count(far, away, Ink::line), 0) << name;
            if (points == 2000) {
                EXPECT_GT(count(far, toward, Ink::line), 0) << name;
                continue;
            }
            // Its sides, up from x = 49 and back down to x = 51, both there.
            for (const double side : {47.5, 50.0}) {
                Region edge = toward;
                edge.from = side;
                edge.to = side + 2.5;
                EXPECT_GT(count(far, edge, Ink::line), 0) << name << ", side at " << side;
            }
        }
    }
}

// The drawing library strokes nothing where half the width times the miter limit passes what it holds;
// a line is drawn at any limit as its corners are at a limit that holds them all.
TEST(FarValues, AnyMiterLimitDrawsTheLineAsAModerateOneDoes) {
    for (int points : pointCounts) {
        for (bool zigzag : {false, true}) {
            for (double limit : {1e6, 1e9, 1e300}) {
                Line line{.points = points, .width = 4, .zigzag = zigzag};
                line.miterLimit = limit;
                const std::string name = std::to_string(points) + (zigzag ? "-zigzag-miter-" : "-wave-miter-") + shortText(limit);
                const Picture huge = draw(line, name);
                line.miterLimit = 1000;
                const Picture moderate = draw(line, name + "-moderate");
                EXPECT_GT(count(huge, {}, Ink::line), 1000) << name;
                EXPECT_LE(differing(huge, moderate), 0.0005) << name;
            }
        }
    }
    // A far value and a limit that mitres its corner at the far end: drawn as where that corner is bevelled.
    Line line{.spike = 1e8, .width = 4, .miterLimit = 1e12};
    const Picture huge = draw(line, "spike-miter-1e12");
    line.miterLimit = 10;
    const Picture moderate = draw(line, "spike-miter-10");
    EXPECT_LE(differing(huge, moderate), 0.002);
}

// Only a finite value is drawn however far it lies: an infinite one is left out, as a value that is not a
// number is.
TEST(FarValues, AnInfiniteValueIsStillLeftOut) {
    for (const auto& mode : modes) {
        for (int points : pointCounts) {
            Line line{.points = points, .mode = mode.mode, .fill = true, .fillLine = 0.0};
            line.spike = std::numeric_limits<double>::quiet_NaN();
            const Picture gap = draw(line, caseName(mode.name, points, "gap"));
            for (double infinite : {HUGE_VAL, -HUGE_VAL}) {
                line.spike = infinite;
                EXPECT_EQ(differing(draw(line, caseName(mode.name, points, shortText(infinite))), gap), 0) << mode.name << ", " << points;
            }
        }
    }
}
