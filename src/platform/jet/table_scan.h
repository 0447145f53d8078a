#pragma once

// Reads every live row of a table by walking the data pages its usage map lists. Pages that no
// longer belong to the table (maps can be stale) are passed over. A row moved by an update leaves a
// pointer in its old place; the row is read through that pointer, and the moved copy is skipped
// where it lies, so each row is read once and in the table's own order.

#include "platform/jet/page_file.h"
#include "platform/jet/table_definition.h"

#include <vector>

namespace jet {

std::vector<Row> readRows(const PageFile& file, const TableDefinition& definition);

} // namespace jet
