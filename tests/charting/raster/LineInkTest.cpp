// A line's ink against the stroke of the same path, for every kind of line: crowded and sparse, with
// every join and cap, dashed, curved, traced over itself; and the work of an ink bounded by what it draws,
// whatever lies beyond the surface.
#include "StrokeComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>

using namespace charting::raster;
using namespace charting::raster::testing;

namespace {

constexpr int kWidth = 240, kHeight = 180;

// A random walk of n points across the surface (x from 10 to 230), steps of `noise` a point.
std::vector<kit::Point> walk(int n, double noise, unsigned seed = 5) {
    std::mt19937 random(seed);
    std::normal_distribution<double> step(0, noise);
    std::vector<kit::Point> points;
    double y = 90;
    for (int i = 0; i < n; ++i) {
        y = std::clamp(y + step(random), 15.0, 165.0);
        points.push_back({10 + 220.0 * i / (n - 1), y});
    }
    return points;
}

std::vector<kit::Point> leftwards(std::vector<kit::Point> points) {
    std::reverse(points.begin(), points.end());
    return points;
}

// Segments turning back and forth by angles either side of where a miter of limit 10 becomes a bevel
// (an interior angle of 11.48 degrees): a miter spike is drawn or not by a hair.
std::vector<kit::Point> nearTheMiterLimit() {
    std::vector<kit::Point> points;
    for (int i = 0; i < 24; ++i) {
        const double interior = (11.48 + (i % 3 - 1) * 0.02) * std::numbers::pi / 180;
        const double x = 20 + 8.5 * i, rise = 4.0 / std::tan(interior / 2);
        points.push_back({x, i % 2 ? 90 - rise / 2 : 90 + rise / 2});
    }
    return points;
}

// A closed curve traced `times` times over itself with n points.
std::vector<kit::Point> traced(int n, int times) {
    std::vector<kit::Point> points;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * times * i / n;
        points.push_back({120 + 100 * std::sin(3 * t + 0.3), 90 + 70 * std::sin(4 * t)});
    }
    return points;
}

// The points moved down by `by` pixels in all, a little more at each: a line traced over itself drifts
// across its own ink.
std::vector<kit::Point> drifting(std::vector<kit::Point> points, double by) {
    for (std::size_t i = 0; i < points.size(); ++i) points[i].y += by * double(i) / double(points.size());
    return points;
}

// Points up and down one column at random, each curve through them overshooting them.
std::vector<kit::Point> upAndDown(int n) {
    std::mt19937 random(9);
    std::uniform_real_distribution<double> y(40, 140);
    std::vector<kit::Point> points;
    for (int i = 0; i < n; ++i) points.push_back({120.25, y(random)});
    return points;
}

// A circle traced `times` times with n points, its radius jittered by 2 % at each: every pass crosses
// the band the others lie in. Drawn at `scale`, it fills the surface alike.
std::vector<kit::Point> jitteredCircle(int n, int times, double scale = 1) {
    std::mt19937 random(13);
    std::uniform_real_distribution<double> jitter(-0.02, 0.02);
    std::vector<kit::Point> points;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * times * i / n, r = 80 * (1 + jitter(random));
        points.push_back({(120 + r * std::cos(t)) / scale, (90 + r * std::sin(t)) / scale});
    }
    return points;
}

// Noise whose x steps back at every point: every other point 6 pixels to the right of a slowly rising base.
std::vector<kit::Point> steppingBack(int n, double scale = 1) {
    std::mt19937 random(17);
    std::uniform_real_distribution<double> y(20, 160);
    std::vector<kit::Point> points;
    for (int i = 0; i < n; ++i) points.push_back({(10 + 210.0 * i / n + (i % 2) * 6) / scale, y(random) / scale});
    return points;
}

// A line sweeping across the surface (x from 10 to 230) and back, each sweep 5 pixels below the last, at
// `scale`: every column is crossed once a sweep at heights apart.
std::vector<kit::Point> sweeping(int sweeps, double scale = 1) {
    std::vector<kit::Point> points;
    for (int k = 0; k < sweeps; ++k)
        for (int i = 0; i < 40; ++i) {
            const double x = 10 + 220.0 * (k % 2 ? 39 - i : i) / 39;
            points.push_back({x / scale, (12 + 5.0 * k + std::sin(x / 9)) / scale});
        }
    return points;
}

