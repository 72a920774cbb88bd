// The coverage of a union of convex pieces, against the same union found by brute force: at the middle
// of every slice, every piece's heights there, sorted and joined, and each pixel row's share of them.
#include "charting/raster/SliceCoverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace charting::raster;

namespace {

constexpr int kWidth = 60, kHeight = 50;

// With `subRows`, a slice holds the sub-rows (that many a row) whose middles its ranges hold, as a slice
// crossed at many heights keeps them. With `ends`, the ends of ranges each pixel row holds, over its slices.
std::vector<int> bruteForce(const std::vector<ConvexPiece>& pieces, int subRows = 0, std::vector<int>* ends = nullptr) {
    if (ends) ends->assign(static_cast<std::size_t>(kWidth * kHeight), 0);
    std::vector<double> rows(static_cast<std::size_t>(kWidth * kHeight), 0.0);
    for (int s = 0; s < kWidth * SliceCoverage::kSlices; ++s) {
        const double x = (s + 0.5) / SliceCoverage::kSlices;
        std::vector<std::pair<double, double>> ranges;
        for (const ConvexPiece& p : pieces) {
            if (x < p.left || x > p.right) continue;
            const auto [top, bottom] = p.at(x);
            if (top < bottom) ranges.emplace_back(std::max(top, 0.0), std::min(bottom, double(kHeight)));
        }
        std::sort(ranges.begin(), ranges.end());
        std::vector<std::pair<double, double>> joined;
        for (const auto& r : ranges) {
            if (!joined.empty() && r.first <= joined.back().second) joined.back().second = std::max(joined.back().second, r.second);
            else joined.push_back(r);
        }
        for (const auto& [top, bottom] : joined) {
            const int column = s / SliceCoverage::kSlices;
            if (ends)
                for (const double end : {top, bottom})
                    if (end > 0 && end < kHeight) ++(*ends)[static_cast<std::size_t>(int(end) * kWidth + column)];
            if (subRows > 0) {
                for (auto i = static_cast<int>(std::ceil(top * subRows - 0.5)); (i + 0.5) / subRows < bottom; ++i)
                    rows[static_cast<std::size_t>(i / subRows * kWidth + column)] += 1.0 / subRows / SliceCoverage::kSlices;
                continue;
            }
            for (int y = 0; y < kHeight; ++y)
                rows[static_cast<std::size_t>(y * kWidth + s / SliceCoverage::kSlices)] +=
                    std::max(0.0, std::min(bottom, y + 1.0) - std::max(top, double(y))) / SliceCoverage::kSlices;
        }
    }
    std::vector<int> bytes;
    for (const double r : rows) bytes.push_back(static_cast<int>(std::lround(std::min(1.0, r) * 255)));
    return bytes;
}

struct Spent {
    std::uint64_t rangesAdded = 0, listWork = 0;
    std::size_t listRoom = 0, maskRoom = 0, masks = 0;
};

// With `reused`, drawn by that coverage after whatever it drew before.
std::vector<int> covered(const std::vector<ConvexPiece>& pieces, Spent* spent = nullptr,
                         const std::vector<kit::Point>& swept = {}, double sweptHalfWidth = 0, SliceCoverage* reused = nullptr) {
    SliceCoverage fresh;
    SliceCoverage& coverage = reused ? *reused : fresh;
    coverage.begin({0, 0, kWidth, kHeight});
    for (const ConvexPiece& p : pieces) coverage.add(p);
    coverage.addSwept(swept, sweptHalfWidth);
    const kit::AlphaMask& mask = coverage.finish();
    if (spent) *spent = {coverage.rangesAdded(), coverage.listWork(), coverage.listRoom(), coverage.maskRoom(), coverage.masks()};
    std::vector<int> bytes(static_cast<std::size_t>(kWidth * kHeight), 0);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            bytes[static_cast<std::size_t>((mask.y + y) * kWidth + mask.x + x)] = mask.bytes[static_cast<std::size_t>(y * mask.stride + x)];
    return bytes;
}

ConvexPiece band(kit::Point a, kit::Point b, double halfWidth) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const kit::Point n{-(b.y - a.y) / length * halfWidth, (b.x - a.x) / length * halfWidth};
    const std::array<kit::Point, 4> corners{kit::Point{a.x + n.x, a.y + n.y}, kit::Point{b.x + n.x, b.y + n.y}, kit::Point{b.x - n.x, b.y - n.y},
                                            kit::Point{a.x - n.x, a.y - n.y}};
    return ConvexPiece::polygon(corners);
}

