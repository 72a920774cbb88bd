// A line kept as its pixel columns: crowded columns on both sides of a stretch without points are
// joined by the segment across it; a sparse line's columns hold the heights its segments cross. The
// mitred turns are found where segments meet, whichever columns they lie in. Points handed over in
// batches are reduced as they are one by one.
#include "charting/bar_line/PixelPolyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <span>
#include <vector>

using namespace charting;

namespace {

// What a line hands its sink.
struct Recorded final : ColumnSink {
    std::vector<PixelColumn> columns;
    std::vector<MiterTurn> turns;
    // For each column, where its turns end in `turns`.
    std::vector<std::size_t> turnsEnd;
    std::vector<PixelColumn::Stretch> stretches;
    std::vector<std::pair<kit::Point, kit::Point>> segments;
    void addColumn(const PixelColumn& column, std::span<const PixelColumn::Stretch> stretch,
                   std::span<const MiterTurn> turn) override {
        columns.push_back(column);
        turns.insert(turns.end(), turn.begin(), turn.end());
        turnsEnd.push_back(turns.size());
        stretches.insert(stretches.end(), stretch.begin(), stretch.end());
    }
    void addSegment(kit::Point from, kit::Point to) override { segments.emplace_back(from, to); }
    void breakLine() override { ++breaks; }
    int breaks = 0;
    std::size_t stretchesUpTo() const override { return 4; }
};

// 32 points a pixel column from `from` up to `to`, zigzagging about `level` by 2 pixels.
void addCrowded(PixelPolyline& line, int from, int to, double level) {
    for (int i = from * 32; i < to * 32; ++i) line.add({i / 32.0, level + (i % 2 ? 2.0 : -2.0)});
}

} // namespace

TEST(PixelPolyline, ColumnsAcrossAStretchWithoutPointsAreJoinedAndAValueLeftOutBreaksTheLine) {
    for (const bool leftOut : {false, true}) {
        SCOPED_TRACE(leftOut ? "points not a number in the gap" : "no points in the gap");
        Recorded sink;
        PixelPolyline line;
        line.begin(kit::AffineTransform{}, PixelPolyline::Reduction::columns, 0, 10, &sink);
        addCrowded(line, 0, 10, 100);
        if (leftOut)
            for (int i = 10 * 32; i < 50 * 32; ++i) line.add({i / 32.0, std::nan("")});
        addCrowded(line, 50, 60, 300);
        EXPECT_TRUE(line.finish().empty());

        ASSERT_EQ(sink.columns.size(), 20u);
        if (leftOut) {
            // Nothing crosses a gap of values: the line breaks there (and at its end).
            EXPECT_TRUE(sink.segments.empty());
            EXPECT_GE(sink.breaks, 2);
        } else {
            // The segment across the gap, from the last point before it to the first after it.
            ASSERT_EQ(sink.segments.size(), 1u);
            EXPECT_EQ(sink.segments[0].first, (kit::Point{(10 * 32 - 1) / 32.0, 102}));
            EXPECT_EQ(sink.segments[0].second, (kit::Point{50.0, 298}));
        }
        // The column after the gap holds only its own heights: the segment is inked on its own.
        const PixelColumn& after = sink.columns[10];
        EXPECT_EQ(after.pixel, 50);
        EXPECT_GE(after.top[0], 298);
        EXPECT_LE(after.bottom[0], 302);
    }
}

TEST(PixelPolyline, ASparseLinesColumnsHoldTheHeightsItsSegmentsCross) {
    // Three points a pixel column, a zigzag 40 pixels tall or nearly level (0.4 pixels): every slice
    // between its points takes the heights its segments cross there.
    for (const double height : {40.0, 0.4}) {
        SCOPED_TRACE(height);
        Recorded sink;
        PixelPolyline line;
        line.begin(kit::AffineTransform{}, PixelPolyline::Reduction::columns, 0, 10, &sink);
        for (int i = 0; i < 30; ++i) line.add({i / 3.0, 100 + (i % 2 ? height : 0.0)});
        EXPECT_TRUE(line.finish().empty());
        EXPECT_TRUE(sink.segments.empty());
        // Columns 0 to 9; the line ends part-way through the tenth, whose last slices stay empty.
        ASSERT_EQ(sink.columns.size(), 10u);
        for (const PixelColumn& column : std::span(sink.columns).first(9)) {
            for (int k = 0; k < PixelColumn::kSlices; ++k) {
                EXPECT_GE(column.top[k], 100);
                EXPECT_LE(column.bottom[k], static_cast<float>(100 + height));
                // A third of a pixel's rise spreads over about 2.7 slices.
                EXPECT_GT(column.bottom[k] - column.top[k], height / 5) << column.pixel << " " << k;
            }
        }
        EXPECT_EQ(sink.columns.back().pixel, 9);
        EXPECT_FALSE(std::isfinite(sink.columns.back().top[PixelColumn::kSlices - 1]));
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
        // A sparse column's square turn into the crowded ones, on the rasteriser's grid.
        std::vector<kit::Point> points{{-0.9, 99}, {-0.05, 99}};
        for (const kit::Point p : steepZigzag(3)) points.push_back(p);
        cases.push_back({"a turn in a sparse column", points, {{-13 / 256.0, 99}}});
    }
    {
        // The other way: the crowded column's last turn is found with the sparse column's first point,
        // and the sparse column's own turn with its next.
        auto points = steepZigzag(3);
        points.push_back({3.5, 102});
        points.push_back({3.9, 103});
        cases.push_back({"a level segment into a sparse column", points, {{95 / 32.0, 102}, {3.5, 102}}});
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
        Recorded sink;
        line.begin(kit::AffineTransform{}, PixelPolyline::Reduction::columns, 0, 10, &sink);
        for (const kit::Point p : c.points) line.add(p);
        line.finish();
        ASSERT_FALSE(sink.columns.empty());
        std::vector<kit::Point> found;
        for (const MiterTurn& turn : sink.turns) found.push_back(turn.at());
        EXPECT_EQ(found, c.turns);
    }
}

