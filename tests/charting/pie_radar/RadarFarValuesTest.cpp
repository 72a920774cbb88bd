// A radar's filled area with a value far beyond its axis goes out toward that value's corner, as with a
// value as far as the drawing library holds (about 8.4 million device pixels, past which it wraps round).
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

using namespace charting;
using namespace charting::testing;

namespace {

// Six corners of 5 on an axis fixed at 0..10, the third at `far`; filled opaque (no outline is drawn).
kit::Image radarWith(double far, const std::string& name) {
    std::vector<EntryPtr> entries;
    for (int i = 0; i < 6; ++i) entries.push_back(kit::make<RadarChartDataEntry>(i == 2 ? far : 5.0));
    auto set = kit::make<RadarChartDataSet>(entries, "Set");
    set->setDrawFilledEnabled(true);
    set->setFillAlpha(1.0);
    set->setFillColor(kit::Color::rgba(0, 0, 1));
    set->setDrawValuesEnabled(false);
    auto chart = kit::make<RadarChartView>(kit::Rect{0, 0, 300, 300});
    chart->legend()->setEnabled(false);
    chart->yAxis()->setAxisMinimum(0);
    chart->yAxis()->setAxisMaximum(10);
    chart->setData(kit::make<RadarChartData>(std::vector<DataSetPtr>{set}));
    kit::Image image = renderChart(*chart);
    keepRender(image, "radar-far-" + name + ".png");
    return image;
}

// Pixels of which one is blue (the fill) and the other not.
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

TEST(RadarFarValues, AFarCornerIsFilledTowardItself) {
    // Below the axis's minimum a corner goes out on the other side of the centre.
    const kit::Image held[] = {radarWith(-1e5, "-1e5"), radarWith(1e5, "1e5")};
    for (double far : {1e8, -1e8, 1e300, -1e300}) {
        char name[32];
        std::snprintf(name, sizeof name, "%g", far);
        EXPECT_LE(differingFill(radarWith(far, name), held[far > 0]), 0.001) << far;
    }
}
