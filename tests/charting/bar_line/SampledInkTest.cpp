// The samples a pile of convex outlines sets, counted per pixel, are those whose middles lie in any of
// them: however they overlap, whichever comes first, and whether a pixel is kept whole or sample by sample.
#include "charting/bar_line/SampledInk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

using namespace charting;

namespace {

constexpr int kPixels = 40;
constexpr int kAcross = SampledInk::kAcross, kDown = SampledInk::kDown;

using Outline = std::vector<kit::Point>;

// Where a sample's middle lies against an outline (corners in either turn): inside, outside, or too
// near an edge for the ink's stepped edges and this exact test to be held to agree.
enum class Place { inside, outside, onEdge };

Place placeOf(const Outline& outline, double x, double y) {
    bool anyAbove = false, anyBelow = false, near = false;
    for (std::size_t e = 0; e < outline.size(); ++e) {
        const kit::Point p = outline[e], q = outline[(e + 1) % outline.size()];
        const double length = std::hypot(q.x - p.x, q.y - p.y);
        if (length == 0) continue;
        const double side = ((q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x)) / length;
        if (std::abs(side) < 1e-6) near = true;
        else (side > 0 ? anyAbove : anyBelow) = true;
    }
    if (anyAbove && anyBelow) return Place::outside;
    return near ? Place::onEdge : Place::inside;
}

bool reaches(const Outline& outline, int column, int row) {
    const auto outside = [&](auto beyond) { return std::all_of(outline.begin(), outline.end(), beyond); };
    return !outside([&](kit::Point p) { return p.x < column - 0.01; }) && !outside([&](kit::Point p) { return p.x > column + 1.01; }) &&
           !outside([&](kit::Point p) { return p.y < row - 0.01; }) && !outside([&](kit::Point p) { return p.y > row + 1.01; });
}

Outline rectangle(double x, double y, double w, double h) { return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}; }

Outline rotated(double cx, double cy, double w, double h, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    Outline out;
    for (const auto& [u, v] : std::array<std::pair<double, double>, 4>{{{-w, -h}, {w, -h}, {w, h}, {-w, h}}})
        out.push_back({cx + (u * c - v * s) / 2, cy + (u * s + v * c) / 2});
    return out;
}

} // namespace

TEST(SampledInk, CountsTheSamplesOfTheUnionOfItsOutlinesInEveryPixel) {
    std::mt19937 random(20261213);
    std::uniform_real_distribution<double> at(-4, kPixels + 4), size(0.1, 12), turn(0, 3.14159);
    std::vector<Outline> outlines;
    // Boxes on the grid of samples, slivers, triangles and turned boxes, overlapping at random.
    for (int i = 0; i < 100; ++i) {
        const double w = size(random), h = size(random);
        switch (i % 4) {
        case 0: // corners between middles of samples: none on an edge
            outlines.push_back(rectangle(std::round(at(random) * kAcross) / kAcross, std::round(at(random) * kDown) / kDown,
                                         std::round(w * kAcross) / kAcross, std::round(h * kDown) / kDown));
            break;
        case 1: outlines.push_back(rotated(at(random), at(random), w, h / 8, turn(random))); break;
        case 2: {
            const double x = at(random), y = at(random);
            outlines.push_back({{x, y}, {x + w, y + h / 2}, {x + w / 3, y + h}});
            break;
        }
        default: outlines.push_back(rotated(at(random), at(random), w, h, turn(random))); break;
        }
    }
    SampledInk ink;
    ink.begin(kPixels * kAcross, 0, 0, kPixels);
    for (const Outline& outline : outlines) ink.markConvex(outline);

    std::vector<int> counted(kPixels * kPixels, 0);
    for (int column = 0; column < kPixels; ++column)
        ink.forEachRow(std::size_t(column) * kAcross, [&](std::size_t row, int count) { counted[row * kPixels + column] = count; });
    int wholePixels = 0, partPixels = 0;
    for (int row = 0; row < kPixels; ++row)
        for (int column = 0; column < kPixels; ++column) {
            std::vector<const Outline*> near;
            for (const Outline& outline : outlines)
                if (reaches(outline, column, row)) near.push_back(&outline);
            int least = 0, most = 0;
            for (int s = 0; s < kDown; ++s)
                for (int h = 0; h < kAcross; ++h) {
                    const double x = column + (h + 0.5) / kAcross, y = row + (s + 0.5) / kDown;
                    bool inside = false, maybe = false;
                    for (const Outline* outline : near) {
                        const Place place = placeOf(*outline, x, y);
                        inside = inside || place == Place::inside;
                        maybe = maybe || place == Place::onEdge;
                    }
                    least += inside;
                    most += inside || maybe;
                }
            wholePixels += least == kAcross * kDown;
            partPixels += least > 0 && most < kAcross * kDown;
            const int count = counted[row * kPixels + column];
            EXPECT_TRUE(least <= count && count <= most) << "pixel " << column << "," << row << ": " << count << " samples, "
                                                         << least << " to " << most << " inside";
        }
    // The pile covers much of the square whole, and as much in part.
    EXPECT_GT(wholePixels, kPixels * kPixels / 4);
    EXPECT_GT(partPixels, kPixels * kPixels / 4);
}
