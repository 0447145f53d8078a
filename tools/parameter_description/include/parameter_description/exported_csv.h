#pragma once

#include "parameter_description/parameter_description.h"
#include "platform/jet/jet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The csv text that `tandrel-file export` writes, read back as the rows of a parameter set: the
// file's eight fields and the "number" column beside each value.

namespace tandrel {

// The column that export adds for the number of each value (value_number.h).
inline const QString kNumberColumn = QStringLiteral("number");

struct ExportedCsvRows {
    std::vector<jet::Row> rows; // in the table's field order, ready for writeParamFileRows
    QStringList faults;         // "FILE, line N: ...", each; then `rows` means nothing
    // With a description, each value outside its limits, as a fault: a command that writes the
    // rows refuses them, one that only compares them need not.
    QStringList outsideLimits;
};

// The rows of `csv` (store/param_file_csv_import.h), `path` naming it in the faults. The number
// column may be left out. In a row of a catalogue parameter, the value is the 設定値 field, four
// upper-case hexadecimal digits, or, where that is empty, the number field read as
// valueOfNumber() reads it with `description`; a row with both is refused when they disagree
// (a number that is the value's as export shows it with `description` or without one agrees).
// Every such fault is listed; of the faults that make the text no csv of the parameter file, the
// first. With a description, the values outside their limits are listed besides.
ExportedCsvRows rowsFromExportedCsv(const QByteArray& csv, const QString& path,
                                    const ParameterDescription* description);

} // namespace tandrel
