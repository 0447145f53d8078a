#pragma once

#include "parameter_description/parameter_description.h"
#include "platform/jet/jet.h"

#include <QByteArray>

namespace tandrel {

// The table of a parameter file as a JSON document (UTF-8, indented, ending in LF):
//   {"station": ..., "parameters": [{...}, ...]}
// "station" is the station field of the first row (null without rows); "parameters" holds one
// object per row in the table's order, with the row's fields as stored under "group", "number",
// "name", "readCode", "writeCode", "linkRange" and "value" (a text as a string, a number as a
// number, a null or a field the table lacks as null), "station" only where the row names another
// station than the first row, "decimal": the value as the window's receive log shows it (a
// string such as "0100"; null for a row without a value), and "valueNumber": the number of the
// value as the csv's "number" column gives it (with `description`, or none).
QByteArray paramFileJson(const jet::Table& table, const ParameterDescription* description);

} // namespace tandrel