// Values spread over the whole height: uniform noise of n points across the surface (x from 10 to 230).
std::vector<kit::Point> acrossTheHeight(int n) {
    std::mt19937 random(19);
    std::uniform_real_distribution<double> y(5, 175);
    std::vector<kit::Point> points;
    for (int i = 0; i < n; ++i) points.push_back({10 + 220.0 * i / (n - 1), y(random)});
    return points;
}

// A signal swinging from rail to rail every few points (a sine of 7.3 points a period), at `scale`; or,
// `clipped`, two points on the top rail, two on the bottom one, and so on.
std::vector<kit::Point> swinging(int n, bool clipped, double scale = 1) {
    std::vector<kit::Point> points;
    for (int i = 0; i < n; ++i) {
        const double wave = clipped ? (i / 2 % 2 ? -1.0 : 1.0) : std::sin(2 * std::numbers::pi * i / 7.3);
        points.push_back({(10 + 220.0 * i / (n - 1)) / scale, (90 + 85 * wave) / scale});
    }
    return points;
}

// Cubic curves through a gentle walk, as the chart lays a curve: each control point a fifth of the way
// along the line through the points beside it.
Elements curvesThrough(const std::vector<kit::Point>& points) {
    Elements path{{Element::Kind::move, {points[0]}}};
    for (std::size_t j = 1; j < points.size(); ++j) {
        const kit::Point before = points[j >= 2 ? j - 2 : 0], from = points[j - 1], to = points[j];
        const kit::Point after = points[std::min(j + 1, points.size() - 1)];
        path.push_back({Element::Kind::curve,
                        {{from.x + (to.x - before.x) * 0.2, from.y + (to.y - before.y) * 0.2},
                         {to.x - (after.x - from.x) * 0.2, to.y - (after.y - from.y) * 0.2},
                         to}});
    }
    return path;
}

// Points every `step` pixels along a zigzag: with dashes of that length, every dash ends on a corner.
std::vector<kit::Point> evenZigzag(double step) {
    std::vector<kit::Point> points;
    for (int i = 0; i < 30; ++i) points.push_back({20 + i * step * 0.6, 90 + (i % 2 ? step * 0.8 : 0)});
    return points;
}

// Stretches of a walk broken by values left out, some of a single point.
Elements brokenWalk() {
    const auto points = walk(200, 3);
    Elements path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool starts = i % 17 == 0 || i % 17 == 3;
        const bool alone = i % 17 == 3;
        path.push_back({starts ? Element::Kind::move : Element::Kind::line, {points[i]}});
        // A point alone is stroked as a segment of no length, as the chart strokes one.
        if (alone) path.push_back({Element::Kind::line, {points[i]}}), path.push_back({Element::Kind::move, {points[++i]}});
    }
    return path;
}

} // namespace

