#pragma once

// Where the parts of one stored Jet 4.0 row lie, checked against the row's length: the column
// count, the fixed area, the variable data with its offset table, and the null mask.

#include "table_definition.h"

#include <optional>
#include <vector>

namespace jet {

class RowLayout {
public:
    RowLayout(const TableDefinition& definition, ConstBytes row);

    // The columns the row was written with.
    std::size_t columnCount() const { return m_columnCount; }
    bool hasColumn(const ColumnDefinition& column) const { return column.number < m_columnCount; }
    bool maskBit(const ColumnDefinition& column) const;
    ConstBytes mask() const { return m_mask; }

    ConstBytes fixedBytes(const ColumnDefinition& column) const;
    // Where the fixed area ends: at the first variable value, or where the data ends in a row
    // without variable columns.
    std::size_t fixedAreaEnd() const;

    // nullopt when the row was written before this variable column existed.
    std::optional<ConstBytes> variableBytes(const ColumnDefinition& column) const;

private:
    void readVarOffsets();

    ConstBytes m_row;
    std::size_t m_columnCount;
    ConstBytes m_mask;
    std::size_t m_dataEnd = 0;
    bool m_hasVarOffsets = false;
    std::vector<std::uint16_t> m_varOffsets;
    std::size_t m_endOfData = 0;
};

} // namespace jet
