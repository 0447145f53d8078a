#pragma once

#include "platform/jet/jet.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace tandrel {

struct JsonImport {
    std::vector<jet::Row> rows; // in the table's field order
    QString fault;              // why the text cannot be read back, in English; empty when none
};

// The rows of a parameter file from the JSON that paramFileJson() writes: each object of
// "parameters" is one row, its fields under the keys paramFileJson() uses, a missing "station"
// taken from the document's. Keys that are no field ("decimal", "valueNumber") are passed over, as
// they are derived from the fields. A text longer than its field, a parameter number that is no
// whole number or a value of the wrong kind is a fault naming the object, counted from 1. The rows
// are not yet judged as the open judges them (readParamTable).
JsonImport paramFileRowsFromJson(const QByteArray& json);

} // namespace tandrel
