#pragma once

#include "model/value_rules.h"
#include "store/param_file_format.h"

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

// What is wrong with a CSV text read as a parameter set: the line it concerns and the reason, which
// each front end words. The other members hold what the reason names.
struct CsvFault {
    enum class Reason {
        NotUtf8,              // the line is not UTF-8 text
        TextAfterQuote,       // the field at `position` has text after its closing quote
        QuoteInUnquotedField, // a quote inside an unquoted field
        UnclosedQuote,        // a quoted field that begins on the line is not closed
        Empty,                // no header line: the text is empty
        UnknownColumn,        // the header's column `text` is no field of the parameter file
        ColumnTwice,          // the header names the column `text` twice
        MissingColumn,        // the header lacks the column of `field`
        FieldCount,           // `count` fields on the line, `limit` in the header
        NotWholeNumber,       // `field` is `text`, no whole number a Long field holds
        TooLong,              // `field` has `count` characters, the file holds at most `limit`
        NotANumber,           // `field` is `text`, which the open does not read as a number
        NotAValue,            // the open would load `text`, no value: `valueFault` says why
    };
    CsvFault(int atLine, Reason why) : line(atLine), reason(why) {}

    int line;
    Reason reason;
    param_file::FieldIndex field = param_file::kFieldCount;
    qsizetype position = 0; // from 1
    QString text;           // a column's name, or a field as it stands
    bool quoted = false;    // the field stood in quotes
    qsizetype count = 0;
    qsizetype limit = 0;
    ValueFault valueFault = ValueFault::NotFourHexDigits;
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