// A segment swept by a level segment halfWidth to either side of it.
ConvexPiece sweptSegment(kit::Point a, kit::Point b, double halfWidth) {
    const std::array<kit::Point, 4> corners{kit::Point{a.x - halfWidth, a.y}, kit::Point{b.x - halfWidth, b.y}, kit::Point{b.x + halfWidth, b.y},
                                            kit::Point{a.x + halfWidth, a.y}};
    ConvexPiece piece = ConvexPiece::polygon(corners);
    // Level, it has no area: then it is the level segment itself.
    if (piece.isEmpty() && a.y == b.y) piece = ConvexPiece::polygon(std::array{corners[0], corners[2], kit::Point{corners[2].x, a.y + 1e-9}});
    return piece;
}

// The dashes of the polyline through `points`, `on` long and `off` apart, `halfWidth` to either side.
std::vector<ConvexPiece> dashed(const std::vector<kit::Point>& points, double on, double off, double halfWidth) {
    std::vector<ConvexPiece> dashes;
    double along = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const kit::Point at = points[i - 1], next = points[i];
        const double length = std::hypot(next.x - at.x, next.y - at.y);
        for (double from = 0; from < length;) {
            // Where the pattern is at `from`, and where its dash or gap ends.
            const double phase = std::fmod(along + from, on + off);
            const bool inDash = phase < on;
            const double to = std::min(length, from + (inDash ? on : on + off) - phase);
            const auto point = [&](double d) { return kit::Point{at.x + (next.x - at.x) * d / length, at.y + (next.y - at.y) * d / length}; };
            if (inDash) dashes.push_back(band(point(from), point(to), halfWidth));
            from = to;
        }
        along += length;
    }
    return dashes;
}

} // namespace

TEST(SliceCoverage, APolylineSweptLevelCoversWhatItsSegmentsSweptLevelDo) {
    std::mt19937 random(23);
    std::uniform_real_distribution<double> unit(0, 1);
    struct Row {
        const char* name;
        std::vector<kit::Point> points;
        double halfWidth;
    };
    std::vector<Row> rows;
    // Crowded up and down within a few columns, points on the same x among them; long steep segments
    // the reach of a slice cuts; beyond the surface on both sides.
    for (const double halfWidth : {0.25, 1.5, 6.0}) {
        std::vector<kit::Point> crowded, long_, beyond;
        double x = 20, y = 25;
        for (int i = 0; i < 400; ++i) {
            x += unit(random) < 0.2 ? 0 : 0.01 * unit(random);
            y = std::clamp(y + 6 * (unit(random) - 0.5), 5.0, 45.0);
            crowded.push_back({x, y});
        }
        for (int i = 0; i < 40; ++i) long_.push_back({5 + 1.3 * i + 0.4 * unit(random), i % 2 ? 48.0 : 2.0});
        for (int i = 0; i < 30; ++i) beyond.push_back({-8 + 2.6 * i, 25 + 30 * std::sin(i)});
        rows.push_back({"crowded", crowded, halfWidth});
        rows.push_back({"long steep segments", long_, halfWidth});
        rows.push_back({"beyond the surface", beyond, halfWidth});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + ", half width " + std::to_string(row.halfWidth));
        std::vector<ConvexPiece> segments;
        for (std::size_t i = 1; i < row.points.size(); ++i) segments.push_back(sweptSegment(row.points[i - 1], row.points[i], row.halfWidth));
        const auto want = bruteForce(segments), got = covered({}, nullptr, row.points, row.halfWidth);
        int worst = 0;
        for (std::size_t i = 0; i < want.size(); ++i) worst = std::max(worst, std::abs(want[i] - got[i]));
        EXPECT_LE(worst, 2);
    }
}

