#pragma once

// Reads every live row of a table by walking the data pages its usage map lists. Pages that no
// longer belong to the table (maps can be stale) are passed over. A row moved by an update leaves a
// pointer in its old place; the row is read through that pointer, and the moved copy is skipped
// where it lies, so each row is read once and in the table's own order.

#include "data_page.h"
#include "page_file.h"
#include "table_definition.h"

#include <functional>
#include <set>
#include <vector>

namespace jet {

// A row and the place its index entries point at: where it was first stored, which for a moved
// row is the pointer left behind.
struct ScannedRow {
    RowAddress address;
    Row values;
};

// Shown each row's address and stored bytes (those a moved row's pointer leads to) as it is read.
using RowVisitor = std::function<void(RowAddress, ConstBytes)>;

std::vector<ScannedRow> scanRows(const PageFile& file, const TableDefinition& definition,
                                 const RowVisitor& visit = {});
std::vector<Row> readRows(const PageFile& file, const TableDefinition& definition);

// The row that `slot`, a pointer left where a row of the table on `definitionPage` was first
// stored, leads to (through further pointers if need be); `slot` itself when it is no pointer.
// Each pointer target is recorded in `reached`; one reached before, a page of another table or a
// deleted row throws.
RowSlot followOverflow(const PageFile& file, std::uint32_t definitionPage, RowSlot slot,
                       std::set<std::uint32_t>& reached);

} // namespace jet
