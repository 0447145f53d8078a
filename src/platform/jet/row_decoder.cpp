/*
 * Turns the bytes of one stored row into one value per column. decodeRow builds a RowLayout, which
 * checks the row's count, offset table and mask, then passes it to decodeColumn for each column in
 * definition order. decodeColumn settles absent and NULL columns first, and only then does
 * decodeValue interpret bytes by column type. A type without a decoder yields an Undecoded value
 * with a reason, so it does not stop the row, while a thrown Error ends the whole row.
 */
#include "row_decoder.h"

#include "error_context.h"
#include "row_layout.h"
#include "text_codec.h"

namespace jet {

namespace {

using format::ColumnType;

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
    // The type is printed as two hex digits, so a value of 11 reads "0b". Type bytes that match no
    // enumerator also arrive here, because the descriptor's byte is cast without a check.
    return Undecoded{FieldType::Other,
                     QStringLiteral("column type %1 is not decoded")
                         .arg(static_cast<unsigned>(type), 2, 16, QLatin1Char('0'))};
}

Value decodeColumn(const ColumnDefinition& column, const RowLayout& layout,
                   LongValueReader& longValues)
{
    // This test must come before the mask is read. A row written with 5 columns still has 8 mask
    // bits, so column 6 would read a spare bit, and a boolean added later would come out false
    // instead of NULL.
    if (!layout.hasColumn(column))
        return Null{};
    // A boolean keeps its value in the null-mask bit and takes no space.
    if (column.type == ColumnType::Boolean)
        return layout.maskBit(column);
    // A NULL fixed column still has its slot in the row, so without this test its filler bytes
    // would decode as a real value such as 0.
    if (!layout.maskBit(column))
        return Null{};
    if (column.isFixedLength())
        return decodeValue(column.type, layout.fixedBytes(column), longValues);
    const auto bytes = layout.variableBytes(column);
    // A missing offset means NULL even if the mask bit is set. An empty value is different: it
    // arrives as zero bytes and is still decoded.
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
    // Built outside the try block, so a fault in the row's layout is reported without a column
    // name.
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
