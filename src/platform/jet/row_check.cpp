#include "row_check.h"

#include "column_layout.h"
#include "error_context.h"
#include "row_layout.h"
#include "text_codec.h"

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
    layout.fixedBytes(column); // throws when the value runs past the row's data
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
        throw Error("its value has " + std::to_string(bytes->size())
                    + " bytes, but a value of type " + hex(static_cast<unsigned>(column.type))
                    + " takes " + std::to_string(size));
    switch (column.type) {
    case ColumnType::Text: {
        const std::size_t characters = isCompressedText(*bytes)
                                           ? static_cast<std::size_t>(decodeText(*bytes).size())
                                           : bytes->size() / 2;
        if (column.length != 0 && characters > column.length / 2u)
            throw Error("its text has " + std::to_string(characters)
                        + " characters, but the column holds at most "
                        + std::to_string(column.length / 2u));
        break;
    }
    case ColumnType::Binary:
        if (column.length != 0 && bytes->size() > column.length)
            throw Error("its value has " + std::to_string(bytes->size())
                        + " bytes, but the column holds at most " + std::to_string(column.length));
        break;
    case ColumnType::Memo:
    case ColumnType::Ole: longValues.read(*bytes, LongValueLength::Exact); break;
    default: break;
    }
}

// What is wrong with the descriptor of `column`, or nullopt.
std::optional<std::string> columnDefinitionFault(const ColumnDefinition& column)
{
    const auto type = static_cast<unsigned>(column.type);
    if (!isKnownType(column.type))
        return "type " + hex(type) + " is no column type";
    const std::uint16_t length = fixedLength(column.type);
    if (length != 0 && column.length != length)
        return "type " + hex(type) + " takes " + std::to_string(length)
               + " bytes, but the descriptor gives " + std::to_string(column.length);
    return std::nullopt;
}

} // namespace

RowChecks::RowChecks(const PageFile& file, const TableDefinition& definition, const QString& table,
                     Verification& verification)
    : m_definition(definition), m_table(table), m_verification(verification), m_longValues(file),
      m_faultyDescriptor(definition.columns.size(), false)
{
    for (std::size_t i = 0; i < definition.columns.size(); ++i) {
        if (const auto fault = columnDefinitionFault(definition.columns[i])) {
            addFault(verification, table, {},
                     "table definition at " + pageLocation(definition.page) + ": "
                         + describeColumn(definition.columns[i]) + ": " + *fault);
            m_faultyDescriptor[i] = true;
        }
    }
}

RowChecks::~RowChecks()
{
    for (const auto& [position, firstAndMore] : m_firstAndMore) {
        const auto& [first, more] = firstAndMore;
        if (more == 0)
            continue;
        const std::string where = position < m_definition.columns.size()
                                      ? describeColumn(m_definition.columns[position]) + ": "
                                      : std::string();
        addFault(m_verification, m_table, {},
                 where + "as at " + rowLocation(first.page, first.row) + ", in "
                     + std::to_string(more) + (more == 1 ? " more row" : " more rows"));
    }
}

void RowChecks::add(RowAddress address, std::size_t position, const std::string& what)
{
    const auto [found, isFirst] = m_firstAndMore.try_emplace(position, address, 0);
    if (!isFirst) {
        ++found->second.second;
        return;
    }
    const std::string where = position < m_definition.columns.size()
                                  ? describeColumn(m_definition.columns[position]) + ": "
                                  : std::string();
    addFault(m_verification, m_table, {},
             rowLocation(address.page, address.row) + ": " + where + what);
}

void RowChecks::check(RowAddress address, ConstBytes row)
{
    std::optional<RowLayout> layout;
    try {
        layout.emplace(m_definition, row);
    } catch (const Error&) {
        return;
    }
    if (layout->columnCount() > m_definition.maxColumns)
        add(address, m_definition.columns.size(),
            "the row counts " + std::to_string(layout->columnCount())
                + " columns, the table at most " + std::to_string(m_definition.maxColumns));
    for (std::size_t i = 0; i < m_definition.columns.size(); ++i) {
        const ColumnDefinition& column = m_definition.columns[i];
        if (m_faultyDescriptor[i] || !layout->hasColumn(column)
            || column.type == ColumnType::Boolean)
            continue;
        try {
            if (column.isFixedLength())
                checkFixed(column, *layout);
            else
                checkVariable(column, *layout, m_longValues);
        } catch (const Error& error) {
            add(address, i, error.what());
        }
    }
}

} // namespace jet
