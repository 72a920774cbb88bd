// Crowded pixel columns on both sides of a stretch without points: the stroke bridges them. The
// mitred turns of crowded columns are found where segments meet, whichever columns they lie in.
// Points handed over in batches are reduced as they are one by one.
#include "charting/bar_line/PixelPolyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <span>
#include <vector>

using namespace charting;

namespace {

// 32 points a pixel column from `from` up to `to`, zigzagging about `level` by 2 pixels.
void addCrowded(PixelPolyline& line, int from, int to, double level) {
    for (int i = from * 32; i < to * 32; ++i) line.add({i / 32.0, level + (i % 2 ? 2.0 : -2.0)});
}

} // namespace

TEST(PixelPolyline, CrowdedColumnsAcrossAGapAreJoinedByAStrokedSegment) {
    for (const bool leftOut : {false, true}) {
        SCOPED_TRACE(leftOut ? "points not a number in the gap" : "no points in the gap");
        PixelPolyline line;
        line.begin(kit::AffineTransform{}, PixelPolyline::Reduction::denseColumnRanges, 0);
        addCrowded(line, 0, 10, 100);
        if (leftOut)
            for (int i = 10 * 32; i < 50 * 32; ++i) line.add({i / 32.0, std::nan("")});
        addCrowded(line, 50, 60, 300);
        const auto& points = line.finish();

        ASSERT_EQ(line.denseColumns().size(), 20u);
        // The only stroke is the bridge, from the last point before the gap to the first after it.
        ASSERT_EQ(line.subpathStarts().size(), 1u);
        ASSERT_EQ(points.size(), 2u);
        EXPECT_EQ(points[0], (kit::Point{(10 * 32 - 1) / 32.0, 102}));
        EXPECT_EQ(points[1], (kit::Point{50.0, 298}));
        // The column after the gap inks only its own heights: the bridge is the stroke's.
        const DenseColumn& after = line.denseColumns()[10];
        EXPECT_EQ(after.pixel, 50);
        EXPECT_GE(after.top[0], 298);
        EXPECT_LE(after.bottom[0], 302);
    }
}

TEST(PixelPolyline, SparseColumnsAreInkedWhereTheLineRunsTallInThem) {
    // Three points a pixel column: a zigzag 40 pixels tall is inked as ranges, every slice between
    // its points taking the heights its segments cross there; one nearly level (0.4 pixels) is stroked.
    for (const double height : {40.0, 0.4}) {
        SCOPED_TRACE(height);
        PixelPolyline line;
        line.begin(kit::AffineTransform{}, PixelPolyline::Reduction::denseColumnRanges, 0);
        for (int i = 0; i < 30; ++i) line.add({i / 3.0, 100 + (i % 2 ? height : 0.0)});
        const auto& points = line.finish();
        if (height < 1) {
            EXPECT_TRUE(line.denseColumns().empty());
            EXPECT_EQ(points.size(), 30u);
            continue;
        }
        // Columns 0 to 8; the line ends part-way through the tenth, whose last slices stay empty: stroked.
        ASSERT_EQ(line.denseColumns().size(), 9u);
        for (const DenseColumn& column : line.denseColumns()) {
            for (int k = 0; k < DenseColumn::kSlices; ++k) {
                EXPECT_GE(column.top[k], 100);
                EXPECT_LE(column.bottom[k], 140);
                // A third of a pixel's rise, 40 pixels, spreads over about 2.7 slices.
                EXPECT_GT(column.bottom[k] - column.top[k], 8) << column.pixel << " " << k;
            }
        }
    }
}

namespace {

// A zigzag of `columns` crowded pixel columns, 32 points a column, between 98 and 102: every segment
// steep, so that no turn between two of them is mitred beyond the line.
std::vector<kit::Point> steepZigzag(int columns) {
    std::vector<kit::Point> points;
    for (int i = 0; i < columns * 32; ++i) points.push_back({i / 32.0, i % 2 ? 102.0 : 98.0});
    return points;
}

} // namespace

TEST(PixelPolyline, MitredTurnsOfCrowdedColumnsAreFoundAtTheirEdgesAndNowhereElse) {
    struct Case {
        const char* name;
        std::vector<kit::Point> points;
        std::vector<kit::Point> turns;
    };
    std::vector<Case> cases;
    {
        // One level segment from the last point of column 1 to the first of column 2: both ends turn
        // square, and each turn belongs to its own column.
        auto points = steepZigzag(4);
        for (std::size_t i = 64; i < points.size(); ++i) points[i].y = 200 - points[i].y;
        cases.push_back({"a level segment across a column's edge", points, {{63 / 32.0, 102}, {2, 102}}});
    }
    {
        // A sparse column that rises too little to be inked strokes its square turn, which is not
        // inked with the crowded columns next to it.
        std::vector<kit::Point> points{{-0.9, 99}, {-0.05, 99}};
        for (const kit::Point p : steepZigzag(3)) points.push_back(p);
        cases.push_back({"a turn in a sparse column", points, {}});
    }
    {
        // The other way: the crowded column's last turn is found with the sparse column's first point.
        auto points = steepZigzag(3);
        points.push_back({3.5, 102});
        points.push_back({3.9, 103});
        cases.push_back({"a level segment into a sparse column", points, {{95 / 32.0, 102}}});
    }
    {
        // Level first and last segments: the line's own ends are no turns, the points next to them are.
        auto points = steepZigzag(3);
        points[0].y = 102;
        points[95].y = 98;
        cases.push_back({"level ends", points, {{1 / 32.0, 102}, {94 / 32.0, 98}}});
    }
    {
        // 256 points a column: level runs across the places where the search's flags pass into their
        // next word (the 64th point kept) and where a batch of kept points ends (the 254th point).
        std::vector<kit::Point> points;
        for (int i = 0; i < 3 * 256; ++i) points.push_back({i / 256.0, i % 2 ? 102.0 : 98.0});
        for (const int runStart : {61, 125, 253}) points[runStart + 1].y = 102;
        cases.push_back({"level runs where the search's words and batches meet",
                         points,
                         {{61 / 256.0, 102}, {63 / 256.0, 102}, {125 / 256.0, 102}, {127 / 256.0, 102},
                          {253 / 256.0, 102}, {255 / 256.0, 102}}});
    }
    // One polyline for all: a new line starts afresh from begin().
    PixelPolyline line;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line.begin(kit::AffineTransform{}, PixelPolyline::Reduction::denseColumnRanges, 0);
        for (const kit::Point p : c.points) line.add(p);
        line.finish();
        ASSERT_FALSE(line.denseColumns().empty());
        std::vector<kit::Point> found;
        for (const MiterTurn& turn : line.miterTurns()) found.push_back(turn.at());
        EXPECT_EQ(found, c.turns);
    }
}

