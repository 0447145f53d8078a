#include "platform/jet/row_check.h"

#include "platform/jet/column_layout.h"
#include "platform/jet/error_context.h"
#include "platform/jet/row_layout.h"
#include "platform/jet/text_codec.h"

namespace jet {

namespace {

using format::ColumnType;

bool isKnownType(ColumnType type)
{
    switch (type) {
    case ColumnType::Boolean:
    case ColumnType::Byte:
    case ColumnType::Integer:
    case ColumnType::Long:
    case ColumnType::Currency:
    case ColumnType::Single:
    case ColumnType::Double:
    case ColumnType::DateTime:
    case ColumnType::Binary:
    case ColumnType::Text:
    case ColumnType::Ole:
    case ColumnType::Memo:
    case ColumnType::Guid:
    case ColumnType::Numeric:
    case ColumnType::AccessData:
    case ColumnType::Complex: return true;
    }
    return false;
}

std::string describeColumn(const ColumnDefinition& column)
{
    return "column " + std::to_string(column.number) + " \"" + column.name.toStdString() + "\"";
}

void checkFixed(const ColumnDefinition& column, const RowLayout& layout)
{
    layout.fixedBytes(column);
    const std::size_t start = format::RowColumnCountSize + column.fixedOffset;
    if (start + column.length > layout.fixedAreaEnd())
        throw Error("its value at " + hex(start) + " (" + std::to_string(column.length)
                    + " bytes) runs into the variable data, which starts at "
                    + hex(layout.fixedAreaEnd()));
}

void checkVariable(const ColumnDefinition& column, const RowLayout& layout,
                   LongValueReader& longValues)
{
    const auto bytes = layout.variableBytes(column);
    if (!bytes)
        return;
    if (!layout.maskBit(column)) {
        if (!bytes->empty())
            throw Error("NULL in the null mask, but it holds " + std::to_string(bytes->size())
                        + " bytes");
        return;
    }
    // Jet stores the numbers of some of Access's own tables as variable columns.
    if (const std::uint16_t size = fixedLength(column.type); size != 0 && bytes->size() != size)
        throw Error("its value has " + std::to_string(bytes->size()) + " bytes, a value of type "
                    + hex(static_cast<unsigned>(column.type)) + " " + std::to_string(size));
    switch (column.type) {
    case ColumnType::Text: {
        const auto characters = static_cast<std::size_t>(decodeText(*bytes).size());
        if (column.length != 0 && characters > column.length / 2u)
            throw Error("its text has " + std::to_string(characters) + " characters, the column "
                        + std::to_string(column.length / 2u));
        break;
    }
    case ColumnType::Binary:
        if (column.length != 0 && bytes->size() > column.length)
            throw Error("its value has " + std::to_string(bytes->size()) + " bytes, the column "
                        + std::to_string(column.length));
        break;
    case ColumnType::Memo:
    case ColumnType::Ole: longValues.read(*bytes, LongValueLength::Exact); break;
    default: break;
    }
}

} // namespace

std::optional<std::string> columnDefinitionFault(const ColumnDefinition& column)
{
    const auto type = static_cast<unsigned>(column.type);
    std::string what;
    if (!isKnownType(column.type)) {
        what = "type " + hex(type) + " is no column type";
    } else if (const std::uint16_t length = fixedLength(column.type);
               length != 0 && column.length != length) {
        what = "type " + hex(type) + " takes " + std::to_string(length)
               + " bytes, but the descriptor gives " + std::to_string(column.length);
    }
    if (what.empty())
        return std::nullopt;
    return describeColumn(column) + ": " + what;
}

std::optional<RowFault> checkRow(const TableDefinition& definition, ConstBytes row,
                                 const std::vector<bool>& skipped, LongValueReader& longValues)
{
    const std::size_t wholeRow = definition.columns.size();
    try {
        const RowLayout layout(definition, row);
        if (layout.columnCount() > definition.maxColumns)
            return RowFault{wholeRow, "the row counts " + std::to_string(layout.columnCount())
                                          + " columns, the table at most "
                                          + std::to_string(definition.maxColumns)};
        for (std::size_t i = 0; i < definition.columns.size(); ++i) {
            const ColumnDefinition& column = definition.columns[i];
            if (skipped[i] || !layout.hasColumn(column) || column.type == ColumnType::Boolean)
                continue;
            try {
                if (column.isFixedLength())
                    checkFixed(column, layout);
                else
                    checkVariable(column, layout, longValues);
            } catch (const Error& error) {
                return RowFault{i, describeColumn(column) + ": " + error.what()};
            }
        }
    } catch (const Error& error) {
        return RowFault{wholeRow, error.what()};
    }
    return std::nullopt;
}

} // namespace jet
