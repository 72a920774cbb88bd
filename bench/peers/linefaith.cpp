// Faithfulness of a line chart's line to the stroke of every one of its points: draws the line chart of a
// data file (pairs of little-endian float64 x, y) black on white, then the same chart with the line clear
// and every point stroked over it as one path with the line's own width, cap and dash and the context's
// join and miter limit, clipped to the content and broken where a point is not finite. A stepped line's
// reference has the step points added as the chart adds them; a cubic or horizontal Bezier line's is every
// entry's curve, with the control points the chart gives it, stroked as one path. The flags of LineFlags.h
// set the join, dash, mode and fill and fix the axes' ranges. Prints on stdout, as key=value pairs:
//   black_where_white  pixels black in ours (every channel < 55) where the reference is white (all > 200)
//   white_where_black  the other way round
//   short_columns      device columns of the content where the reference's line reaches more than 2 px
//                      further up or down than ours (its ink: red < 128 where the chart without the line
//                      is lighter), and short_max_px, the most it reaches further
//   differing_pct      the share of pixels whose colour differs by more than 1/8
//   ink_ratio          how much our line darkens the chart without it, over how much the reference's does
//   ours_ms, reference_ms (the whole chart with the line clear and the stroke), stroke_ms (the stroke alone)
// The stroke of every point can take minutes on lines that cross themselves: --ref-max-points skips it
// beyond a count and --ref-timeout ends the process after that many seconds of it (ours is printed first).
#include "charting/bar_line/LineChartData.h"
#include "charting/bar_line/LineChartDataSet.h"
#include "charting/bar_line/LineChartView.h"
#include "charting/core/Transformer.h"
#include "charting/model/Description.h"
#include "charting/model/Legend.h"
#include "charting/model/XAxis.h"
#include "kit/base/Make.h"
#include "kit/graphics/Context.h"
#include "kit/graphics/Image.h"
#include "LineFlags.h"
// From this tree whatever the build's (older ones lack it): every build is held to the same reference.
#include "../../tests/charting/bar_line/StrokeEveryPoint.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace charting;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    std::string data;
    double scale = 1, width = 1;
    kit::LineCap cap = kit::LineCap::butt;
    LineFlags flags;
    int colours = 1;
    bool bare = false;
    double chartWidth = 800, chartHeight = 600;
    long refMaxPoints = -1;
    unsigned refTimeout = 0;
    std::string png;
};

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: linefaith DATA.bin [--scale S] [--width W] [--cap butt|round|square]\n"
                 "                 [--colours N] [--bare] [--size WxH] [--ref-max-points N] [--ref-timeout SECONDS]\n"
                 "                 [--png PREFIX]   (writes PREFIX-ours.png and PREFIX-reference.png)\n    %s\n",
                 LineFlags::usage);
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (o.flags.read(argc, argv, i, usage)) continue;
        const std::string a = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage();
            return argv[++i];
        };
        if (a == "--scale") o.scale = std::atof(value().c_str());
        else if (a == "--width") o.width = std::atof(value().c_str());
        else if (a == "--cap") {
            const std::string c = value();
            if (c == "butt") o.cap = kit::LineCap::butt;
            else if (c == "round") o.cap = kit::LineCap::round;
            else if (c == "square") o.cap = kit::LineCap::square;
            else usage();
        } else if (a == "--colours") o.colours = std::max(1, std::atoi(value().c_str()));
        else if (a == "--bare") o.bare = true;
        else if (a == "--size") {
            if (std::sscanf(value().c_str(), "%lfx%lf", &o.chartWidth, &o.chartHeight) != 2) usage();
        } else if (a == "--ref-max-points") o.refMaxPoints = std::atol(value().c_str());
        else if (a == "--ref-timeout") o.refTimeout = unsigned(std::atoi(value().c_str()));
        else if (a == "--png") o.png = value();
        else if (!a.empty() && a[0] != '-' && o.data.empty()) o.data = a;
        else usage();
    }
    if (o.data.empty()) usage();
    return o;
}

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The line's colour: black, in as many colours as asked (all black, so that only the way of drawing differs).
void colourLine(LineChartDataSet& set, int colours, kit::Color colour) {
    set.setColors(std::vector<kit::Color>(std::size_t(colours), colour));
}

