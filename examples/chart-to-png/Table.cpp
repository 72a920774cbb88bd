#include "Table.h"

#include "CsvRecords.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace chart_to_png {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// A cell's value: a number, missing, infinite, not a number at all, or a number with a point where
// the comma is the decimal mark.
struct Cell {
    enum class Kind { number, missing, infinite, text, pointed } kind;
    double value = std::nan("");
};

Cell cell(std::string_view untrimmed, char decimalMark) {
    const std::string_view text = trimmed(untrimmed);
    if (text.empty()) return {Cell::Kind::missing};
    if (decimalMark == ',') {
        // The point is a thousands separator there ("1.200,5") or a decimal point written by some
        // other program ("12.5"): "1.200" could be 1.2 or 1200, so no number with a point is read.
        std::string digits(text);
        std::erase(digits, '.');
        std::erase(digits, ',');
        if (text.find('.') != std::string_view::npos && cell(digits, '.').kind == Cell::Kind::number)
            return {Cell::Kind::pointed};
        std::string withPoint(text);
        std::ranges::replace(withPoint, ',', '.');
        return cell(withPoint, '.');
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return {Cell::Kind::text};
    // Out of range, the value is left unset: beyond the largest double ("1e999") it is as unusable as
    // "inf", below the smallest it is as good as zero.
    if (error == std::errc::result_out_of_range) value = std::strtod(std::string(text).c_str(), nullptr);
    else if (error != std::errc()) return {Cell::Kind::text};
    if (std::isnan(value)) return {Cell::Kind::missing};
    if (std::isinf(value)) return {Cell::Kind::infinite};
    return {Cell::Kind::number, value};
}

std::string fields(std::size_t count) { return std::to_string(count) + (count == 1 ? " field" : " fields"); }

} // namespace

std::optional<double> number(std::string_view text) {
    const Cell c = cell(text, '.');
    if (c.kind != Cell::Kind::number) return std::nullopt;
    return c.value;
}

ReadResult readCsv(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {std::nullopt, "cannot read " + path};
    Table table;
    CsvRecords records(in);
    std::size_t width = 0; // the fields of the first row, which every row holds
    for (CsvRecord record; records.next(record);) {
        const std::string where = path + ":" + std::to_string(record.row) + ": ";
        if (!record.error.empty()) return {std::nullopt, where + record.error};
        const std::size_t count = record.fields.size();
        // A separator that was meant inside a label or a number would shift the value: refused, not guessed.
        const bool semicolons = records.separator() == ';';
        if (count > 2)
            return {std::nullopt,
                    where + fields(count) + ", but a row holds a label and a value: " +
                        (semicolons ? "put a label that holds a semicolon in double quotes, as in \"Ultramarine; French\";42"
                                    : "put a label or a number that holds a comma in double quotes, as in \"Ultramarine, "
                                      "French\",42")};
        const bool firstRow = width == 0;
        if (firstRow) width = count;
        if (count != width)
            return {std::nullopt, where + fields(count) + ", but the first row has " + std::to_string(width) +
                                      ": every row holds a label and a value, or a value alone, separated by " +
                                      (semicolons ? "semicolons" : "commas") + " as in the first row"};
        const std::string_view text = trimmed(record.fields.back());
        const Cell c = cell(text, semicolons ? ',' : '.');
        if (c.kind == Cell::Kind::text && firstRow) {
            table.name = text;
            continue;
        }
        if (c.kind == Cell::Kind::text) return {std::nullopt, where + "not a number: " + std::string(text)};
        if (c.kind == Cell::Kind::pointed)
            return {std::nullopt, where + "not a number where semicolons separate the fields: " + std::string(text) +
                                      " (the decimal mark is a comma, and a number has no thousands separators: 1200,5)"};
        if (c.kind == Cell::Kind::infinite) return {std::nullopt, where + "an infinite value cannot be drawn"};
        const std::string label = count == 2 ? record.fields.front() : std::to_string(table.points.size() + 1);
        table.points.push_back({label, c.value});
    }
    return {std::move(table), {}};
}

} // namespace chart_to_png
