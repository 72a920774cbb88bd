#include "CsvRecords.h"

#include <string_view>

namespace chart_to_png {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool isBlank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

} // namespace

bool CsvRecords::readLine(std::string& line) {
    line.clear();
    for (int c; (c = in_.get()) != std::istream::traits_type::eof();) {
        if (c == '\r' && in_.peek() == '\n') in_.get();
        if (c == '\r' || c == '\n') break;
        line += static_cast<char>(c);
    }
    if (line.empty() && !in_) return false;
    if (++line_ == 1 && line.starts_with(byteOrderMark)) line.erase(0, byteOrderMark.size());
    return true;
}

bool CsvRecords::next(CsvRecord& record) {
    std::string line;
    do {
        if (!readLine(line)) return false;
    } while (isBlank(line));
    record = {{}, line_, {}};
    std::string field;
    bool quoted = false;      // inside a quoted part of the field
    bool wasQuoted = false;   // the field had a quoted part: spaces after it are not its text
    for (std::size_t i = 0;; ++i) {
        if (i == line.size()) {
            if (!quoted) break;
            // A quoted field goes on over the line break.
            if (!readLine(line)) {
                record.error = "a quote opened here is never closed";
                return true;
            }
            field += '\n';
            i = std::size_t(-1);
            continue;
        }
        const char c = line[i];
        if (quoted) {
            if (c != '"') field += c;
            else if (i + 1 < line.size() && line[i + 1] == '"') field += line[++i];
            else quoted = false;
        } else if (c == ',') {
            record.fields.push_back(std::move(field));
            field.clear();
            wasQuoted = false;
        } else if (c == '"' && field.find_first_not_of(' ') == std::string::npos && !wasQuoted) {
            // A quote opens a field only at its start (after spaces); elsewhere it is a letter.
            field.clear();
            quoted = wasQuoted = true;
        } else if (wasQuoted && c != ' ') {
            record.error = "text after a closing quote: " + line.substr(i);
            return true;
        } else if (!wasQuoted) {
            field += c;
        }
    }
    record.fields.push_back(std::move(field));
    return true;
}

} // namespace chart_to_png