kit::Image draw(LineChartView& chart, double scale, const LineFlags& flags, const std::function<void(kit::Context&)>& over = {}) {
    auto image = kit::Image::make(chart.bounds().width(), chart.bounds().height(), scale, true);
    if (!image) {
        std::fprintf(stderr, "no image of %g x %g at scale %g\n", chart.bounds().width(), chart.bounds().height(), scale);
        std::exit(1);
    }
    kit::Context context(*image);
    context.setFillColor(kit::Color::whiteColor());
    context.fillRect(chart.bounds());
    flags.applyTo(context);
    chart.drawRect(context, chart.bounds());
    if (over) over(context);
    return std::move(*image);
}

void save(const kit::Image& image, const std::string& path) {
    std::string error;
    if (!image.savePNG(path, &error)) std::fprintf(stderr, "save %s failed: %s\n", path.c_str(), error.c_str());
}

// The set with a step point before every entry that follows another, where the chart's stepped line turns.
std::shared_ptr<LineChartDataSet> withSteps(const LineChartDataSet& set) {
    const auto finite = [](const ChartDataEntry& e) { return std::isfinite(e.x()) && std::isfinite(e.y()); };
    std::vector<EntryPtr> entries;
    entries.reserve(set.entries().size() * 2);
    const ChartDataEntry* previous = nullptr;
    for (const auto& e : set.entries()) {
        if (previous && finite(*previous) && finite(*e)) entries.push_back(std::make_shared<ChartDataEntry>(e->x(), previous->y()));
        entries.push_back(e);
        previous = e.get();
    }
    auto steps = kit::make<LineChartDataSet>(std::move(entries), std::string("steps"));
    steps->setLineWidth(set.lineWidth());
    steps->setLineCapType(set.lineCapType());
    steps->setLineDashLengths(set.lineDashLengths());
    steps->setLineDashPhase(set.lineDashPhase());
    return steps;
}

// Every entry's curve with the control points the chart's renderer builds for a cubic or horizontal Bezier
// line, as one path, broken where a value is left out (or maps to no point).
kit::Path curveThroughEveryPoint(const LineChartDataSet& set, const kit::AffineTransform& m) {
    kit::Path path;
    const auto& entries = set.entries();
    const std::size_t n = entries.size();
    const auto at = [&](double x, double y) { return m.apply(kit::Point{x, y}); };
    const auto finite = [&](const ChartDataEntry& e) { return std::isfinite(e.x()) && std::isfinite(e.y()) && kit::isFinite(at(e.x(), e.y())); };
    const bool cubic = set.mode() == LineChartDataSet::Mode::cubicBezier;
    const double k = set.cubicIntensity();
    const ChartDataEntry* prevPrev = nullptr;
    const ChartDataEntry* prev = nullptr;
    for (std::size_t j = 0; j < n; ++j) {
        const ChartDataEntry* cur = entries[j].get();
        if (!finite(*cur)) {
            prev = nullptr;
            continue;
        }
        // A stretch of values starts as the data does: the point before its first is the first itself.
        if (!prev) {
            path.moveTo(at(cur->x(), cur->y()));
            prevPrev = prev = cur;
            continue;
        }
        if (cubic) {
            const ChartDataEntry* next = j + 1 < n && finite(*entries[j + 1]) ? entries[j + 1].get() : cur;
            path.curveTo(at(prev->x() + (cur->x() - prevPrev->x()) * k, prev->y() + (cur->y() - prevPrev->y()) * k),
                         at(cur->x() - (next->x() - prev->x()) * k, cur->y() - (next->y() - prev->y()) * k), at(cur->x(), cur->y()));
        } else {
            const double cpx = prev->x() + (cur->x() - prev->x()) / 2.0;
            path.curveTo(at(cpx, prev->y()), at(cpx, cur->y()), at(cur->x(), cur->y()));
        }
        prevPrev = prev;
        prev = cur;
    }
    return path;
}

