// The chart-to-png example: how it reads a CSV file, and the two charts it draws of it.
// TINCTURA_RENDER_DIR keeps the pictures.
#include "../core/RenderTestSupport.h"
#include "Charts.h"
#include "Program.h"
#include "Table.h"

#include "charting/bar_line/LineChartDataSet.h"
#include "charting/pie_radar/PieChartDataSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <unistd.h>

using namespace chart_to_png;
using namespace charting::testing;

namespace {

// Writes the text to a new file in the temporary directory and returns its path. The process id
// and a counter that rises with each call keep two calls, or two test processes run at once, from
// sharing a file.
std::string csvFile(const std::string& text) {
    static int count = 0;
    const auto path = std::filesystem::temp_directory_path() /
                      ("chart-to-png-" + std::to_string(getpid()) + "-" + std::to_string(++count) + ".csv");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is returned and read.
    std::ofstream(path) << text;
    return path.string();
}

// Reads the example's own sample.csv from TINCTURA_SOURCE_DIR, or from the working directory when
// that is unset. A file that cannot be read records a failure with the reader's message and yields
// an empty Table, so the caller's count check fails rather than the test crashing.
Table sampleTable() {
    const char* source = std::getenv("TINCTURA_SOURCE_DIR");
    const std::string root = source ? source : ".";
    ReadResult read = readCsv(root + "/examples/chart-to-png/sample.csv");
    EXPECT_TRUE(read.table) << read.error;
    return read.table.value_or(Table{});
}

// The leftmost and rightmost pixel columns with anything but white, in points.
std::pair<double, double> inkSpan(const kit::Image& image) {
    // Four bytes per pixel, red, green, blue and alpha in turn; only the first three are looked
    // at.
    const auto px = image.rgbaBytes();
    // The height comes from the byte count: a 600-pixel-wide image of 960000 bytes has 960000 / 4
    // / 600 = 400 rows.
    const int w = image.pixelWidth(), h = static_cast<int>(px.size() / 4 / std::size_t(w));
    // An empty span to start with: if no pixel is inked, left stays at the pixel width and right
    // at -1.
    int left = w, right = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y * w + x) * 4;
            // A pixel counts as ink when any colour channel is below 250, so faint antialiasing
            // next to white still counts.
            if (px[i] < 250 || px[i + 1] < 250 || px[i + 2] < 250) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    // Pixels per point, taken from the pixel width over chartWidth; this holds only for an image
    // of a chart chartWidth points wide.
    const double scale = double(w) / chartWidth;
    // right + 1 takes in the whole last inked column: at scale 2, columns 10 to 19 give 5 to 10
    // points.
    return {left / scale, (right + 1) / scale};
}

} // namespace

// Each text goes through readCsv alone. Empty, "nan" and " NaN " fields become NaN gaps, and a
// blank line is skipped. Infinite values, including 1e999, which overflows when parsed, are
// refused with the file's 1-based line number.
TEST(ChartToPngCsv, MissingValuesAreGapsAndInfiniteOnesAreRefusedWithTheirRow) {
    struct Case {
        const char* text;
        std::vector<double> values; // NaN: missing
        const char* error;          // part of the message when the file is refused
    };
    const double gap = std::nan("");
    const Case cases[] = {
        {"month,rain\nJan,3\nFeb,\nMar,nan\nApr, NaN \nMay,4\n", {3, gap, gap, gap, 4}, nullptr},
        {"a,1\nb,2\r\nc,\r\n", {1, 2, gap}, nullptr},
        {"5\n\n7\n", {5, 7}, nullptr},
        {"a,1\nb,2\nc,inf\n", {}, ":3: an infinite value"},
        {"a,-Infinity\n", {}, ":1: an infinite value"},
        {"a,1\nb,1e999\n", {}, ":2: an infinite value"},
        {"a,1\nb,x\n", {}, ":2: not a number: x"},
    };
    // SCOPED_TRACE attaches the file's text to every failure reported inside this iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ReadResult read = readCsv(csvFile(c.text));
        // Only a part of the message is matched, so the path before ":row:" does not matter.
        if (c.error) {
            EXPECT_FALSE(read.table);
            EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
            continue;
        }
        // ASSERT returns from the whole test, so a failing case ends the cases after it too.
        ASSERT_TRUE(read.table) << read.error;
        ASSERT_EQ(read.table->points.size(), c.values.size());
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            // NaN never equals itself, so a gap is checked with isnan instead of EXPECT_EQ.
            if (std::isnan(c.values[i])) EXPECT_TRUE(std::isnan(read.table->points[i].value)) << i;
            else EXPECT_EQ(read.table->points[i].value, c.values[i]) << i;
        }
    }
    // With a header row, its second field names the values and its first data row gives the first
    // label.
    EXPECT_EQ(readCsv(csvFile("month,rain\nJan,3\n")).table->name, "rain");
    EXPECT_EQ(readCsv(csvFile("month,rain\nJan,3\n")).table->points.front().label, "Jan");
}