TEST(LineInk, InksEveryKindOfLineAsItsStrokeDoes) {
    using enum kit::LineCap;
    using J = kit::LineJoin;
    struct Row {
        std::string name;
        Elements path;
        Stroke stroke;
    };
    const Row rows[] = {
        {"crowded walk", polyline(walk(4000, 1)), {1, 1}},
        {"crowded walk, 3 wide at scale 2, square", polyline(walk(4000, 1)), {3, 2, square}},
        {"walk of a hundred points a pixel, 3 wide", polyline(walk(22000, 1)), {3, 1}},
        {"noise of a hundred points a pixel, 6 wide, bevels", polyline(walk(22000, 40)), {6, 1, butt, J::bevel}},
        {"walk of a hundred points a pixel going left, half wide", polyline(leftwards(walk(22000, 0.5))), {0.5, 1}},
        {"walk, 8 wide, round joins", polyline(walk(300, 4)), {8, 1, round, J::round}},
        {"walk, 6 wide, bevels", polyline(walk(300, 4)), {6, 1, butt, J::bevel}},
        {"turns near the miter limit", polyline(nearTheMiterLimit()), {4, 1}},
        {"turns near the miter limit at scale 3", polyline(nearTheMiterLimit()), {4, 3}},
        {"curve traced ten times, 6 wide", polyline(traced(4000, 10)), {6, 1}},
        {"curve traced ten times, 0.5 wide at scale 2", polyline(traced(4000, 10)), {0.5, 2}},
        {"dashed walk, 5 wide, square", polyline(walk(3000, 1)), {5, 1, square, J::miter, {8, 5}}},
        {"dashed walk, round, phase", polyline(walk(1000, 2)), {3, 2, round, J::round, {6, 3}, 2}},
        {"dashes ending on corners", polyline(evenZigzag(10)), {4, 1, square, J::miter, {10, 10}}},
        {"odd dash pattern", polyline(walk(500, 2)), {2, 1, butt, J::miter, {7, 2, 3}, 5}},
        {"curves", curvesThrough(walk(300, 1)), {4, 1, butt, J::round}},
        {"curves traced ten times, drifting, 3 wide", curvesThrough(drifting(traced(4000, 10), 1.5)), {3, 1}},
        {"curves traced ten times, drifting, 1 wide at scale 2, round", curvesThrough(drifting(traced(4000, 10), 0.5)), {1, 2, round, J::round}},
        {"curves up and down one column, 4 wide", curvesThrough(upAndDown(2000)), {4, 1}},
        {"circle traced 300 times, jittered", polyline(jitteredCircle(20000, 300)), {1, 1}},
        {"circle traced 300 times, jittered, at scale 3", polyline(jitteredCircle(20000, 300, 3)), {0.5, 3}},
        {"x stepping back at every point", polyline(steppingBack(20000)), {1, 1}},
        {"x stepping back at every point, 3 wide at scale 2", polyline(steppingBack(6000, 2)), {3, 2}},
        {"sweeping back and forth, 3 wide", polyline(sweeping(33)), {3, 1}},
        {"sweeping back and forth, 1 wide at scale 3", polyline(sweeping(33, 3)), {1, 3}},
        {"sweeping back and forth, 2 wide at scale 2", polyline(sweeping(33, 2)), {2, 2}},
        {"dashed curves", curvesThrough(walk(1000, 1.5)), {3, 2, butt, J::miter, {5, 3}}},
        {"uniform noise across the height, dashed", polyline(acrossTheHeight(300)), {1, 1, butt, J::miter, {6, 4}}},
        {"uniform noise across the height, ten points a pixel, dashed, 3 wide", polyline(acrossTheHeight(2200)), {3, 1, butt, J::miter, {4, 2}}},
        {"swinging rail to rail, dashed, 2 wide", polyline(swinging(300, false)), {2, 1, butt, J::miter, {4, 2}}},
        {"clipped on both rails, dashed, 3 wide at scale 2", polyline(swinging(300, true, 2)), {3, 2, butt, J::miter, {6, 4}}},
        {"broken walk with points alone, round", brokenWalk(), {4, 1, round}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Difference d = compare(inked(row.path, row.stroke, kWidth, kHeight), stroked(row.path, row.stroke, kWidth, kHeight));
        EXPECT_EQ(d.blackWhereWhite, 0);
        EXPECT_EQ(d.whiteWhereBlack, 0);
        EXPECT_LE(d.off, 0.0005);
    }
}

TEST(LineInk, ACurveTurningTighterThanItsWidthIsInkedWhole) {
    // Horizontal Bézier curves through noise, each steep and short: the stroke of the curves themselves
    // leaves slits where a curve turns tighter than half the width (its offset curves cross over), and the
    // stroke of the same curves finely flattened, each flattened point joined round, leaves none. The ink is
    // that whole stroke. (Round caps: at its ends a curve is flattened to the stroke's tolerance alike.)
    std::mt19937 random(11);
    std::uniform_real_distribution<double> level(20, 160);
    std::vector<kit::Point> points;
    for (int i = 0; i < 400; ++i) points.push_back({10 + 220.0 * i / 399, level(random)});
    Elements curves{{Element::Kind::move, {points[0]}}};
    std::vector<kit::Point> flattened{points[0]};
    for (std::size_t j = 1; j < points.size(); ++j) {
        const double middle = (points[j - 1].x + points[j].x) / 2;
        const kit::Point a = points[j - 1], b{middle, a.y}, c{middle, points[j].y}, d = points[j];
        curves.push_back({Element::Kind::curve, {b, c, d}});
        for (int k = 1; k <= 256; ++k) {
            const double t = k / 256.0, u = 1 - t;
            flattened.push_back({u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
                                 u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y});
        }
    }
    const Difference d = compare(inked(curves, {3, 2, kit::LineCap::round}, 2 * kWidth, 2 * kHeight),
                                 stroked(polyline(flattened), {3, 2, kit::LineCap::round, kit::LineJoin::round}, 2 * kWidth, 2 * kHeight));
    EXPECT_EQ(d.blackWhereWhite, 0);
    EXPECT_EQ(d.whiteWhereBlack, 0);
    EXPECT_LE(d.off, 0.0005);
}

TEST(LineInk, AFinePatternInksAsItsStrokeDoes) {
    // The stroke lays a pattern finer than its tolerance as a coarser one of the same share: a pixel a
    // line passes over once gets that share, one it passes over many times, at other places in the
    // pattern each time, nearly all; a corner is joined as often as a dash runs through it. A pattern
    // whose gaps add up to less than 1/512 of a unit it strokes solid, and round caps run into each other
    // (round joins lie within them): those are exact. Square caps run into each other too, but their
    // dashes, shorter than the caps, never run through a corner; round ones' dashes run through half.
    using enum kit::LineCap;
    using J = kit::LineJoin;
    struct Row {
        std::string name;
        Elements path;
        Stroke stroke;
        bool exact;
    };
    const Row rows[] = {
        {"walk, 3 wide, gaps of a millionth", polyline(walk(500, 2)), {3, 1, butt, J::miter, {1e-6, 1e-6}}, true},
        {"walk, 3 wide, gaps of a thousandth", polyline(walk(500, 2)), {3, 1, butt, J::miter, {1, 1e-3}}, true},
        {"walk, 3 wide, round", polyline(walk(500, 2)), {3, 1, round, J::round, {0.02, 0.02}}, true},
        {"walk, 3 wide, round, miters at half the corners", polyline(walk(500, 2)), {3, 1, round, J::miter, {0.02, 0.02}}, false},
        {"walk, 3 wide, square, its corners not joined", polyline(walk(500, 2)), {3, 1, square, J::miter, {0.02, 0.02}}, false},
        {"walk, 3 wide", polyline(walk(500, 2)), {3, 1, butt, J::miter, {0.02, 0.02}}, false},
        {"walk, 1 wide, at scale 2, a third on", polyline(walk(1000, 1)), {1, 2, butt, J::miter, {0.01, 0.02}}, false},
        {"noise, 1 wide, gaps of a millionth", polyline(walk(3000, 40)), {1, 1, butt, J::miter, {1e-6, 1e-6}}, true},
        {"noise, 1 wide", polyline(walk(3000, 40)), {1, 1, butt, J::miter, {0.04, 0.04}}, false},
        {"noise, 2 wide, bevels, odd pattern", polyline(walk(3000, 40)), {2, 1, butt, J::bevel, {0.01, 0.02, 0.005}}, false},
        {"curve traced ten times", polyline(traced(4000, 10)), {1, 1, butt, J::miter, {0.04, 0.04}}, false},
        {"curves traced ten times, drifting, at scale 2", curvesThrough(drifting(traced(4000, 10), 1.5)),
         {0.5, 2, butt, J::round, {0.02, 0.02}}, false},
    };
    // One ink draws them all in turn, as a chart's does, each as if afresh.
    LineInk reused;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Coverage ink = inked(row.path, row.stroke, kWidth, kHeight), stroke = stroked(row.path, row.stroke, kWidth, kHeight);
        EXPECT_EQ(inked(row.path, row.stroke, kWidth, kHeight, nullptr, &reused).values, ink.values);
        double inkSum = 0, strokeSum = 0;
        for (std::size_t i = 0; i < ink.values.size(); ++i) {
            inkSum += ink.values[i];
            strokeSum += stroke.values[i];
        }
        EXPECT_NEAR(inkSum / strokeSum, 1.0, 0.1);
        if (!row.exact) continue;
        const Difference d = compare(ink, stroke);
        EXPECT_EQ(d.blackWhereWhite, 0);
        EXPECT_EQ(d.whiteWhereBlack, 0);
        EXPECT_LE(d.off, 0.0005);
    }
}

