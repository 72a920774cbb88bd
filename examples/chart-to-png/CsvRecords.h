#pragma once
// The records of a CSV file as spreadsheets write them: fields split at commas; a field in double
// quotes may hold commas and line breaks, and "" in it stands for one quote. Lines end in LF, CRLF
// or CR alone; a UTF-8 byte-order mark at the start of the file is not part of the first field.
#include <istream>
#include <string>
#include <vector>

namespace chart_to_png {

struct CsvRecord {
    std::vector<std::string> fields;
    int row = 0;       // the line the record starts on
    std::string error; // why the record cannot be read (a quote left open), else empty
};

class CsvRecords {
public:
    explicit CsvRecords(std::istream& in) : in_(in) {}
    // The next record; false at the end of the file. Blank lines are skipped.
    bool next(CsvRecord& record);

private:
    // The next line without its line end; false at the end of the file.
    bool readLine(std::string& line);

    std::istream& in_;
    int line_ = 0;
};

} // namespace chart_to_png