// Quotes as spreadsheets write them. A doubled quote inside quotes is one quote, commas and
// newlines inside quotes stay in the label, and spaces around a quoted field are dropped. A quote
// in an unquoted field is a plain character. With no header row, the values are named "Values".
TEST(ChartToPngCsv, QuotedFieldsAreReadAsSpreadsheetsWriteThem) {
    struct Case {
        const char* text;
        std::vector<std::string> labels;
        const char* name;  // the header's name of the values
    };
    const Case cases[] = {
        {"\"Ultramarine, French\",42\n", {"Ultramarine, French"}, "Values"},
        {"\"Say \"\"blue\"\"\",1\n\"\",2\n", {"Say \"blue\"", ""}, "Values"},
        {"pigment,\"grams, dry\"\r\n \"Cadmium red\" ,\"20\"\r\n", {"Cadmium red"}, "grams, dry"},
        {"\"Two\nlines\",3\nnext,4\n", {"Two\nlines", "next"}, "Values"},
        // A quote inside an unquoted label is a letter of it.
        {"5\"x7\",1\n", {"5\"x7\""}, "Values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ReadResult read = readCsv(csvFile(c.text));
        ASSERT_TRUE(read.table) << read.error;
        std::vector<std::string> labels;
        for (const auto& p : read.table->points) labels.push_back(p.label);
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(read.table->name, c.name);
    }
    // The comma inside the quoted label does not shift the fields: the value is still the second
    // field's 42.
    EXPECT_EQ(readCsv(csvFile("\"Ultramarine, French\",42\n")).table->points.front().value, 42);

    // What the user sees: the legend names the pigments without quote marks.
    const ReadResult pigments =
        readCsv(csvFile("pigment,grams\n\"Ultramarine, French\",42\n\"Burnt sienna\",20\nTitanium white,30\n"));
    ASSERT_TRUE(pigments.table) << pigments.error;
    // The pie's legend holds one entry per row, in row order, named by its label.
    auto pie = pieChart(*pigments.table);
    std::vector<std::string> names;
    // label() is optional; value_or("") turns a missing one into a mismatch instead of an access
    // to an empty optional.
    for (const auto& e : pie->legend()->entries()) names.push_back(e->label().value_or(""));
    EXPECT_EQ(names, (std::vector<std::string>{"Ultramarine, French", "Burnt sienna", "Titanium white"}));
    // keepRender writes a file only when TINCTURA_RENDER_DIR is set; otherwise these renders are
    // only drawn.
    keepRender(renderChart(*pie), "chart-to-png-quoted-pie.png");
    keepRender(renderChart(*lineChart(*pigments.table)), "chart-to-png-quoted-line.png");

    // A quote left open, or text after a closing one, is refused with the row it starts on.
    const std::pair<const char*, const char*> refused[] = {
        {"a,1\n\"Ultramarine, French,42\nb,2\n", ":2: a quote opened here is never closed"},
        {"\"Ultramarine\" French,42\n", ":1: text after a closing quote: French,42"},
    };
    // The row named is the one the quote opens on, even though the open quote runs on to the end
    // of the file.
    for (const auto& [text, error] : refused) {
        SCOPED_TRACE(text);
        const ReadResult read = readCsv(csvFile(text));
        EXPECT_FALSE(read.table);
        EXPECT_NE(read.error.find(error), std::string::npos) << read.error;
    }
}

// run takes the picture's path, then "--csv" and the input, and writes its messages to the given
// stream. It returns the exit status.
TEST(ChartToPngProgram, EveryFileIsChartedAsWrittenOrRefusedWithItsRowAndWhy) {
    // Each file as some program writes it: the rows it holds, or the refusal (on standard error, with
    // a status that is not 0 and no picture). A good file is charted without a word.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> labels; // of a good file, with its values
        std::vector<double> values;
        const char* error; // part of the refusal
    };
    // The bytes the case names call "mark", put before the first row.
    const std::string bom = "\xEF\xBB\xBF";
    // Each case is a line-ending style, a use of the mark, a separator or a refusal. In "mixed
    // ends", "\r\n" is one line end and the "\r" after it ends a blank line, so four rows come
    // out. The separator is taken from the first row. Semicolons make the comma the decimal mark,
    // so "12,5" is 12.5 and "0,375e1" is 3.75. "decimal commas, one column" is refused because its
    // first row has one field and "12,5" splits into two. A CR inside quotes is read as "\n".
    const Case cases[] = {
        {"LF", "pigment,grams\nTitanium white,120\nIvory black,6\n", {"Titanium white", "Ivory black"}, {120, 6}, nullptr},
        {"CRLF", "pigment,grams\r\nTitanium white,120\r\nIvory black,6\r\n", {"Titanium white", "Ivory black"}, {120, 6}, nullptr},
        {"CR", "pigment,grams\rTitanium white,120\rIvory black,6\r", {"Titanium white", "Ivory black"}, {120, 6}, nullptr},
        {"mixed ends, no last end", "a,1\rb,2\r\n\rc,3\nd,4", {"a", "b", "c", "d"}, {1, 2, 3, 4}, nullptr},
        {"CR in a quoted label", "\"Two\rlines\",3\rnext,4\r", {"Two\nlines", "next"}, {3, 4}, nullptr},
        {"mark, quoted label", bom + "\"Ultramarine, French\",42\n", {"Ultramarine, French"}, {42}, nullptr},
        {"mark, header", bom + "pigment,grams\r\nTitanium white,120\r\n", {"Titanium white"}, {120}, nullptr},
        {"mark, bare values", bom + "5\n7\n", {"1", "2"}, {5, 7}, nullptr},
        {"thousands unquoted", "pigment,grams\nTitanium white,1,200\n", {}, {},
         ":2: 3 fields, but a row holds a label and a value: put a label or a number that holds a comma in double quotes"},
        {"third column", "pigment,grams,price\nTitanium white,120,9\n", {}, {}, ":1: 3 fields"},
        {"third column, CR", "Titanium white,120\rIvory black,6,2\r", {}, {}, ":2: 3 fields"},
        {"thousands quoted", "pigment,grams\nTitanium white,\"1,200\"\n", {}, {}, ":2: not a number: 1,200"},
        {"bad row after CRs", "a,1\rb,2\rc,x\r", {}, {}, ":3: not a number: x"},
        {"blank lines before the header", "\n \npigment,grams\nTitanium white,120\n", {"Titanium white"}, {120}, nullptr},
        {"header over rows of two fields", "grams\nTitanium white,120\n", {}, {}, ":2: 2 fields, but the first row has 1"},
        // As spreadsheets write where the comma is the decimal mark: semicolons separate the fields.
        {"semicolons", "Pigment;Gramm\nTitanweiss;12,5\nElfenbeinschwarz;6,25\nUltramarin;3,75\n",
         {"Titanweiss", "Elfenbeinschwarz", "Ultramarin"}, {12.5, 6.25, 3.75}, nullptr},
        {"semicolons, no header", "Titanweiss;12,5\nUltramarin;3,75\n", {"Titanweiss", "Ultramarin"}, {12.5, 3.75}, nullptr},
        {"semicolons, mark, CRLF", bom + "Pigment;Gramm\r\nTitanweiss;12,5\r\nUltramarin;3\r\n", {"Titanweiss", "Ultramarin"},
         {12.5, 3}, nullptr},
        {"semicolons, quoted", "\"Titan;weiss\";\"12,5\"\nUltramarin, fein;0,375e1\n\"Zwei\r\"\"Zeilen\"\"\";1\n",
         {"Titan;weiss", "Ultramarin, fein", "Zwei\n\"Zeilen\""}, {12.5, 3.75, 1}, nullptr},
        {"semicolons, thousands", "Pigment;Gramm\nTitanweiss;1.200,5\n", {}, {},
         ":2: not a number where semicolons separate the fields: 1.200,5 (the decimal mark is a comma, and a number has no "
         "thousands separators"},
        {"semicolons, decimal point", "Titanweiss;12,5\nUltramarin;3.75\n", {}, {}, ":2: not a number where semicolons"},
        {"semicolons, decimal point first", "Titanweiss;12.5\n", {}, {}, ":1: not a number where semicolons"},
        {"semicolons, a third field", "Pigment;Gramm\nTitan;weiss;12,5\n", {}, {},
         ":2: 3 fields, but a row holds a label and a value: put a label that holds a semicolon in double quotes"},
        {"semicolons, then commas", "Pigment;Gramm\nTitanweiss;12,5\nUltramarin,3.75\n", {}, {},
         ":3: 1 field, but the first row has 2: every row holds a label and a value, or a value alone, separated by "
         "semicolons as in the first row"},
        {"commas, then semicolons", "pigment,grams\nTitanium white,12.5\nUltramarin;3,75\n", {}, {},
         ":3: a semicolon outside quotes, but the first row separates its fields with commas"},
        {"commas, a quoted semicolon", "pigment,grams\n\"Titan;weiss\",12.5\n", {"Titan;weiss"}, {12.5}, nullptr},
        {"decimal commas, one column", "Gramm\n12,5\n6,25\n", {}, {}, ":2: 2 fields, but the first row has 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The picture goes next to its CSV file, so each case writes to its own path.
        const std::string csv = csvFile(c.text), png = csv + ".png";
        std::ostringstream err;
        const int status = run({png, "--csv", csv}, err);
        // Existence is read before the file is removed, so no picture is left over for a later
        // case to find.
        const bool written = std::filesystem::exists(png);
        std::filesystem::remove(png);
        // A refused file must give a nonzero status and the expected message, and must write no
        // picture.
        if (c.error) {
            EXPECT_NE(status, 0);
            EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
            EXPECT_FALSE(written);
            continue;
        }
        // A good file is charted silently: status 0, nothing on the error stream, and a picture
        // written.
        EXPECT_EQ(status, 0);
        EXPECT_EQ(err.str(), "");
        EXPECT_TRUE(written);
        // Reads the same file again with readCsv to compare its rows with the case's labels and
        // values.
        const ReadResult read = readCsv(csv);
        ASSERT_TRUE(read.table) << read.error;
        std::vector<std::string> labels;
        std::vector<double> values;
        for (const auto& p : read.table->points) labels.push_back(p.label), values.push_back(p.value);
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(values, c.values);
    }
}

TEST(ChartToPngProgram, AFileOfSemicolonsAndDecimalCommasIsChartedWithItsNumbers) {
    const std::string csv = csvFile("Pigment;Gramm\nTitanweiss;12,5\nElfenbeinschwarz;6,25\nUltramarin;3,75\n");
    const ReadResult read = readCsv(csv);
    ASSERT_TRUE(read.table) << read.error;
    // The header's second field, "Gramm", names the table.
    EXPECT_EQ(read.table->name, "Gramm");
    auto pie = pieChart(*read.table);
    keepRender(renderChart(*pie), "chart-to-png-semicolons-pie.png");
    std::vector<std::string> names;
    for (const auto& e : pie->legend()->entries()) names.push_back(e->label().value_or(""));
    EXPECT_EQ(names, (std::vector<std::string>{"Titanweiss", "Elfenbeinschwarz", "Ultramarin"}));
    // 12.5, 6.25 and 3.75 of 22.5 g: Ultramarin is a sixth of the pie.
    const auto& angles = pie->drawAngles();
    ASSERT_EQ(angles.size(), 3u);
    EXPECT_NEAR(angles[0], 200, 1e-6);
    EXPECT_NEAR(angles[1], 100, 1e-6);
    EXPECT_NEAR(angles[2], 60, 1e-6);

    // The picture the example writes, kept for a look.
    const char* dir = std::getenv("TINCTURA_RENDER_DIR");
    // With a render directory the picture is kept there; otherwise it goes beside the CSV file and
    // is removed afterwards.
    const std::string png = dir ? std::string(dir) + "/chart-to-png-semicolons.png" : csv + ".png";
    std::ostringstream err;
    EXPECT_EQ(run({png, "--csv", csv}, err), 0);
    EXPECT_EQ(err.str(), "");
    if (!dir) std::filesystem::remove(png);
}

TEST(ChartToPngCharts, LabelsKeepClearOfTheOtherChartAndTheAreaEndsOnALabelledValue) {
    // The sample file holds five rows; the checks below rely on its values running from 5 to 50.
    const Table sample = sampleTable();
    ASSERT_EQ(sample.points.size(), 5u);
    auto line = lineChart(sample);
    auto pie = pieChart(sample);
    const kit::Image lineImage = renderChart(*line), pieImage = renderChart(*pie);
    keepRender(lineImage, "chart-to-png-line.png");
    keepRender(pieImage, "chart-to-png-pie.png");
    // Side by side, the line chart's last label and the pie's legend stand well apart: closer, the
    // label reads as the legend's first name.
    const auto [lineLeft, lineRight] = inkSpan(lineImage);
    const auto [pieLeft, pieRight] = inkSpan(pieImage);
    // The line chart's ink starts at least 2 points in from its left edge.
    EXPECT_GE(lineLeft, 2);
    // With the pie placed chartWidth points to the right of the line chart, its ink starts at
    // chartWidth + pieLeft. The gap from the line chart's last inked column must be at least 16
    // points.
    EXPECT_GE(chartWidth + pieLeft - lineRight, 16) << "line chart ink ends at " << lineRight << ", the pie's starts at " << pieLeft;

    // Values from 5 to 50: the area reaches down to zero, which the axis labels.
    const auto axis = line->leftAxis();
    // For values from 5 to 50 the axis starts at 0, the first label is 0, and the area is filled
    // down to that same 0.
    EXPECT_EQ(axis->axisMinimum(), 0);
    EXPECT_EQ(axis->entries().front(), 0);
    const auto& set = dynamic_cast<const charting::LineChartDataSet&>(*line->data()->dataSets().front());
    EXPECT_EQ(set.fillFormatter()->getFillLinePosition(set, *line), 0);
}

// Values between 1005 and 1047, then the same values negated. The area's end is the axis minimum
// for positive values and the maximum for negative ones.
TEST(ChartToPngCharts, FarFromZeroTheAreaEndsOnTheLabelNextToTheValues) {
    for (const double sign : {1.0, -1.0}) {
        Table table;
        for (const double v : {1012.0, 1047.0, 1031.0, 1005.0})
            table.points.push_back({std::to_string(table.points.size()), sign * v});
        auto line = lineChart(table);
        const auto axis = line->leftAxis();
        const double end = sign > 0 ? axis->axisMinimum() : axis->axisMaximum();
        SCOPED_TRACE("area ends at " + std::to_string(end));
        // The end lies between 900 and 1005 in size: below the smallest value, but not pulled down
        // to zero.
        EXPECT_GT(std::abs(end), 900);
        EXPECT_LE(std::abs(end), 1005);
        const auto& labels = axis->entries();
        // The end must be one of the axis labels, compared within 1e-9 to allow for rounding.
        EXPECT_TRUE(std::ranges::any_of(labels, [&](double v) { return std::abs(v - end) < 1e-9; }));
        const auto& set = dynamic_cast<const charting::LineChartDataSet&>(*line->data()->dataSets().front());
        EXPECT_EQ(set.fillFormatter()->getFillLinePosition(set, *line), end);
    }
}

// Gaps at indices 2 and 5, and a last value, 25, whose neighbour before it is a gap.
TEST(ChartToPngCharts, AMissingValueBreaksTheLineAndItsArea) {
    Table table;
    for (const double v : {10.0, 20.0, std::nan(""), 30.0, 40.0, std::nan(""), 25.0})
        table.points.push_back({std::to_string(table.points.size()), v});
    auto line = lineChart(table);
    const kit::Image image = renderChart(*line);
    keepRender(image, "chart-to-png-gaps.png");
    // Blue (line, circles or area) in the content's pixel columns at each index.
    const auto px = image.rgbaBytes();
    const int w = image.pixelWidth();
    // The value-to-pixel matrix maps an index to x in points; times 2 gives the pixel column at
    // renderChart's default scale.
    const kit::AffineTransform m = line->getTransformer(charting::AxisDependency::left)->valueToPixelMatrix();
    const kit::Rect content = line->viewPortHandler()->contentRect();
    const auto blueAt = [&](double index) {
        const int x = static_cast<int>(m.apply(kit::Point{index, 0}).x * 2);
        int blue = 0;
        // Scans the content's pixel rows, leaving out two pixel rows at its top and bottom.
        for (int y = static_cast<int>(content.minY() * 2) + 2; y < static_cast<int>(content.maxY() * 2) - 2; ++y) {
            const std::size_t i = std::size_t(y * w + x) * 4;
            // A pixel counts as blue when its blue channel is more than 40 above its red one.
            if (px[i + 2] > px[i] + 40) ++blue;
        }
        return blue;
    };
    // Index 1 lies between 10 and 20 and index 3.5 between 30 and 40, so both are drawn. Indices 2
    // and 5 are the gaps and stay free of blue.
    EXPECT_GT(blueAt(1), 0);
    EXPECT_EQ(blueAt(2), 0);
    EXPECT_GT(blueAt(3.5), 0);
    EXPECT_EQ(blueAt(5), 0);
    // The value alone at the end shows as its circle.
    EXPECT_GT(blueAt(6), 0);
    // Its bounds come from the values only: 40 is within the axis.
    EXPECT_GE(line->leftAxis()->axisMaximum(), 40);
}

TEST(ChartToPngCharts, TwelveSlicesEachHaveAColourAndANameOfTheirOwnAndPercentagesStayInsideThem) {
    // Shares from 20 % down to 2.6 %: the narrow ones have no room for their percentage.
    const double shares[] = {20, 15, 12.6, 10, 8.4, 7.4, 6, 5.5, 4.8, 4.2, 3.5, 2.6};
    // The name "share" comes first, then no points yet.
    Table table{"share", {}};
    for (std::size_t i = 0; i < std::size(shares); ++i) table.points.push_back({"row " + std::to_string(i + 1), shares[i]});
    auto pie = pieChart(table);
    const kit::Image image = renderChart(*pie);
    keepRender(image, "chart-to-png-pie-12.png");

    // Every slice has a legend entry of its name and colour.
    const auto& legend = pie->legend()->entries();
    ASSERT_EQ(legend.size(), 12u);
    // Each legend label is compared with its row's label, in row order.
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(legend[i]->label(), table.points[i].label);

    // Each slice's colour as drawn near the rim, far from its neighbours' (the last's neighbour is the first).
    constexpr double toRadians = std::numbers::pi / 180;
    const kit::Point centre = pie->centerCircleBox();
    const double radius = pie->radius(), hole = radius * pie->holeRadiusPercent();
    const auto& drawn = pie->drawAngles();
    const auto& ends = pie->absoluteAngles();
    ASSERT_EQ(drawn.size(), 12u);
    const auto pixel = [&](kit::Point at) { return image.pixelRGBA(int(at.x * 2), int(at.y * 2)); };
    std::vector<std::array<std::uint8_t, 4>> colours;
    for (std::size_t i = 0; i < 12; ++i) {
        // A slice's middle angle in degrees: the chart's rotation plus the slice's end angle, less
        // half its drawn angle. It is then turned into radians.
        const double middle = (pie->rotationAngle() + ends[i] - drawn[i] / 2) * toRadians;
        // The colour is sampled at 93 % of the radius, on the slice's middle line.
        colours.push_back(pixel({centre.x + 0.93 * radius * std::cos(middle), centre.y + 0.93 * radius * std::sin(middle)}));
    }
    const auto apart = [&](std::size_t i, std::size_t j) {
        const auto &a = colours[i], &b = colours[j];
        return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    };
    for (std::size_t i = 0; i < 12; ++i) {
        // Distance in RGB space: neighbours, including the twelfth and the first through % 12,
        // must be more than 60 apart. Any two slices must be more than 45 apart.
        EXPECT_GT(apart(i, (i + 1) % 12), 60) << "slices " << i + 1 << " and " << (i + 1) % 12 + 1 << " read as one";
        for (std::size_t j = i + 1; j < 12; ++j) EXPECT_GT(apart(i, j), 45) << "slices " << i + 1 << " and " << j + 1;
    }

    // The percentages' ink (the picture less the one without them) keeps off every slice edge, the
    // hole and the rim.
    auto& set = dynamic_cast<charting::PieChartDataSet&>(*pie->data()->dataSets().front());
    // Turns the values off on the set itself and draws again; the pixels that differ are the
    // percentages' ink.
    set.setDrawValuesEnabled(false);
    const kit::Image bare = renderChart(*pie);
    const auto inked = image.rgbaBytes(), plain = bare.rgbaBytes();
    const int width = image.pixelWidth();
    int inkPixels = 0;
    for (std::size_t i = 0; i < inked.size(); i += 4) {
        // A pixel whose summed channel difference is under 30 counts as unchanged.
        if (std::abs(int(inked[i]) - int(plain[i])) + std::abs(int(inked[i + 1]) - int(plain[i + 1])) +
                std::abs(int(inked[i + 2]) - int(plain[i + 2])) < 30)
            continue;
        ++inkPixels;
        // Byte index to pixel: i / 4 % width is the column and i / 4 / width the row. Adding 0.5
        // takes the pixel's centre, and / 2 turns pixels into points.
        const kit::Point at{(double(i / 4 % std::size_t(width)) + 0.5) / 2, (double(i / 4 / std::size_t(width)) + 0.5) / 2};
        const double dx = at.x - centre.x, dy = at.y - centre.y, r = std::hypot(dx, dy);
        // Ink must lie more than one point inside the ring: beyond the hole and within the rim.
        ASSERT_TRUE(r > hole + 1 && r < radius - 1) << "percentage ink off the ring at " << at.x << "," << at.y;
        for (std::size_t k = 0; k < 12; ++k) {
            // Each slice's edge is a ray from the centre at the rotation plus the slice's end
            // angle.
            const double edge = (pie->rotationAngle() + ends[k]) * toRadians;
            // along is the distance along the edge's direction and across the distance from it.
            // For an edge at 0 radians, a pixel at dx = 30, dy = 0.5 has along 30 and across 0.5,
            // and fails.
            const double along = dx * std::cos(edge) + dy * std::sin(edge);
            const double across = std::abs(-dx * std::sin(edge) + dy * std::cos(edge));
            ASSERT_FALSE(along > 0 && across < 1) << "a percentage runs over the edge after slice " << k + 1 << " at "
                                                   << at.x << "," << at.y;
        }
    }
    // More than 500 inked pixels show that the wide slices did draw their percentages.
    EXPECT_GT(inkPixels, 500) << "the wide slices show their percentages";
}

// Fifteen rows valued 1 to 5, three times over, 45 in all. The pie keeps eleven slices and joins
// the rest into a twelfth named "other".
TEST(ChartToPngCharts, BeyondTwelveRowsTheSmallestShareOneSliceNamedOther) {
    Table table{"share", {}};
    for (int i = 0; i < 15; ++i) table.points.push_back({"row " + std::to_string(i + 1), double(i % 5 + 1)});
    auto pie = pieChart(table);
    keepRender(renderChart(*pie), "chart-to-png-pie-15.png");
    const auto& entries = pie->legend()->entries();
    ASSERT_EQ(entries.size(), 12u);
    // The eleven largest in their order (the 5s, 4s and 3s, and the first two 2s), then the rest.
    const std::vector<std::string> expected = {"row 2", "row 3",  "row 4",  "row 5",  "row 7",  "row 8",
                                               "row 9", "row 10", "row 13", "row 14", "row 15", "other"};
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e->label().value_or(""));
    EXPECT_EQ(names, expected);
    const auto& set = *pie->data()->dataSets().front();
    double total = 0;
    // The sum stays 45, so joining the rows loses no value.
    for (std::int64_t i = 0; i < set.entryCount(); ++i) total += set.entryForIndex(i)->y();
    EXPECT_DOUBLE_EQ(total, 45);
    // Index 11 is "other": rows 1, 6 and 11 at 1 each, and row 12 at 2.
    EXPECT_DOUBLE_EQ(set.entryForIndex(11)->y(), 1 + 1 + 1 + 2);
}

