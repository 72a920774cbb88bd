#pragma once
// The line's stroke, shape and the chart's fixed ranges as the line probes take them on their command
// lines, read the same way by chartprobe and linefaith. Only library calls that older builds have too:
// the probes are built against them (build_probes.sh).
#include "charting/bar_line/BarLineChartViewBase.h"
#include "charting/bar_line/LineChartDataSet.h"
#include "charting/model/DefaultFillFormatter.h"
#include "charting/model/XAxis.h"
#include "charting/model/YAxis.h"
#include "kit/graphics/Context.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

struct LineFlags {
    static constexpr const char* usage =
        "[--join miter|round|bevel] [--miter-limit L] [--dash ON,OFF,...] [--dash-phase P]\n"
        "    [--mode linear|stepped|cubic|hbezier] [--fill] [--fill-line V] [--ymin A] [--ymax B] [--xmin A] [--xmax B]";

    // Left out: the context's own (a miter join, limit 10).
    std::optional<kit::LineJoin> join;
    std::optional<double> miterLimit;
    std::optional<std::vector<double>> dash;
    double dashPhase = 0;
    charting::LineChartDataSet::Mode mode = charting::LineChartDataSet::Mode::linear;
    bool fill = false;
    // Where the fill closes; left out: the chart's default (0, or the axis's near end).
    std::optional<double> fillLine;
    std::optional<double> yMin, yMax, xMin, xMax;

    // Takes the flag at argv[i] and its value (i moves past it): false for a flag not of these. A flag
    // of these with a bad or missing value calls `bad`.
    bool read(int argc, char** argv, int& i, void (*bad)()) {
        const std::string a = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) bad();
            return argv[++i];
        };
        const auto number = [&]() {
            const std::string s = value();
            char* end = nullptr;
            const double v = std::strtod(s.c_str(), &end);
            if (s.empty() || *end) bad();
            return v;
        };
        using Mode = charting::LineChartDataSet::Mode;
        if (a == "--join") {
            const std::string j = value();
            if (j == "miter") join = kit::LineJoin::miter;
            else if (j == "round") join = kit::LineJoin::round;
            else if (j == "bevel") join = kit::LineJoin::bevel;
            else bad();
        } else if (a == "--miter-limit") miterLimit = number();
        else if (a == "--dash") {
            std::vector<double> lengths;
            const std::string s = value();
            for (const char* p = s.c_str(); *p;) {
                char* end = nullptr;
                lengths.push_back(std::strtod(p, &end));
                if (end == p || (*end && *end != ',')) bad();
                p = *end == ',' ? end + 1 : end;
            }
            if (lengths.empty()) bad();
            dash = lengths;
        } else if (a == "--dash-phase") dashPhase = number();
        else if (a == "--mode") {
            const std::string m = value();
            if (m == "linear") mode = Mode::linear;
            else if (m == "stepped") mode = Mode::stepped;
            else if (m == "cubic") mode = Mode::cubicBezier;
            else if (m == "hbezier") mode = Mode::horizontalBezier;
            else bad();
        } else if (a == "--fill") fill = true;
        else if (a == "--fill-line") fillLine = number();
        else if (a == "--ymin") yMin = number();
        else if (a == "--ymax") yMax = number();
        else if (a == "--xmin") xMin = number();
        else if (a == "--xmax") xMax = number();
        else return false;
        return true;
    }

    bool fixesAxes() const { return yMin || yMax || xMin || xMax; }

    void applyTo(charting::LineChartDataSet& set) const {
        set.setMode(mode);
        if (dash) {
            set.setLineDashLengths(dash);
            set.setLineDashPhase(dashPhase);
        }
        set.setDrawFilledEnabled(fill);
        if (fillLine) {
            const double at = *fillLine;
            set.setFillFormatter(charting::DefaultFillFormatter::withBlock(
                [at](const charting::LineChartDataSetProtocol&, const charting::LineChartDataProvider&) { return at; }));
        }
    }

    // The chart's data must be set again (notifyDataSetChanged) for the ranges to hold.
    void applyTo(charting::BarLineChartViewBase& chart) const {
        if (yMin) chart.leftAxis()->setAxisMinimum(*yMin);
        if (yMax) chart.leftAxis()->setAxisMaximum(*yMax);
        if (xMin) chart.xAxis()->setAxisMinimum(*xMin);
        if (xMax) chart.xAxis()->setAxisMaximum(*xMax);
    }

    // The chart strokes its line with the context's join and miter limit.
    void applyTo(kit::Context& context) const {
        if (join) context.setLineJoin(*join);
        if (miterLimit) context.setMiterLimit(*miterLimit);
    }

    const char* joinName() const {
        if (!join) return "default";
        return *join == kit::LineJoin::round ? "round" : *join == kit::LineJoin::bevel ? "bevel" : "miter";
    }

    const char* modeName() const {
        using Mode = charting::LineChartDataSet::Mode;
        return mode == Mode::stepped ? "stepped" : mode == Mode::cubicBezier ? "cubic" : mode == Mode::horizontalBezier ? "hbezier" : "linear";
    }
};
