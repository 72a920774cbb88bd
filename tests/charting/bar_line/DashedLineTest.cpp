// A line's dashes laid along it as the stroke lays them: from each piece's start, shifted by the phase,
// on and off in turn, across its corners; a dash of no length is a point of its own, and none starts at a
// piece's very end.
#include "charting/bar_line/DashedLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace charting;

namespace {

using Dashes = std::vector<std::vector<kit::Point>>;

// Collects the dashes that DashedLine sends to the sink, each as a list of points.
Dashes dashesOf(const std::vector<kit::Point>& line, std::vector<double> lengths, double phase, double scale = 1) {
    DashedLine dashed(lengths, phase, scale);
    Dashes dashes(1);
    const auto sink = [&](kit::Point p) {
        // A non-finite point from the sink ends the current dash. A new one is opened only if the
        // current dash holds points, so breaks in a row leave no empty dashes.
        if (!kit::isFinite(p)) {
            if (!dashes.back().empty()) dashes.emplace_back();
            return;
        }
        // A point equal to the last one is dropped, so a dash of no length holds a single point.
        if (dashes.back().empty() || dashes.back().back() != p) dashes.back().push_back(p);
    };
    for (const kit::Point& p : line) dashed.add(p, sink);
    // When the output ended with a break, the dash opened after it is still empty and is removed.
    if (dashes.back().empty()) dashes.pop_back();
    return dashes;
}

std::string text(const Dashes& dashes) {
    std::string out;
    for (const auto& dash : dashes) {
        out += "[";
        // Coordinates are written in tenths, rounded, so (4, 0) prints as "40,0".
        for (const kit::Point& p : dash) out += " " + std::to_string(int(std::lround(p.x * 10))) + "," + std::to_string(int(std::lround(p.y * 10)));
        out += " ]";
    }
    return out;
}

} // namespace

TEST(DashedLine, DashesRunAlongTheLineFromEachPiecesStartShiftedByThePhase) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<kit::Point> straight{{0, 0}, {10, 0}};
    struct Row {
        const char* name;
        std::vector<kit::Point> line;
        std::vector<double> lengths;
        double phase, scale;
        std::string dashes; // points in tenths
    };
    const Row rows[] = {
        {"on 4, off 2", straight, {4, 2}, 0, 1, "[ 0,0 40,0 ][ 60,0 100,0 ]"},
        {"the phase starts in a gap", straight, {4, 2}, 5, 1, "[ 10,0 50,0 ][ 70,0 100,0 ]"},
        {"a phase beyond the period wraps", straight, {4, 2}, 11, 1, "[ 10,0 50,0 ][ 70,0 100,0 ]"},
        {"a negative phase counts back from the period", straight, {4, 2}, -1, 1, "[ 10,0 50,0 ][ 70,0 100,0 ]"},
        {"one length: on and off alike", straight, {3}, 0, 1, "[ 0,0 30,0 ][ 60,0 90,0 ]"},
        {"three lengths swap on and off each period", straight, {1, 1, 2}, 0, 1, "[ 0,0 10,0 ][ 20,0 40,0 ][ 50,0 60,0 ][ 80,0 90,0 ]"},
        {"lengths in the line's units", straight, {2, 1}, 0, 2, "[ 0,0 40,0 ][ 60,0 100,0 ]"},
        {"a dash goes round a corner", {{0, 0}, {3, 0}, {3, 3}}, {4, 1}, 0, 1, "[ 0,0 30,0 30,10 ][ 30,20 30,30 ]"},
        {"a dash of no length is a point, but at the very end", straight, {0, 5}, 0, 1, "[ 0,0 ][ 50,0 ]"},
        {"a break starts the pattern again", {{0, 0}, {5, 0}, {nan, 0}, {10, 0}, {15, 0}}, {4, 2}, 0, 1,
         "[ 0,0 40,0 ][ 100,0 140,0 ]"},
    };
    for (const Row& row : rows) EXPECT_EQ(text(dashesOf(row.line, row.lengths, row.phase, row.scale)), row.dashes) << row.name;
}
