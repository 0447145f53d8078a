#pragma once

#include "platform/jet/jet.h"

#include <QByteArray>

namespace tandrel {

// The table of a parameter file as a JSON document (UTF-8, indented, ending in LF):
//   {"station": ..., "parameters": [{...}, ...]}
// "station" is the station field of the first row (null without rows); "parameters" holds one
// object per row in the table's order, with the row's fields as stored under "group", "number",
// "name", "readCode", "writeCode", "linkRange" and "value" (a text as a string, a number as a
// number, a null or a field the table lacks as null), "station" only where the row names another
// station than the first row, and "decimal": the value as the window's receive log shows it
// (a string such as "0100"; null for a row without a value).
QByteArray paramFileJson(const jet::Table& table);

} // namespace tandrel