TEST(PixelPolyline, AMitredTurnIntoASegmentFromFarAwayKeepsItsDirection) {
    // A level step in column 2 turns up to a spike: a mitred turn whose segment out rises 10^6 pixels
    // (on the grid) or 10^8 (beyond the whole numbers turns are kept in).
    for (const double spike : {1e6, 1e8}) {
        SCOPED_TRACE(spike);
        Recorded sink;
        PixelPolyline line;
        line.begin(kit::AffineTransform{}, PixelPolyline::Reduction::columns, 0, 10, &sink);
        for (int i = 0; i < 4 * 32; ++i) {
            const double y = i == 2 * 32 + 6 ? spike : i == 2 * 32 + 5 ? 98 : (i % 2 ? 102.0 : 98.0);
            line.add({i / 32.0, y});
        }
        line.finish();
        std::vector<std::int64_t> pixels;
        for (const PixelColumn& c : sink.columns) pixels.push_back(c.pixel);
        EXPECT_EQ(pixels, (std::vector<std::int64_t>{0, 1, 2, 3}));
        const auto turn = std::ranges::find_if(sink.turns, [](const MiterTurn& t) { return t.at() == kit::Point{69 / 32.0, 98}; });
        ASSERT_NE(turn, sink.turns.end());
        EXPECT_NEAR(turn->out().y, 1, 1e-9);
        EXPECT_NEAR(turn->in().x, 1, 1e-9);
    }
}

namespace {

// Everything a reduction gives, for comparing two of them: the ends of its segments, its columns and
// its turns.
struct Reduced {
    std::vector<kit::Point> points;
    std::vector<std::int64_t> pixels;
    std::vector<float> ranges;
    std::vector<kit::Point> turns;
    std::vector<std::size_t> turnsEnd;
};

// The line's reduction with its points handed over `batch` at a time (0: one by one with add(Point)).
Reduced reduce(const std::vector<kit::Point>& points, std::size_t batch) {
    Recorded sink;
    PixelPolyline line;
    // A y axis pointing down and an offset, as a chart's device transform has.
    line.begin(kit::AffineTransform{2, 0, 0, -1.5, 10, 700}, PixelPolyline::Reduction::columns, points.size(), 10, &sink);
    if (batch == 0)
        for (const kit::Point p : points) line.add(p);
    else
        for (std::size_t i = 0; i < points.size(); i += batch)
            line.add(std::span(points).subspan(i, std::min(batch, points.size() - i)));
    line.finish();
    Reduced r;
    for (const auto& [from, to] : sink.segments) r.points.insert(r.points.end(), {from, to});
    for (const PixelColumn& c : sink.columns) {
        r.pixels.push_back(c.pixel);
        for (const auto* values : {&c.top, &c.bottom, &c.topX, &c.bottomX})
            r.ranges.insert(r.ranges.end(), values->begin(), values->end());
    }
    for (const MiterTurn& t : sink.turns) r.turns.insert(r.turns.end(), {t.at(), t.in(), t.out()});
    for (const std::size_t end : sink.turnsEnd) r.turnsEnd.push_back(end);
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
        EXPECT_EQ(batched.turnsEnd, oneByOne.turnsEnd);
        EXPECT_EQ(batched.pixels, oneByOne.pixels);
        EXPECT_EQ(batched.ranges, oneByOne.ranges);
        EXPECT_EQ(batched.turns, oneByOne.turns);
    }
}
