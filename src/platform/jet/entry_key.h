#pragma once

// The key an index gives a row: each indexed column's key in the index's column order, computed
// from the row's values the way Jet computes it. Where the engine does not know Jet's key (text
// under a sort order other than General, a character without a known code, a type whose key is
// not known), it says why instead.

#include "index_definition.h"
#include "index_page.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace jet {

struct RowKey {
    std::optional<KeyBytes> key;
    std::string notComputed; // why, when key is empty
};

// Position of column `number` in the table's column list, or the list's size.
std::size_t columnPosition(const TableDefinition& table, std::uint16_t number);

// `row` holds one value per column of `table`, in its order.
RowKey rowKey(const TableDefinition& table, const IndexDefinition& index, const Row& row);

// Whether every indexed column of `row` is NULL: an index that ignores nulls has no entry for it.
bool allKeyColumnsNull(const TableDefinition& table, const IndexDefinition& index, const Row& row);

} // namespace jet