TEST(LineInk, AMiterFromACornerBeyondTheSurfaceIsInkedWhereItReachesIn) {
    // A corner 500 px above the surface between two segments rising 2,500 px further: its miter, 41.7 half
    // widths long, points down through the whole surface, as long as the limit lets it be a miter and,
    // dashed, a dash runs through the corner (at 2,500.7 along the line).
    const Elements spike = polyline({{60, -3000}, {120, -500}, {180, -3000}});
    struct Row {
        std::vector<double> dash;
        bool inksTheSpike;
    };
    const Row rows[] = {{{}, true}, {{10000, 10}, true}, {{6, 4}, true}, {{2000, 1000}, false}, {{2500.7, 100}, false}};
    for (const Row& row : rows) {
        for (const double limit : {1.0, 4.0, 10.0, 41.0, 42.0, 1e3, 1e9}) {
            SCOPED_TRACE("dashes of " + std::to_string(row.dash.empty() ? 0.0 : row.dash[0]) + ", limit " + std::to_string(limit));
            const Stroke stroke{40, 1, kit::LineCap::butt, kit::LineJoin::miter, row.dash, 0, limit};
            // The drawing library strokes nothing at some limits past a million (its fixed point wraps):
            // any limit past the corner's miter draws the same.
            Stroke reference = stroke;
            reference.miterLimit = std::min(limit, 1e3);
            const Coverage ink = inked(spike, stroke, kWidth, kHeight);
            const Difference d = compare(ink, stroked(spike, reference, kWidth, kHeight));
            EXPECT_EQ(d.blackWhereWhite, 0);
            EXPECT_EQ(d.whiteWhereBlack, 0);
            EXPECT_LE(d.off, 0.0005);
            EXPECT_EQ(ink.at(120, 90) > 200, row.inksTheSpike && limit > 41.7);
        }
    }
}

