// A curve flattened as the stroke flattens it: the same points as the drawing library's own flattening,
// and a bounded number of parts however far its control points lie.
#include "charting/raster/CurveFlattening.h"
#include "kit/graphics/Context.h"
#include "kit/graphics/Image.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace charting::raster;

TEST(CurveFlattening, PutsThePointsWhereTheStrokeFlattensTheCurve) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> at(-50, 350);
    auto image = kit::Image::make(300, 300, 1);
    kit::Context context(*image);
    cairo_t* cr = context.cairo();
    const kit::Rect reach{-1e6, -1e6, 2e6, 2e6};
    for (int i = 0; i < 200; ++i) {
        const kit::Point a{at(random), at(random)}, b{at(random), at(random)}, c{at(random), at(random)}, d{at(random), at(random)};
        cairo_new_path(cr);
        cairo_move_to(cr, a.x, a.y);
        cairo_curve_to(cr, b.x, b.y, c.x, c.y, d.x, d.y);
        cairo_path_t* flat = cairo_copy_path_flat(cr);
        std::vector<kit::Point> theirs;
        for (int k = 0; k < flat->num_data; k += flat->data[k].header.length)
            theirs.push_back({flat->data[k + 1].point.x, flat->data[k + 1].point.y});
        cairo_path_destroy(flat);
        // Ours on the stroke's grid, as the drawing library keeps the path's points.
        const auto grid = [](kit::Point p) { return kit::Point{std::nearbyint(p.x * 256) / 256, std::nearbyint(p.y * 256) / 256}; };
        std::vector<kit::Point> ours{grid(a)};
        flattenCubic(grid(a), grid(b), grid(c), grid(d), 0.1, reach, [&](kit::Point p) { ours.push_back(p); });
        ours.push_back(grid(d));
        ASSERT_EQ(ours.size(), theirs.size()) << i;
        for (std::size_t k = 0; k < ours.size(); ++k) {
            EXPECT_NEAR(ours[k].x, theirs[k].x, 1e-9) << i << " " << k;
            EXPECT_NEAR(ours[k].y, theirs[k].y, 1e-9) << i << " " << k;
        }
    }
}

TEST(CurveFlattening, ACurveReachingFarBeyondTheSurfaceIsFlattenedInFewParts) {
    // Parts that lie wholly beyond the reach are taken as their chords: a curve to a control point 1e200
    // away, or one not finite, costs a few hundred parts at most.
    const kit::Rect reach{-20, -20, 840, 640};
    const std::pair<kit::Point, kit::Point> controls[] = {
        {{100, 1e200}, {200, 300}}, {{1e200, -1e200}, {-1e200, 1e200}}, {{100, 1e12}, {400, -1e12}}, {{1e300, 1e300}, {5, 5}}};
    for (const auto& [b, c] : controls) {
        std::size_t parts = 0, points = 0;
        EXPECT_TRUE(flattenCubic({10, 300}, b, c, {700, 310}, 0.1, reach, [&](kit::Point) { ++points; }, &parts));
        EXPECT_LE(parts, 600u);
    }
    std::size_t none = 0;
    EXPECT_FALSE(flattenCubic({10, 300}, {std::nan(""), 1}, {2, 3}, {4, 5}, 0.1, reach, [](kit::Point) {}, &none));
    EXPECT_EQ(none, 0u);
}
