#pragma once

// The checks a verification makes of every column of every row, beyond what reading needs: a
// column's descriptor agrees with its type, a fixed value lies in the row's fixed area, a variable
// value NULL in the null mask holds no bytes, a text or binary value fits its column, and a long
// value's pieces hold exactly the length its field records.

#include "platform/jet/long_value.h"
#include "platform/jet/table_definition.h"

#include <optional>
#include <string>
#include <vector>

namespace jet {

// What is wrong with the descriptor of `column`, or nullopt.
std::optional<std::string> columnDefinitionFault(const ColumnDefinition& column);

struct RowFault {
    std::size_t column = 0; // position in the definition's columns; their count for the whole row
    std::string what;
};

// The first fault of the row `row` of a table of `definition`. Columns at the positions
// `skipped` (their descriptors are faulty) are not checked.
std::optional<RowFault> checkRow(const TableDefinition& definition, ConstBytes row,
                                 const std::vector<bool>& skipped, LongValueReader& longValues);

} // namespace jet
