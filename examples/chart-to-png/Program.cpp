#include "Program.h"

#include "Charts.h"
#include "Escaped.h"
#include "Table.h"

#include "kit/graphics/Context.h"
#include "kit/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace chart_to_png {

namespace {

constexpr double scale = 2;
// The labels named where many values are left out: enough to find them, not a line a row.
constexpr std::size_t namedLabels = 5;

// One line on standard error. Labels, cells and paths come from files and the command line, so their
// control characters are shown escaped rather than sent to the terminal.
void tell(std::ostream& err, const std::string& message) { err << "chart-to-png: " << escaped(message) << "\n"; }

// "b", or "b, d, f", or "b, d, f, h, j and 49995 more".
std::string firstLabels(const std::vector<const Point*>& points) {
    std::string text;
    for (std::size_t i = 0; i < points.size() && i < namedLabels; ++i) text += (i ? ", " : "") + points[i]->label;
    if (points.size() > namedLabels) text += " and " + std::to_string(points.size() - namedLabels) + " more";
    return text;
}

// Each kind of value left out is told once, with how many there are and the first labels.
void tellLeftOut(const std::vector<Point>& points, std::ostream& err) {
    std::vector<const Point*> missing, negative;
    for (const Point& p : points)
        if (std::isnan(p.value)) missing.push_back(&p);
        else if (p.value < 0) negative.push_back(&p);
    if (missing.size() == 1)
        tell(err, "no value for " + missing[0]->label + ": a gap in the line, left out of the pie");
    else if (!missing.empty())
        tell(err, "no value for " + std::to_string(missing.size()) + " rows (" + firstLabels(missing) +
                      "): gaps in the line, left out of the pie");
    if (negative.size() == 1) {
        std::ostringstream value;
        value << negative[0]->value;
        tell(err, "the pie leaves out the negative value " + value.str() + " (" + negative[0]->label + ")");
    } else if (!negative.empty())
        tell(err, "the pie leaves out " + std::to_string(negative.size()) + " negative values (" +
                      firstLabels(negative) + ")");
}

} // namespace

int run(const std::vector<std::string>& args, std::ostream& err) {
    if (args.size() < 2) {
        err << "usage: chart-to-png OUT.png NUMBER...\n"
               "       chart-to-png OUT.png --csv FILE\n"
               "OUT.png may be /dev/stdout, to send the picture down a pipe\n";
        return 2;
    }
    const std::string& out = args[0];
    Table table;
    std::vector<Point>& points = table.points;
    if (args[1] == "--csv") {
        if (args.size() != 3) {
            tell(err, "--csv takes one file");
            return 2;
        }
        ReadResult read = readCsv(args[2]);
        if (!read.table) {
            tell(err, read.error);
            return 1;
        }
        table = std::move(*read.table);
    } else {
        for (std::size_t i = 1; i < args.size(); ++i) {
            auto value = number(args[i]);
            if (!value) {
                tell(err, "not a number: " + args[i]);
                return 2;
            }
            points.push_back({std::to_string(i), *value});
        }
    }
    if (std::ranges::all_of(points, [](const Point& p) { return std::isnan(p.value); })) {
        tell(err, "no numbers");
        return 1;
    }
    tellLeftOut(points, err);

    auto image = kit::Image::make(2 * chartWidth, chartHeight, scale, true);
    if (!image) {
        tell(err, "no room in memory for the picture");
        return 1;
    }
    {
        kit::Context context(*image);
        context.setFillColor(kit::Color::whiteColor());
        context.fillRect({0, 0, 2 * chartWidth, chartHeight});
        lineChart(table)->layer()->renderInContext(context);
        context.translate(chartWidth, 0);
        pieChart(table)->layer()->renderInContext(context);
    }
    std::string error;
    if (!image->savePNG(out, &error)) {
        tell(err, "cannot write " + out + ": " + error);
        return 1;
    }
    return 0;
}

} // namespace chart_to_png