TEST(SliceCoverage, CoversTheUnionOfItsPiecesWhateverTheirOrderAndOverlap) {
    std::mt19937 random(17);
    std::uniform_real_distribution<double> x(-5, kWidth + 5), y(-5, kHeight + 5), unit(0, 1);
    struct Row {
        const char* name;
        std::vector<ConvexPiece> pieces;
    };
    std::vector<Row> rows;
    // Bands, discs, half discs and triangles anywhere, over each other.
    {
        std::vector<ConvexPiece> pieces;
        for (int i = 0; i < 300; ++i) {
            const kit::Point a{x(random), y(random)};
            switch (i % 4) {
            case 0: pieces.push_back(band(a, {a.x + 20 * (unit(random) - 0.5), a.y + 20 * (unit(random) - 0.5)}, 3 * unit(random) + 0.1)); break;
            case 1: pieces.push_back(ConvexPiece::disc(a, 4 * unit(random))); break;
            case 2: {
                ConvexPiece half = ConvexPiece::disc(a, 5 * unit(random));
                half.cutBy(a, {std::cos(7.0 * i), std::sin(7.0 * i)});
                pieces.push_back(half);
                break;
            }
            default: {
                const std::array<kit::Point, 3> triangle{a, kit::Point{a.x + 8 * unit(random), a.y}, kit::Point{a.x, a.y + 8 * unit(random)}};
                pieces.push_back(ConvexPiece::polygon(triangle));
            }
            }
        }
        rows.push_back({"shapes anywhere", pieces});
    }
    // A thin line crossing every slice at more heights apart than a slice holds at hand, traced three
    // times, the pieces shuffled: ranges join, split and go to lists.
    {
        std::vector<ConvexPiece> pieces;
        for (int pass = 0; pass < 3; ++pass)
            for (int k = 0; k < 12; ++k)
                for (int i = 0; i < 30; ++i) {
                    const double level = 2 + 4 * k + std::sin(i * 0.7 + k);
                    pieces.push_back(band({2.0 * i, level}, {2.0 * i + 2, level + 0.6 * std::cos(i + k)}, 0.3 + 0.1 * pass));
                }
        std::shuffle(pieces.begin(), pieces.end(), random);
        rows.push_back({"a line passing each slice at a dozen heights", pieces});
    }
    // Pieces whose gaps close only once the last comes: many small ones along a column, then a tall one.
    {
        std::vector<ConvexPiece> pieces;
        for (int i = 0; i < 20; ++i) pieces.push_back(band({10.3, 2.0 + 2.3 * i}, {10.35, 3.0 + 2.3 * i}, 2));
        pieces.push_back(band({10.4, 0}, {10.4, 48}, 1.5));
        rows.push_back({"gaps closed at last", pieces});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto want = bruteForce(row.pieces), got = covered(row.pieces);
        int worst = 0;
        for (std::size_t i = 0; i < want.size(); ++i) worst = std::max(worst, std::abs(want[i] - got[i]));
        EXPECT_LE(worst, 2);
    }
}

TEST(SliceCoverage, APieceWithinWhatIsCoveredCostsNothingMore) {
    // A wide band, then a thousand bands within it: passed over by the ranges every slice holds.
    std::vector<ConvexPiece> pieces{band({0, 25}, {kWidth, 25}, 10)};
    Spent alone, within;
    covered(pieces, &alone);
    for (int i = 0; i < 1000; ++i) pieces.push_back(band({5.0 + i % 40, 20.0 + i % 7}, {15.0 + i % 40, 22.0 + i % 5}, 1));
    covered(pieces, &within);
    EXPECT_EQ(within.rangesAdded, alone.rangesAdded);
}

