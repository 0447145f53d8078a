#include "row_decoder.h"

#include "error_context.h"
#include "text_codec.h"

#include <algorithm>

namespace jet {

namespace {

using format::ColumnType;

// Where a row's parts lie, checked against the row's length.
class RowLayout {
public:
    RowLayout(const TableDefinition& definition, ConstBytes row)
        : m_row(row), m_columnCount(readU16(row, format::OffsetRowColumnCount))
    {
        const std::size_t maskSize = (m_columnCount + 7u) / 8u;
        requireRange(row.size(), format::RowColumnCountSize, maskSize);
        m_mask = row.last(maskSize);
        m_dataEnd = row.size() - maskSize;
        const bool hasVariableColumns =
            definition.varColumnCount > 0
            || std::any_of(definition.columns.begin(), definition.columns.end(),
                           [](const auto& column) { return !column.isFixedLength(); });
        if (hasVariableColumns)
            readVarOffsets();
    }

    bool hasColumn(const ColumnDefinition& column) const { return column.number < m_columnCount; }

    bool maskBit(const ColumnDefinition& column) const
    {
        const std::size_t byte = column.number / 8u;
        return byte < m_mask.size() && ((m_mask[byte] >> (column.number % 8u)) & 1u) != 0;
    }

    ConstBytes fixedBytes(const ColumnDefinition& column) const
    {
        const std::size_t start = format::RowColumnCountSize + column.fixedOffset;
        if (start > m_dataEnd || column.length > m_dataEnd - start) {
            throw Error("fixed column " + std::to_string(column.number) + " at " + hex(start) + " ("
                        + std::to_string(column.length)
                        + " bytes) runs past the row's data, which ends at " + hex(m_dataEnd));
        }
        return m_row.subspan(start, column.length);
    }

    // nullopt when the row was written before this variable column existed.
    std::optional<ConstBytes> variableBytes(const ColumnDefinition& column) const
    {
        if (column.varIndex >= m_varOffsets.size())
            return std::nullopt;
        const std::size_t start = m_varOffsets[column.varIndex];
        const std::size_t end = column.varIndex + 1u < m_varOffsets.size()
                                    ? m_varOffsets[column.varIndex + 1u]
                                    : m_endOfData;
        return m_row.subspan(start, end - start);
    }

private:
    // From the end: null mask, var count, var offsets for index 0, 1, ..., then end-of-data.
    void readVarOffsets()
    {
        requireRange(m_dataEnd, format::RowColumnCountSize, format::RowVarCountSize);
        const std::size_t varCountAt = m_dataEnd - format::RowVarCountSize;
        const std::size_t varCount = readU16(m_row, varCountAt);
        const std::size_t tableSize = (varCount + 1) * format::RowVarOffsetSize;
        if (tableSize > varCountAt - format::RowColumnCountSize) {
            throw Error("the row's " + std::to_string(varCount)
                        + " variable-column offsets do not fit in its "
                        + std::to_string(m_row.size()) + " bytes");
        }
        const std::size_t endOfDataAt = varCountAt - tableSize;
        m_endOfData = readU16(m_row, endOfDataAt);
        for (std::size_t i = 0; i < varCount; ++i)
            m_varOffsets.push_back(readU16(m_row, varCountAt - (i + 1) * format::RowVarOffsetSize));

        // Variable data lies back to back in index order, before the offset table.
        std::size_t previous = format::RowColumnCountSize;
        for (std::size_t i = 0; i <= varCount; ++i) {
            const std::size_t offset = i < varCount ? m_varOffsets[i] : m_endOfData;
            const std::size_t limit = endOfDataAt;
            if (offset < previous || offset > limit) {
                throw Error("variable-column offset " + std::to_string(i) + " is " + hex(offset)
                            + ", expected " + hex(previous) + ".." + hex(limit));
            }
            previous = offset;
        }
    }

