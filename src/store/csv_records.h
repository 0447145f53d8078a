#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tandrel {

struct CsvField {
    QString text;
    bool quoted = false; // so that "" (an empty text) differs from nothing at all
};

struct CsvRecord {
    int line = 0; // the line it begins on, from 1
    std::vector<CsvField> fields;
};

// What is wrong with a CSV text: the line it concerns and what, in English.
struct CsvFault {
    int line = 0;
    QString what;
};

struct CsvRecords {
    std::vector<CsvRecord> records;
    std::optional<CsvFault> fault; // set when the text is no CSV; then `records` means nothing
};

// Splits UTF-8 CSV text into records: a byte-order mark in front is dropped, lines end in LF or
// CR LF, fields are separated by commas, a quoted field may hold commas, doubled quotes and line
// breaks. Blank lines are no records. Invalid UTF-8, an unclosed quote, a quote inside an
// unquoted field and anything but a comma or a line end after a closing quote are faults.
CsvRecords readCsvRecords(const QByteArray& bytes);

} // namespace tandrel
