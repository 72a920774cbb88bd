#include "CsvRecords.h"

#include <string_view>

namespace chart_to_png {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool isBlank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

} // namespace

// Splits one record, fed line by line, into fields at any of its separators outside quotes.
class FieldSplitter {
public:
    explicit FieldSplitter(std::string_view separators) : separators_(separators) {}

    void feed(std::string_view line);
    // A quoted field is open at the end of the last line: the record goes on over the line break.
    bool open() const { return quoted_ && error_.empty(); }
    // Whether the record was split at this separator somewhere.
    bool splitAt(char separator) const { return splitAt_.find(separator) != std::string::npos; }
    const std::string& error() const { return error_; }
    std::vector<std::string> fields() && {
        fields_.push_back(std::move(field_));
        return std::move(fields_);
    }

private:
    std::string_view separators_;
    std::vector<std::string> fields_;
    std::string field_;
    std::string splitAt_;
    std::string error_;
    bool fed_ = false;
    bool quoted_ = false;    // inside a quoted part of the field
    bool wasQuoted_ = false; // the field had a quoted part: spaces after it are not its text
};

void FieldSplitter::feed(std::string_view line) {
    if (!error_.empty()) return;
    if (fed_) field_ += '\n';
    fed_ = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted_) {
            if (c != '"') field_ += c;
            else if (i + 1 < line.size() && line[i + 1] == '"') field_ += line[++i];
            else quoted_ = false;
        } else if (separators_.find(c) != std::string_view::npos) {
            fields_.push_back(std::move(field_));
            field_.clear();
            wasQuoted_ = false;
            if (!splitAt(c)) splitAt_ += c;
        } else if (c == '"' && field_.find_first_not_of(' ') == std::string::npos && !wasQuoted_) {
            // A quote opens a field only at its start (after spaces); elsewhere it is a letter.
            field_.clear();
            quoted_ = wasQuoted_ = true;
        } else if (wasQuoted_ && c != ' ') {
            error_ = "text after a closing quote: " + std::string(line.substr(i));
            return;
        } else if (!wasQuoted_) {
            field_ += c;
        }
    }
}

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

bool CsvRecords::finishRecord(FieldSplitter& splitter, std::vector<std::string>* lines) {
    for (std::string line; splitter.open();) {
        if (!readLine(line)) return false;
        splitter.feed(line);
        if (lines) lines->push_back(line);
    }
    return true;
}

bool CsvRecords::next(CsvRecord& record) {
    std::string line;
    do {
        if (!readLine(line)) return false;
    } while (isBlank(line));
    record = {{}, line_, {}};
    // Both separators start a field in the first record, which says which one the file uses, and in
    // a file of commas, where a semicolon outside quotes is refused: a row written with semicolons
    // under a header of commas would otherwise be misread ("Titanium white;12,5" as 12 and 5).
    const bool first = !separatorKnown_;
    std::vector<std::string> lines; // of the first record, to split again
    if (first) lines.push_back(line);
    FieldSplitter splitter(separator_ == ',' ? ",;" : ";");
    splitter.feed(line);
    bool complete = finishRecord(splitter, first ? &lines : nullptr);
    if (first) {
        separatorKnown_ = true;
        separator_ = splitter.splitAt(';') ? ';' : ',';
        if (splitter.splitAt(',') && splitter.splitAt(';')) {
            // Commas in a file of semicolons are text.
            splitter = FieldSplitter(";");
            for (const std::string& l : lines) splitter.feed(l);
            complete = finishRecord(splitter, nullptr);
        }
    } else if (separator_ == ',' && splitter.splitAt(';')) {
        record.error = "a semicolon outside quotes, but the first row separates its fields with commas: put a "
                       "label that holds a semicolon in double quotes";
        return true;
    }
    record.error = !splitter.error().empty() ? splitter.error() : complete ? "" : "a quote opened here is never closed";
    record.fields = std::move(splitter).fields();
    return true;
}

} // namespace chart_to_png