TEST(SliceCoverage, ASliceCrossedAtManyHeightsTakesEachRangeInAtTheCostOfTheRowsItSpans) {
    // Four columns crossed k times each: passes each above (below) the last, passes at heights in no
    // order and then a band over half of them, a line whose x is shuffled. Passes lie 0.09 px apart:
    // further than a line's pieces are joined in front, so each slice keeps k ranges apart. Taking each in
    // at its place in a list would move k^2 / 2 of them a slice; as sub-rows, a range sets those of the
    // one or two rows it reaches.
    constexpr int k = 500;
    constexpr double left = 10, right = 14, step = 0.092;
    constexpr int slices = int(right - left) * SliceCoverage::kSlices + 1;
    std::mt19937 random(29);
    std::uniform_real_distribution<double> unit(0, 1);
    struct Row {
        const char* name;
        std::vector<ConvexPiece> pieces;
        bool apart;  // every pass kept apart in every slice
    };
    std::vector<Row> rows;
    for (const double way : {-1.0, 1.0}) {
        std::vector<ConvexPiece> pieces;
        const double start = way < 0 ? 48 : 2;
        for (int i = 0; i < k; ++i) pieces.push_back(band({left, start + way * step * i}, {right, start + way * step * i + 0.01}, 0.01));
        rows.push_back({way < 0 ? "passes, each above the last" : "passes, each below the last", pieces, true});
    }
    {
        std::vector<int> order(k);
        for (int i = 0; i < k; ++i) order[static_cast<std::size_t>(i)] = i;
        std::shuffle(order.begin(), order.end(), random);
        std::vector<ConvexPiece> pieces;
        for (const int i : order) pieces.push_back(band({left, 2 + step * i}, {right, 2.01 + step * i}, 0.01));
        rows.push_back({"passes in no order", pieces, true});
        pieces.push_back(band({left, 10}, {right, 30}, 1.5));
        rows.push_back({"passes in no order, then a band over half of them", pieces, false});
    }
    {
        std::vector<ConvexPiece> pieces;
        kit::Point at{left + 4 * unit(random), 2 + 46 * unit(random)};
        for (int i = 0; i < k; ++i) {
            const kit::Point next{left + 4 * unit(random), 2 + 46 * unit(random)};
            pieces.push_back(band(at, next, 0.05));
            at = next;
        }
        rows.push_back({"a line whose x is shuffled", pieces, false});
    }
    constexpr int columns = int(right - left);
    // One coverage draws them all in turn, as a line's ink does, each as if afresh.
    SliceCoverage reused;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Spent spent;
        std::vector<int> ends;
        const auto got = covered(row.pieces, &spent), exact = bruteForce(row.pieces, 0, &ends);
        EXPECT_EQ(covered(row.pieces, nullptr, {}, 0, &reused), got);
        // Where every slice is crowded, each holds exactly the sub-rows whose middles its ranges hold (but
        // for a middle a float's width from an end). Where slices may be in either form, a pixel is off
        // the exact coverage by at most half a sub-row's share of it for each end of a range in its row.
        const auto sampled = bruteForce(row.pieces, SliceCoverage::kSubRows);
        for (std::size_t i = 0; i < exact.size(); ++i) {
            if (row.apart) {
                ASSERT_LE(std::abs(sampled[i] - got[i]), 2) << "pixel " << i;
            }
            const double tolerance = 2 + ends[i] * 255.0 / (2 * SliceCoverage::kSubRows * SliceCoverage::kSlices);
            ASSERT_LE(std::abs(exact[i] - got[i]), tolerance) << "pixel " << i;
        }
        // A few words a range (those of the rows it reaches, and the mask's growth); lists stay short.
        if (row.apart) {
            EXPECT_EQ(spent.masks, std::size_t(columns));
            EXPECT_LE(spent.listWork, std::uint64_t(3 * k * slices));
        }
        EXPECT_LE(spent.listWork, std::uint64_t(2 * k * std::log2(k) * slices));
        EXPECT_LE(spent.listRoom, std::size_t(4 * SliceCoverage::kMaskFrom * slices));
        // Room for the rows the columns' ranges reach, in whole tiles: no more than the tiles the chart's
        // rows and the columns' tiles (at either end, partly theirs) hold.
        constexpr int tileRows = SliceCoverage::kTileRows, tileColumns = SliceCoverage::kTileColumns;
        EXPECT_LE(spent.maskRoom, std::size_t((kHeight + tileRows - 1) / tileRows * tileRows * (columns + 2 * (tileColumns - 1))));
    }
}

