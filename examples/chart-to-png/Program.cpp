#include "Program.h"

#include "Charts.h"
#include "Table.h"

#include "kit/graphics/Context.h"
#include "kit/graphics/Image.h"

#include <algorithm>
#include <cmath>

namespace chart_to_png {

namespace {

constexpr double scale = 2;
// The labels named where many values are left out: enough to find them, not a line a row.
constexpr std::size_t namedLabels = 5;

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
        err << "chart-to-png: no value for " << missing[0]->label << ": a gap in the line, left out of the pie\n";
    else if (!missing.empty())
        err << "chart-to-png: no value for " << missing.size() << " rows (" << firstLabels(missing)
            << "): gaps in the line, left out of the pie\n";
    if (negative.size() == 1)
        err << "chart-to-png: the pie leaves out the negative value " << negative[0]->value << " ("
            << negative[0]->label << ")\n";
    else if (!negative.empty())
        err << "chart-to-png: the pie leaves out " << negative.size() << " negative values (" << firstLabels(negative)
            << ")\n";
}

} // namespace

int run(const std::vector<std::string>& args, std::ostream& err) {
    if (args.size() < 2) {
        err << "usage: chart-to-png OUT.png NUMBER...\n"
               "       chart-to-png OUT.png --csv FILE\n";
        return 2;
    }
    const std::string& out = args[0];
    Table table;
    std::vector<Point>& points = table.points;
    if (args[1] == "--csv") {
        if (args.size() != 3) {
            err << "chart-to-png: --csv takes one file\n";
            return 2;
        }
        ReadResult read = readCsv(args[2]);
        if (!read.table) {
            err << "chart-to-png: " << read.error << "\n";
            return 1;
        }
        table = std::move(*read.table);
    } else {
        for (std::size_t i = 1; i < args.size(); ++i) {
            auto value = number(args[i]);
            if (!value) {
                err << "chart-to-png: not a number: " << args[i] << "\n";
                return 2;
            }
            points.push_back({std::to_string(i), *value});
        }
    }
    if (std::ranges::all_of(points, [](const Point& p) { return std::isnan(p.value); })) {
        err << "chart-to-png: no numbers\n";
        return 1;
    }
    tellLeftOut(points, err);

    auto image = kit::Image::make(2 * chartWidth, chartHeight, scale, true);
    if (!image) {
        err << "chart-to-png: no room in memory for the picture\n";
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
        err << "chart-to-png: cannot write " << out << ": " << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace chart_to_png
