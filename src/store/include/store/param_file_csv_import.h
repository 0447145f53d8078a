#pragma once

#include "platform/jet/jet.h"
#include "store/csv_records.h"

#include <QByteArray>
#include <QStringList>

#include <optional>
#include <vector>

namespace tandrel {

struct CsvImport {
    std::vector<jet::Row> rows; // in the table's field order, ready for writeParamFileRows
    std::optional<CsvFault> fault;
};

// The rows of a parameter file from the CSV that paramFileCsv() prints (UTF-8 with or without a
// byte-order mark, LF or CR LF). The header names the eight fields, in any order, each once. A
// quoted field is a text, an unquoted empty one a null. A fault names the first line that the
// file could not hold or that the window would refuse to open: a missing or unknown column, a
// record with another number of fields, a parameter number that is no whole number, a link range
// that is no number, a text longer than its field, a row the open refuses (readParamTable: a link
// range that is no number, a value that is none, see value_rules.h). The columns named in
// `ownColumns` are the caller's, which reads them from the records itself: they may stand in the
// header once each, and are passed over.
CsvImport paramFileRowsFromCsv(const QByteArray& csv, const QStringList& ownColumns = {});

} // namespace tandrel