TEST(SliceCoverage, ALineSteppingBackAtEveryPointCostsInProportionToItsPoints) {
    // Noise whose x steps back at every point (every other point 6 columns to the right of a slowly rising
    // base) crosses each column hundreds of times at heights it mostly holds already: ten times the points
    // cost at most ten times the work, however thin the line (whether its slices keep their ranges in
    // lists or as sub-rows), and what it covers stays within what the exact union allows.
    for (const double halfWidth : {0.25, 0.5, 1.0}) {
        SCOPED_TRACE(halfWidth);
        const auto points = [&](int n) {
            std::mt19937 random(31);
            std::uniform_real_distribution<double> height(2, 48);
            std::vector<ConvexPiece> pieces;
            kit::Point at{2, height(random)};
            for (int i = 1; i < n; ++i) {
                const kit::Point next{2 + 50.0 * i / n + (i % 2) * 6, height(random)};
                pieces.push_back(band(at, next, halfWidth));
                at = next;
            }
            return pieces;
        };
        const auto few = points(2000);
        Spent spentOnFew, spentOnMany;
        std::vector<int> ends;
        const auto got = covered(few, &spentOnFew), exact = bruteForce(few, 0, &ends);
        covered(points(20000), &spentOnMany);
        EXPECT_LE(spentOnMany.rangesAdded + spentOnMany.listWork, 10 * (spentOnFew.rangesAdded + spentOnFew.listWork));
        for (std::size_t i = 0; i < exact.size(); ++i)
            ASSERT_LE(std::abs(exact[i] - got[i]), 2 + ends[i] * 255.0 / (2 * SliceCoverage::kSubRows * SliceCoverage::kSlices)) << "pixel " << i;
    }
}

TEST(SliceCoverage, ADashedLineSwingingAcrossTheChartCostsItsDashesNotTheRowsTheyReach) {
    // A line swinging from the top to the bottom of a chart at every point, a point every 3/4 of a
    // column, dashed 6 on and 4 off: each slice is passed by dozens of dashes apart, each several rows
    // high. Drawn three times larger, the slices are three times as many and each is passed as often, so
    // it costs three times the work. Kept as sub-rows, each dash would cost its rows and each column the
    // rows its dashes reach (its tiles zeroed and summed): nine times as much.
    const auto cost = [](double scale) {
        constexpr int columns = 12, rows = 600;
        std::vector<kit::Point> points{{0.5 * scale, 5 * scale}};
        for (int i = 1; i < 16; ++i) points.push_back({(0.5 + 0.75 * i) * scale, (i % 2 ? rows - 5 - i : 5 + i) * scale});
        const auto dashes = dashed(points, 6 * scale, 4 * scale, 0.5 * scale);
        SliceCoverage coverage;
        coverage.begin({0, 0, columns * scale, rows * scale});
        for (const ConvexPiece& dash : dashes) coverage.add(dash);
        coverage.finish();
        return coverage.rangesAdded() + coverage.listWork() + coverage.maskRoom() * SliceCoverage::kSlices;
    };
    EXPECT_LE(cost(3), 4 * cost(1));
}