    ConstBytes m_row;
    std::size_t m_columnCount;
    ConstBytes m_mask;
    std::size_t m_dataEnd = 0;
    std::vector<std::uint16_t> m_varOffsets;
    std::size_t m_endOfData = 0;
};

Undecoded undecoded(ColumnType type, const char* what)
{
    return {fieldType(type), QString::fromLatin1(what)};
}

Value decodeValue(ColumnType type, ConstBytes bytes, LongValueReader& longValues)
{
    switch (type) {
    case ColumnType::Byte: return std::int32_t{readU8(bytes, 0)};
    case ColumnType::Integer: return std::int32_t{readI16(bytes, 0)};
    case ColumnType::Long: return readI32(bytes, 0);
    case ColumnType::Currency: return Currency{readI64(bytes, 0)};
    case ColumnType::Single: return double{readF32(bytes, 0)};
    case ColumnType::Double: return readF64(bytes, 0);
    case ColumnType::DateTime: return DateTime{readF64(bytes, 0)};
    case ColumnType::Text: return decodeText(bytes);
    case ColumnType::Memo: return longValues.readMemo(bytes);
    case ColumnType::Ole: return undecoded(type, "OLE objects are not decoded");
    case ColumnType::Binary: return undecoded(type, "binary values are not decoded");
    case ColumnType::Guid: return undecoded(type, "replication IDs are not decoded");
    case ColumnType::Numeric: return undecoded(type, "decimal numbers are not decoded");
    case ColumnType::Boolean:
    case ColumnType::AccessData:
    case ColumnType::Complex: break;
    }
    return Undecoded{FieldType::Other,
                     QStringLiteral("column type %1 is not decoded")
                         .arg(static_cast<unsigned>(type), 2, 16, QLatin1Char('0'))};
}

Value decodeColumn(const ColumnDefinition& column, const RowLayout& layout,
                   LongValueReader& longValues)
{
    if (!layout.hasColumn(column))
        return Null{};
    // A boolean keeps its value in the null-mask bit and takes no space.
    if (column.type == ColumnType::Boolean)
        return layout.maskBit(column);
    if (!layout.maskBit(column))
        return Null{};
    if (column.isFixedLength())
        return decodeValue(column.type, layout.fixedBytes(column), longValues);
    const auto bytes = layout.variableBytes(column);
    if (!bytes)
        return Null{};
    return decodeValue(column.type, *bytes, longValues);
}

} // namespace

FieldType fieldType(format::ColumnType type)
{
    switch (type) {
    case ColumnType::Boolean: return FieldType::Boolean;
    case ColumnType::Byte: return FieldType::Byte;
    case ColumnType::Integer: return FieldType::Integer;
    case ColumnType::Long: return FieldType::Long;
    case ColumnType::Currency: return FieldType::Currency;
    case ColumnType::Single: return FieldType::Single;
    case ColumnType::Double: return FieldType::Double;
    case ColumnType::DateTime: return FieldType::DateTime;
    case ColumnType::Binary: return FieldType::Binary;
    case ColumnType::Text: return FieldType::Text;
    case ColumnType::Ole: return FieldType::Ole;
    case ColumnType::Memo: return FieldType::Memo;
    case ColumnType::Guid: return FieldType::Guid;
    case ColumnType::Numeric: return FieldType::Numeric;
    case ColumnType::AccessData:
    case ColumnType::Complex: break;
    }
    return FieldType::Other;
}

Row decodeRow(const TableDefinition& definition, ConstBytes row, LongValueReader& longValues)
{
    const RowLayout layout(definition, row);
    Row values;
    values.reserve(definition.columns.size());
    for (const auto& column : definition.columns) {
        try {
            values.push_back(decodeColumn(column, layout, longValues));
        } catch (const Error& error) {
            throw Error("column " + std::to_string(column.number) + " \""
                        + column.name.toStdString() + "\": " + error.what());
        }
    }
    return values;
}

} // namespace jet
