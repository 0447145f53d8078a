#pragma once

// Packs one row of a table laid out by layoutTable() into the bytes Jet 4.0 stores: the column
// count, the fixed area, the variable data, the end-of-data offset, the var-offset table in
// reverse and the var count, and the null mask. A NULL value clears its mask bit and takes no
// variable space; an empty text sets the bit and takes none either, so the two stay apart.
// Values are trusted to fit their columns: the public API checks user rows before packing.

#include "column_layout.h"
#include "platform/jet/jet.h"

#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace jet {

using Bytes = std::vector<std::uint8_t>;

// One column's value as the packer takes it. Integers go to Long, Integer and Byte columns,
// DateTime to date columns, Bytes to binary columns, bool to boolean columns.
using Cell = std::variant<Null, std::int32_t, QString, bool, DateTime, Bytes>;

Bytes packRow(const TableLayout& table, const std::vector<Cell>& cells);

} // namespace jet
