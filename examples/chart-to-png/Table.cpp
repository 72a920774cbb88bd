#include "Table.h"

#include "CsvRecords.h"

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

// A cell's value: a number, missing, infinite, or not a number at all.
struct Cell {
    enum class Kind { number, missing, infinite, text } kind;
    double value = std::nan("");
};

Cell cell(std::string_view untrimmed) {
    const std::string_view text = trimmed(untrimmed);
    if (text.empty()) return {Cell::Kind::missing};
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

} // namespace

std::optional<double> number(std::string_view text) {
    const Cell c = cell(text);
    if (c.kind != Cell::Kind::number) return std::nullopt;
    return c.value;
}

ReadResult readCsv(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {std::nullopt, "cannot read " + path};
    Table table;
    CsvRecords records(in);
    for (CsvRecord record; records.next(record);) {
        const std::string where = path + ":" + std::to_string(record.row) + ": ";
        if (!record.error.empty()) return {std::nullopt, where + record.error};
        // A comma that was meant inside a label or a number would shift the value: refused, not guessed.
        if (record.fields.size() > 2)
            return {std::nullopt, where + std::to_string(record.fields.size()) +
                                      " fields, but a row holds a label and a value: put a label or a number that "
                                      "holds a comma in double quotes, as in \"Ultramarine, French\",42"};
        const std::string& text = record.fields.back();
        const Cell c = cell(text);
        if (c.kind == Cell::Kind::text && record.row == 1) {
            table.name = trimmed(text);
            continue;
        }
        if (c.kind == Cell::Kind::text) return {std::nullopt, where + "not a number: " + std::string(trimmed(text))};
        if (c.kind == Cell::Kind::infinite) return {std::nullopt, where + "an infinite value cannot be drawn"};
        const std::string label =
            record.fields.size() == 2 ? record.fields.front() : std::to_string(table.points.size() + 1);
        table.points.push_back({label, c.value});
    }
    return {std::move(table), {}};
}

} // namespace chart_to_png
