#pragma once

// Splits one stored Jet 4.0 row into its values. A row carries its own column count, so rows
// written before a column was added simply lack it (the value is null). Values are located by the
// columns' fixed offsets and variable-column indexes, never by position, so deleted columns whose
// data the rows still carry are skipped.

#include "long_value.h"
#include "table_definition.h"

namespace jet {

FieldType fieldType(format::ColumnType type);

// One value per column of `definition`, in its order.
Row decodeRow(const TableDefinition& definition, ConstBytes row, LongValueReader& longValues);

} // namespace jet