TEST(LineInk, ItsWorkIsBoundedByWhatItDraws) {
    // A crowded line dashed 6 on 4 off with one value far beyond the surface costs about what the same
    // line does without it; so does a line of dashes far finer than a pixel, and a curve with a control
    // point far out. A line that lies wholly beyond the surface costs nothing.
    const double inf = std::numeric_limits<double>::infinity();
    const auto cost = [](const Elements& path, const Stroke& stroke) {
        std::uint64_t spent = 0;
        inked(path, stroke, kWidth, kHeight, &spent);
        return spent;
    };
    const Stroke dashed{1, 1, kit::LineCap::butt, kit::LineJoin::miter, {6, 4}};
    const auto points = walk(2000, 1);
    const std::uint64_t plain = cost(polyline(points), dashed);
    for (const double far : {1e8, 1e12, 1e200, -1e300}) {
        SCOPED_TRACE(far);
        auto withFar = points;
        withFar[1000].y = far;
        EXPECT_LE(cost(polyline(withFar), dashed), 3 * plain + 20000);
    }
    const std::uint64_t solid = cost(polyline(points), {1, 1});
    for (const double length : {1e-6, 1e-4, 1e-2}) {
        SCOPED_TRACE(length);
        EXPECT_LE(cost(polyline(points), {1, 1, kit::LineCap::butt, kit::LineJoin::miter, {length, length}}), 3 * solid + 20000);
    }
    Elements curves = curvesThrough(walk(2000, 1));
    const std::uint64_t smooth = cost(curves, {2, 1});
    for (const double far : {1e160, 1e200, -1e300}) {
        SCOPED_TRACE(far);
        Elements withFar = curves;
        withFar[1000].p[0].y = far;
        withFar[1500].p[1] = {far, -far};
        EXPECT_LE(cost(withFar, {2, 1}), 3 * smooth + 20000);
        EXPECT_LE(cost(withFar, {2, 1, kit::LineCap::round, kit::LineJoin::round, {3, 2}}), 3 * smooth + 40000);
    }
    // However large the miter limit: a thick dashed line with a far value, or zoomed deep into (its
    // segments tens of thousands of pixels long), walks only what can show.
    const Stroke mitred{20, 1, kit::LineCap::butt, kit::LineJoin::miter, {6, 4}, 0, 1e9};
    const std::uint64_t plainMitred = cost(polyline(points), mitred);
    auto withFar = points;
    withFar[1000].y = 1e8;
    EXPECT_LE(cost(polyline(withFar), mitred), 3 * plainMitred + 20000);
    auto zoomed = points;
    for (kit::Point& p : zoomed) p = {120 + (p.x - 120) * 1e5, 90 + (p.y - 90) * 1e5};
    EXPECT_LE(cost(polyline(zoomed), mitred), 3 * plainMitred + 20000);
    const Elements away = polyline({{-1e6, -1e6}, {-2e6, 5}, {1e9, -1e9}, {inf, 3}, {5e5, 5e5}});
    EXPECT_EQ(cost(away, dashed), 0u);
    EXPECT_EQ(cost(away, {1e-6, 1, kit::LineCap::round, kit::LineJoin::round, {1e-7, 1e-7}}), 0u);
}
