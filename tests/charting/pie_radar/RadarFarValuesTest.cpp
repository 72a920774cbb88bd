// A radar's filled area or outline with a value far beyond its axis goes out toward that value's corner,
// as with a value as far as the drawing library holds (about 8.4 million device pixels, past which it wraps round).
// TINCTURA_RENDER_DIR keeps the pictures.
#include "../core/RenderTestSupport.h"
#include "charting/pie_radar/RadarChartData.h"
#include "charting/pie_radar/RadarChartDataEntry.h"
#include "charting/pie_radar/RadarChartDataSet.h"
#include "charting/pie_radar/RadarChartView.h"
#include "kit/base/Make.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

using namespace charting;
using namespace charting::testing;

namespace {

// Six corners of 5 on an axis fixed at 0..10, the third at `far`; filled opaque (no outline is drawn), or
// outlined in blue.
kit::Image radarWith(double far, const std::string& name, bool filled = true) {
    std::vector<EntryPtr> entries;
    for (int i = 0; i < 6; ++i) entries.push_back(kit::make<RadarChartDataEntry>(i == 2 ? far : 5.0));
    auto set = kit::make<RadarChartDataSet>(entries, "Set");
    set->setDrawFilledEnabled(filled);
    set->setFillAlpha(1.0);
    set->setFillColor(kit::Color::rgba(0, 0, 1));
    set->setColor(kit::Color::rgba(0, 0, 1));
    set->setLineWidth(3);
    set->setDrawValuesEnabled(false);
    auto chart = kit::make<RadarChartView>(kit::Rect{0, 0, 300, 300});
    chart->legend()->setEnabled(false);
    chart->yAxis()->setAxisMinimum(0);
    chart->yAxis()->setAxisMaximum(10);
    chart->setData(kit::make<RadarChartData>(std::vector<DataSetPtr>{set}));
    kit::Image image = renderChart(*chart);
    keepRender(image, std::string(filled ? "radar-far-" : "radar-outline-far-") + name + ".png");
    return image;
}

// Pixels of which one is blue (the fill or outline) and the other not.
double differingFill(const kit::Image& a, const kit::Image& b) {
    double differ = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x) {
            const auto pa = a.pixelRGBA(x, y), pb = b.pixelRGBA(x, y);
            differ += (pa[2] - pa[0] > 128) != (pb[2] - pb[0] > 128);
        }
    return differ / (a.pixelWidth() * a.pixelHeight());
}

} // namespace

TEST(RadarFarValues, AFarCornerIsDrawnTowardItself) {
    // Below the axis's minimum a corner goes out on the other side of the centre.
    for (bool filled : {true, false}) {
        const kit::Image held[] = {radarWith(-1e5, "-1e5", filled), radarWith(1e5, "1e5", filled)};
        for (double far : {1e8, -1e8, 1e300, -1e300, std::numeric_limits<double>::max()}) {
            char name[32];
            std::snprintf(name, sizeof name, "%g", far);
            EXPECT_LE(differingFill(radarWith(far, name, filled), held[far > 0]), 0.001) << far << (filled ? " filled" : " outlined");
        }
    }
}
