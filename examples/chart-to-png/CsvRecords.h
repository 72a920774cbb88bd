#pragma once
// The records of a CSV file as spreadsheets write them. Fields are split at commas, or at semicolons
// when the first record holds a semicolon outside quotes (as spreadsheets write where the comma is the
// decimal mark); in a file of commas a semicolon outside quotes is refused. A field in double quotes may hold separators and line breaks, and "" in it stands for
// one quote. Lines end in LF, CRLF or CR alone; a UTF-8 byte-order mark at the start of the file is not
// part of the first field.
#include <istream>
#include <string>
#include <vector>

namespace chart_to_png {

struct CsvRecord {
    std::vector<std::string> fields;
    int row = 0;       // the line the record starts on
    std::string error; // why the record cannot be read (a quote left open), else empty
};

class FieldSplitter;

class CsvRecords {
public:
    explicit CsvRecords(std::istream& in) : in_(in) {}
    // The next record; false at the end of the file. Blank lines are skipped.
    bool next(CsvRecord& record);
    // ',' or ';', as the first record says.
    char separator() const { return separator_; }

private:
    // The next line without its line end; false at the end of the file.
    bool readLine(std::string& line);
    // Feeds the splitter further lines while a quoted field is open, keeping them in `lines` when
    // given; false when the file ends first.
    bool finishRecord(FieldSplitter& splitter, std::vector<std::string>* lines);

    std::istream& in_;
    int line_ = 0;
    bool separatorKnown_ = false;
    char separator_ = ',';
};

} // namespace chart_to_png