// The axis reaches its labels by sums of its step, whose rounding errors must not show.
TEST(ChartToPngCharts, TheYAxisLabelsZeroAsZeroAndEveryValueWithTheDigitsOfItsStep) {
    struct Case {
        std::vector<double> values;
        std::vector<std::string> labels;
    };
    // Each case gives the lowest and highest values first and a third in between, then the labels
    // expected. Summing steps, as in -0.3 + 0.1 + 0.1 + 0.1, need not come out exactly 0, yet it
    // must read "0".
    const Case cases[] = {
        {{-0.3, 0.3, 0.1}, {"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3"}},
        {{-1.07, 1.07, 0.2}, {"-1.2", "-0.8", "-0.4", "0", "0.4", "0.8", "1.2"}},
        {{0.25, 1.5, 0.75}, {"0", "0.3", "0.6", "0.9", "1.2", "1.5"}},
        {{5, 50, 20}, {"0", "10", "20", "30", "40", "50"}},
        // Far from zero, a step smaller than the values' six digits still tells the labels apart.
        {{1000000.5, 1000002.5, 1000001}, {"1000000.8", "1000001.2", "1000001.6", "1000002", "1000002.4"}},
        {{-12e6, 31e6, 4e6}, {"-1e+07", "0", "1e+07", "2e+07", "3e+07"}},
        {{0.00002, 0.00009, 0.00005}, {"0", "2e-05", "4e-05", "6e-05", "8e-05"}},
    };
    for (const Case& c : cases) {
        Table table;
        for (const double v : c.values) table.points.push_back({std::to_string(table.points.size()), v});
        auto line = lineChart(table);
        const auto axis = line->leftAxis();
        std::vector<std::string> labels;
        // Labels are the axis's own entries, written by its own value formatter.
        for (const double v : axis->entries()) labels.push_back(axis->valueFormatter()->stringForValue(v, axis.get()));
        EXPECT_EQ(labels, c.labels) << "values from " << c.values[0] << " to " << c.values[1];
    }
}