// The reference for the set's mode, stroked in black with the set's width, cap and dash.
void strokeReference(kit::Context& context, const LineChartDataSet& set, const kit::AffineTransform& m) {
    switch (set.mode()) {
    case LineChartDataSet::Mode::stepped: strokeEveryPoint(context, *withSteps(set), m); break;
    case LineChartDataSet::Mode::cubicBezier:
    case LineChartDataSet::Mode::horizontalBezier:
        context.setLineWidth(set.lineWidth());
        context.setStrokeColor(kit::Color::blackColor());
        context.setLineCap(set.lineCapType());
        if (const auto& dash = set.lineDashLengths()) context.setLineDash(set.lineDashPhase(), *dash);
        context.stroke(curveThroughEveryPoint(set, m));
        break;
    default: strokeEveryPoint(context, set, m);
    }
}

char timeoutMessage[160];

void onTimeout(int) {
    // Only what is safe in a signal handler: the reference cannot be interrupted, the process can.
    [[maybe_unused]] const auto written = write(STDOUT_FILENO, timeoutMessage, std::strlen(timeoutMessage));
    _exit(3);
}

} // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    std::ifstream in(o.data, std::ios::binary | std::ios::ate);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", o.data.c_str());
        return 2;
    }
    const std::size_t n = static_cast<std::size_t>(in.tellg()) / 16;
    in.seekg(0);
    std::vector<double> xy(n * 2);
    in.read(reinterpret_cast<char*>(xy.data()), static_cast<std::streamsize>(n * 16));

    std::vector<EntryPtr> entries;
    entries.reserve(n);
    for (std::size_t i = 0; i < n; ++i) entries.push_back(std::make_shared<ChartDataEntry>(xy[2 * i], xy[2 * i + 1]));
    auto set = kit::make<LineChartDataSet>(std::move(entries), std::string("line"));
    set->setDrawCirclesEnabled(false);
    set->setDrawValuesEnabled(false);
    set->setLineWidth(o.width);
    set->setLineCapType(o.cap);
    o.flags.applyTo(*set);
    colourLine(*set, o.colours, kit::Color::blackColor());
    const kit::Rect frame{0, 0, o.chartWidth, o.chartHeight};
    auto chart = kit::make<LineChartView>(frame);
    chart->setData(kit::make<LineChartData>(std::vector<DataSetPtr>{set}));
    // The chart as chartprobe draws it, or nothing but the line over the whole picture.
    chart->rightAxis()->setEnabled(false);
    if (o.bare) {
        chart->setViewPortOffsets(0, 0, 0, 0);
        chart->leftAxis()->setEnabled(false);
        chart->xAxis()->setEnabled(false);
        chart->legend()->setEnabled(false);
        chart->chartDescription()->setEnabled(false);
    } else {
        chart->xAxis()->setLabelPosition(XAxis::LabelPosition::bottom);
        chart->chartDescription()->setText("line N=" + std::to_string(n));
    }
    o.flags.applyTo(*chart);
    chart->notifyDataSetChanged();

    const char* capName = o.cap == kit::LineCap::round ? "round" : o.cap == kit::LineCap::square ? "square" : "butt";
    std::printf("linefaith n=%zu scale=%g width=%g cap=%s dash=%s join=%s mode=%s fill=%s colours=%d chart=%s\n", n, o.scale, o.width,
                capName, o.flags.dash ? "on" : "off", o.flags.joinName(), o.flags.modeName(), o.flags.fill ? "on" : "off", o.colours,
                o.bare ? "bare" : "axes");

    auto t = Clock::now();
    const kit::Image ours = draw(*chart, o.scale, o.flags);
    std::printf("ours_ms=%.2f\n", ms(t, Clock::now()));
    if (!o.png.empty()) save(ours, o.png + "-ours.png");
    std::fflush(stdout);

    if (o.refMaxPoints >= 0 && long(n) > o.refMaxPoints) {
        std::printf("reference=skipped (%zu points, over --ref-max-points %ld)\n", n, o.refMaxPoints);
        return 0;
    }
    set->setColor(kit::Color::clearColor());
    const kit::Image blank = draw(*chart, o.scale, o.flags);
    if (o.refTimeout > 0) {
        std::snprintf(timeoutMessage, sizeof timeoutMessage, "reference=timeout (over %u s)\n", o.refTimeout);
        std::signal(SIGALRM, onTimeout);
        alarm(o.refTimeout);
    }
    double strokeMs = 0;
    t = Clock::now();
    const kit::Image reference = draw(*chart, o.scale, o.flags, [&](kit::Context& context) {
        const auto s = Clock::now();
        context.clipToRect(chart->viewPortHandler()->contentRect());
        o.flags.applyTo(context);
        strokeReference(context, *set, chart->getTransformer(AxisDependency::left)->valueToPixelMatrix());
        strokeMs = ms(s, Clock::now());
    });
    const double referenceMs = ms(t, Clock::now());
    alarm(0);
    if (!o.png.empty()) save(reference, o.png + "-reference.png");

    const auto a = ours.rgbaBytes(), b = reference.rgbaBytes(), none = blank.rgbaBytes();
    const auto black = [](const std::vector<std::uint8_t>& px, std::size_t i) { return px[i] < 55 && px[i + 1] < 55 && px[i + 2] < 55; };
    const auto white = [](const std::vector<std::uint8_t>& px, std::size_t i) { return px[i] > 200 && px[i + 1] > 200 && px[i + 2] > 200; };
    std::size_t blackWhereWhite = 0, whiteWhereBlack = 0, differing = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        blackWhereWhite += black(a, i) && white(b, i);
        whiteWhereBlack += white(a, i) && black(b, i);
        int d = 0;
        for (std::size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a[i + k]) - int(b[i + k])));
        differing += d > 255 / 8;
    }

    // Per device column of the content, the topmost and bottommost pixel of the line's ink: dark where the
    // chart without the line is not, so that grid lines and axes do not count.
    const int w = int(std::lround(o.chartWidth * o.scale)), h = int(std::lround(o.chartHeight * o.scale));
    const kit::Rect content = chart->viewPortHandler()->contentRect();
    const int left = std::max(0, int(std::ceil(content.minX() * o.scale))), right = std::min(w, int(content.maxX() * o.scale));
    const int top = std::max(0, int(std::ceil(content.minY() * o.scale))), bottom = std::min(h, int(content.maxY() * o.scale));
    const auto inked = [&](const std::vector<std::uint8_t>& px, int x, int y) {
        const std::size_t i = std::size_t(y * w + x) * 4;
        return px[i] < 128 && none[i] >= 128;
    };
    int shortColumns = 0, shortMax = 0;
    for (int x = left; x < right; ++x) {
        int refTop = -1, refBottom = -1, ourTop = -1, ourBottom = -1;
        for (int y = top; y < bottom; ++y) {
            if (inked(b, x, y)) {
                if (refTop < 0) refTop = y;
                refBottom = y;
            }
            if (inked(a, x, y)) {
                if (ourTop < 0) ourTop = y;
                ourBottom = y;
            }
        }
        if (refTop < 0) continue;
        // A column ours leaves without ink falls short by the whole of the reference's.
        const int shortBy = ourTop < 0 ? refBottom - refTop + 1 : std::max(ourTop - refTop, refBottom - ourBottom);
        if (shortBy > 2) ++shortColumns;
        shortMax = std::max(shortMax, shortBy);
    }
    // The line's ink, ours over the reference's: how much each darkens the chart without the line.
    double ourInk = 0, referenceInk = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        ourInk += std::max(0, int(none[i]) - int(a[i]));
        referenceInk += std::max(0, int(none[i]) - int(b[i]));
    }
    std::printf("ink_ratio=%.4f\n", referenceInk > 0 ? ourInk / referenceInk : 0.0);
    std::printf("reference_ms=%.2f stroke_ms=%.2f\n", referenceMs, strokeMs);
    std::printf("black_where_white=%zu white_where_black=%zu short_columns=%d short_max_px=%d differing_pct=%.4f\n", blackWhereWhite,
                whiteWhereBlack, shortColumns, shortMax, 100.0 * double(differing) / double(a.size() / 4));
    return 0;
}