TEST(PixelPolyline, AColumnWithAMitredTurnBeyondTheGridIsStroked) {
    // A level step in column 2 turns up to a spike: a mitred turn whose segment out rises 10^6 pixels
    // (on the grid) or 10^8 (beyond the whole numbers turns are kept in).
    for (const double spike : {1e6, 1e8}) {
        SCOPED_TRACE(spike);
        PixelPolyline line;
        line.begin(kit::AffineTransform{}, PixelPolyline::Reduction::denseColumnRanges, 0);
        for (int i = 0; i < 4 * 32; ++i) {
            const double y = i == 2 * 32 + 6 ? spike : i == 2 * 32 + 5 ? 98 : (i % 2 ? 102.0 : 98.0);
            line.add({i / 32.0, y});
        }
        line.finish();
        std::vector<std::int64_t> pixels;
        for (const DenseColumn& c : line.denseColumns()) pixels.push_back(c.pixel);
        bool turnInColumn2 = false;
        for (const MiterTurn& t : line.miterTurns()) turnInColumn2 |= t.at().x >= 2 && t.at().x < 3;
        if (spike < 1e7) {
            EXPECT_EQ(pixels, (std::vector<std::int64_t>{0, 1, 2, 3}));
            EXPECT_TRUE(turnInColumn2);
        } else {
            EXPECT_EQ(pixels, (std::vector<std::int64_t>{0, 1, 3}));
            EXPECT_FALSE(turnInColumn2);
        }
    }
}

namespace {

// Everything a reduction gives, for comparing two of them.
struct Reduced {
    std::vector<kit::Point> points;
    std::vector<std::size_t> starts;
    std::vector<std::int64_t> pixels;
    std::vector<float> ranges;
    std::vector<kit::Point> turns;
};

// The line's reduction with its points handed over `batch` at a time (0: one by one with add(Point)).
Reduced reduce(const std::vector<kit::Point>& points, std::size_t batch) {
    PixelPolyline line;
    // A y axis pointing down and an offset, as a chart's device transform has.
    line.begin(kit::AffineTransform{2, 0, 0, -1.5, 10, 700}, PixelPolyline::Reduction::denseColumnRanges, points.size());
    if (batch == 0)
        for (const kit::Point p : points) line.add(p);
    else
        for (std::size_t i = 0; i < points.size(); i += batch)
            line.add(std::span(points).subspan(i, std::min(batch, points.size() - i)));
    Reduced r{line.finish(), line.subpathStarts(), {}, {}, {}};
    for (const DenseColumn& c : line.denseColumns()) {
        r.pixels.push_back(c.pixel);
        for (const auto* values : {&c.top, &c.bottom, &c.topX, &c.bottomX})
            r.ranges.insert(r.ranges.end(), values->begin(), values->end());
    }
    for (const MiterTurn& t : line.miterTurns()) r.turns.insert(r.turns.end(), {t.at(), t.in(), t.out()});
    return r;
}

} // namespace

TEST(PixelPolyline, PointsHandedOverInBatchesAreReducedAsOneByOne) {
    // A walk crowded enough for ranges and turns, sparse stretches, runs of points that are not
    // numbers, and points far beyond any surface.
    std::mt19937 random(7);
    std::normal_distribution<double> step(0, 1);
    std::vector<kit::Point> points;
    double y = 0;
    for (int i = 0; i < 20000; ++i) {
        const double x = i < 15000 ? i / 40.0 : 375 + (i - 15000) / 3.0;
        y += step(random);
        points.push_back({x, (i / 500) % 7 == 3 && i % 500 < 40 ? std::nan("") : y});
        if (i % 4999 == 0) points.push_back({x, 1e300});
    }
    const Reduced oneByOne = reduce(points, 0);
    ASSERT_FALSE(oneByOne.pixels.empty());
    ASSERT_FALSE(oneByOne.turns.empty());
    for (const std::size_t batch : {1u, 3u, 64u, 257u, 20010u}) {
        SCOPED_TRACE("batches of " + std::to_string(batch));
        const Reduced batched = reduce(points, batch);
        EXPECT_EQ(batched.points, oneByOne.points);
        EXPECT_EQ(batched.starts, oneByOne.starts);
        EXPECT_EQ(batched.pixels, oneByOne.pixels);
        EXPECT_EQ(batched.ranges, oneByOne.ranges);
        EXPECT_EQ(batched.turns, oneByOne.turns);
    }
}
