/*
 * Gives each column of a table its place in a row. One pass over the specs keeps two running
 * totals in the table: the size of the fixed area and the number of variable columns. A column
 * takes its position from the totals as they stand, then advances one of them, so the order of the
 * specs decides the layout.
 */
#include "column_layout.h"

namespace jet {

using format::ColumnType;

std::uint16_t fixedLength(ColumnType type)
{
    switch (type) {
    case ColumnType::Byte: return 1;
    case ColumnType::Integer: return 2;
    case ColumnType::Long:
    case ColumnType::Single: return 4;
    case ColumnType::Currency:
    case ColumnType::Double:
    case ColumnType::DateTime: return 8;
    case ColumnType::Guid: return 16;
    case ColumnType::Numeric: return 17;
    // A fixed type with a value of its own must be listed above: at 0 bytes, the next fixed column
    // would be laid over it.
    default: return 0;
    }
}

bool isVariableLength(ColumnType type)
{
    return type == ColumnType::Text || type == ColumnType::Binary || isLongValue(type);
}

bool isLongValue(ColumnType type)
{
    return type == ColumnType::Memo || type == ColumnType::Ole;
}

std::vector<std::uint16_t> TableLayout::longValueColumns() const
{
    std::vector<std::uint16_t> numbers;
    for (const ColumnLayout& column : columns) {
        if (isLongValue(column.definition.type))
            numbers.push_back(column.number);
    }
    return numbers;
}

TableLayout layoutTable(const QString& name, std::uint8_t tableType,
                        const std::vector<ColumnSpec>& columns, std::vector<IndexSpec> indexes)
{
    TableLayout table;
    table.name = name;
    table.tableType = tableType;
    table.indexes = std::move(indexes);
    std::uint16_t number = 0;
    // For Long, Text, Boolean, Double: Long takes offset 0, Text takes var slot 0, Boolean adds
    // nothing to the area, and Double takes offset 4 with var index 1. The fixed area ends at 12
    // bytes.
    for (const ColumnSpec& definition : columns) {
        ColumnLayout column;
        column.definition = definition;
        column.number = number++;
        column.isVariable = isVariableLength(definition.type);
        if (column.isVariable) {
            column.varIndex = table.varColumnCount++;
            column.length = definition.length;
        } else {
            column.varIndex = table.varColumnCount;
            // Jet gives a boolean descriptor offset 0 and length 1, although its value lives in
            // the null mask.
            const bool isBoolean = definition.type == ColumnType::Boolean;
            column.fixedOffset = isBoolean ? 0 : table.fixedAreaSize;
            column.length = isBoolean ? 1 : fixedLength(definition.type);
            table.fixedAreaSize =
                static_cast<std::uint16_t>(table.fixedAreaSize + fixedLength(definition.type));
        }
        table.columns.push_back(column);
    }
    return table;
}

} // namespace jet