// Each kind of left-out value is reported in one line. The line gives the count and the first five
// labels, then "and N more". A NaN field counts as no value, the same as an empty one.
TEST(ChartToPngProgram, EachKindOfValueLeftOutIsToldOnceWithHowManyAndTheFirstLabels) {
    struct Case {
        const char* name;
        std::string csv;
        std::string told;
    };
    // 1000 rows in turn empty, -2 and 5. Indices 0, 3 up to 999 give 334 empty rows, so "329 more"
    // after five labels. The -2 rows number 333, so "328 more".
    std::string many = "row,value\n";
    for (int i = 0; i < 1000; ++i) many += "r" + std::to_string(i) + (i % 3 == 0 ? ",\n" : i % 3 == 1 ? ",-2\n" : ",5\n");
    const Case cases[] = {
        {"one of each", "a,4\nb,\nc,-0.5\n",
         "chart-to-png: no value for b: a gap in the line, left out of the pie\n"
         "chart-to-png: the pie leaves out the negative value -0.5 (c)\n"},
        {"a few", "a,\nb,-1\nc,nan\nd,-2\ne,3\n",
         "chart-to-png: no value for 2 rows (a, c): gaps in the line, left out of the pie\n"
         "chart-to-png: the pie leaves out 2 negative values (b, d)\n"},
        {"a thousand rows", many,
         "chart-to-png: no value for 334 rows (r0, r3, r6, r9, r12 and 329 more): gaps in the line, left out of "
         "the pie\n"
         "chart-to-png: the pie leaves out 333 negative values (r1, r4, r7, r10, r13 and 328 more)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string csv = csvFile(c.csv);
        std::ostringstream err;
        EXPECT_EQ(run({csv + ".png", "--csv", csv}, err), 0);
        EXPECT_EQ(err.str(), c.told);
        std::filesystem::remove(csv + ".png");
        // Both the picture and the CSV file are removed after each case.
        std::filesystem::remove(csv);
    }
}

TEST(ChartToPngProgram, WhatIsShownFromAFileHasItsControlCharactersEscapedAndEveryScriptKept) {
    struct Case {
        const char* name;
        std::string csv;
        std::string told; // a part of standard error
    };
    const Case cases[] = {
        {"a cell that clears the screen and retitles the window", "label,value\na,1\nb,\x1b[2J\x1b]2\x07x\n",
         ":3: not a number: \\x1b[2J\\x1b]2\\x07x\n"},
        {"labels of empty values", "x,1\n\x1b[31mred,\n\"two\r\nlines\",\ntab\there,\n",
         "no value for 3 rows (\\x1b[31mred, two\\nlines, tab\\there)"},
        {"a C1 control and a byte that is not UTF-8", "x,1\na\xc2\x9b" "2J,\nb\x9b" "2J,\n",
         "no value for 2 rows (a\\u009b2J, b\\x9b2J)"},
        {"other scripts and DEL", "x,1\nŻółć kadmowa,\n群青,\n\xf0\x9f\x8e\xa8\x7f,\n",
         "no value for 3 rows (Żółć kadmowa, 群青, \xf0\x9f\x8e\xa8\\x7f)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string csv = csvFile(c.csv);
        std::ostringstream err;
        // The status is not checked, since the first case is refused and the others are charted.
        run({csv + ".png", "--csv", csv}, err);
        EXPECT_NE(err.str().find(c.told), std::string::npos) << err.str();
        // Every byte written must be a newline, printable ASCII or a byte of 0x80 and up, so UTF-8
        // text passes and DEL does not.
        for (const char byte : err.str())
            EXPECT_TRUE((static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7f) || byte == '\n') << int(byte);
        std::filesystem::remove(csv + ".png");
        std::filesystem::remove(csv);
    }
}