TEST(SliceCoverage, ALineSweepingBackAndForthKeepsItsSlicesAsSubRowsDrawnWiderOrOnADenserScreen) {
    // A line sweeping across the chart and back 64 times, each sweep 5 rows below the last: every column
    // is crossed 64 times at heights apart. A pass costs sub-rows the words of the rows it spans, and a
    // list a search among the ranges it holds, in memory of the slice's own. Drawn a pixel wide, 3 pixels
    // wide, a point wide on a screen of 3 pixels a point or 2 points on one of 2, its passes span 1 to 6
    // rows, still fewer words than the lists' searches: the columns it crosses keep sub-rows (but a few
    // where it turns, whose passes merge), its lists hold no more room a slice than drawn thin, and each
    // pass costs the rows it spans.
    struct Drawn {
        std::uint64_t work;
        std::size_t listRoom, masks;
    };
    constexpr int columns = 32, rows = 400, sweeps = 64, points = 8;
    const auto drawn = [](double width, double scale) {
        std::vector<kit::Point> line;
        for (int k = 0; k < sweeps; ++k)
            for (int i = 0; i < points; ++i) {
                const double x = 0.5 + (columns - 1.0) * (k % 2 ? points - 1 - i : i) / (points - 1);
                line.push_back({x * scale, (20 + 5.0 * k + 0.5 * std::sin(x)) * scale});
            }
        SliceCoverage coverage;
        coverage.begin({0, 0, columns * scale, rows * scale});
        for (std::size_t i = 1; i < line.size(); ++i) coverage.add(band(line[i - 1], line[i], width * scale / 2));
        coverage.finish();
        return Drawn{coverage.rangesAdded() + coverage.listWork(), coverage.listRoom(), coverage.masks()};
    };
    const Drawn thin = drawn(1, 1);
    EXPECT_GE(thin.masks, std::size_t(0.9 * columns));
    for (const auto& [width, scale] : {std::pair{3.0, 1.0}, {1.0, 3.0}, {2.0, 2.0}}) {
        SCOPED_TRACE(std::to_string(width) + " wide at scale " + std::to_string(scale));
        const Drawn d = drawn(width, scale);
        EXPECT_GE(d.masks, std::size_t(0.9 * columns * scale));
        EXPECT_LE(d.listRoom, std::size_t(1.25 * scale * double(thin.listRoom)));
        // The slices are `scale` times as many, and a pass spans width * scale rows instead of one.
        EXPECT_LE(d.work, std::uint64_t(scale * (width * scale + 1) / 2 * double(thin.work)));
    }
}

TEST(SliceCoverage, ADashedLineThatPassesEachColumnInOneStretchKeepsItsLists) {
    // Values spread over the whole height, a point every 0.8 column, dashed 4 on and 2 off, 2 wide: each
    // slice is passed by dozens of dashes apart, each 4 or 5 rows high. Sub-rows would cost each fewer
    // words than a search of the lists, were the line to keep coming back; but it passes each column in
    // one stretch and moves on, and turning the lists into bits, the columns' rows cleared and counted,
    // would not be repaid: its slices keep their lists. The same dashes traced over and over again come
    // back to every column: there they go to sub-rows.
    constexpr int columns = 40, rows = 300;
    std::mt19937 random(37);
    std::uniform_real_distribution<double> height(10, rows - 10);
    std::vector<kit::Point> points;
    for (double x = 0.5; x < columns; x += 0.8) points.push_back({x, height(random)});
    const auto dashes = dashed(points, 4, 2, 1);
    const auto masks = [&](int times) {
        SliceCoverage coverage;
        coverage.begin({0, 0, columns, rows});
        for (int k = 0; k < times; ++k)
            for (const ConvexPiece& dash : dashes) coverage.add(dash);
        coverage.finish();
        return coverage.masks();
    };
    EXPECT_EQ(masks(1), 0u);
    EXPECT_GE(masks(40), std::size_t(columns / 2));
}
