#pragma once
// The numbers to chart: read from the command line or a CSV file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chart_to_png {

struct Point {
    std::string label;
    double value; // NaN where the value is missing: a gap in the line, left out of the pie
};

struct Table {
    std::string name = "Values"; // what the values are: the CSV's column name when it has a header
    std::vector<Point> points;
};

// A finite number, with spaces around it; nothing else.
std::optional<double> number(std::string_view text);

struct ReadResult {
    std::optional<Table> table;
    std::string error; // why there is no table, naming the file and row
};

// "label,value" or a bare value per row; a first row whose value is not a number is a header, whose
// last column names the values. An empty value or "nan" is a missing one; an infinite value is refused.
// Fields may be quoted as spreadsheets write them ("Ultramarine, French"); a quote left open, and a row
// of more than two fields (an unquoted comma in a label or a number, or a further column) or of other
// fields than the first row, are refused. When the first row holds a semicolon outside quotes,
// semicolons separate the fields and the comma is the decimal mark ("Titanium white;12,5"); a number
// with a point is refused there, as "1.200" may be 1.2 or 1200.
ReadResult readCsv(const std::string& path);

} // namespace chart_to_png
