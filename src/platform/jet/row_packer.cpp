/*
 * Builds a row front to back in a single growing buffer. packRow reserves the count and the fixed
 * area, then walks the columns once, writing fixed values in place, appending variable values and
 * collecting mask bits and variable offsets on the side. The offset table, its count and the mask
 * follow only when all values are in, as RowLayout reads them back from the row's end.
 */
#include "row_packer.h"

#include "byte_codec.h"

namespace jet {

namespace {

using format::ColumnType;

void appendText(Bytes& out, const QString& text)
{
    // Writes UTF-16 units, so a character outside the basic plane takes two units, four bytes.
    for (const QChar unit : text)
        appendU16(out, unit.unicode());
}

void writeFixed(Bytes& row, std::size_t offset, const ColumnLayout& column, const Cell& cell)
{
    // The column type picks the width, and std::get throws if the cell holds another alternative.
    // Narrowing keeps the low bits: -1 in an Integer column is stored as 0xFFFF.
    switch (column.definition.type) {
    case ColumnType::Long: writeI32(row, offset, std::get<std::int32_t>(cell)); break;
    case ColumnType::Integer:
        writeU16(row, offset, static_cast<std::uint16_t>(std::get<std::int32_t>(cell)));
        break;
    case ColumnType::Byte:
        writeU8(row, offset, static_cast<std::uint8_t>(std::get<std::int32_t>(cell)));
        break;
    case ColumnType::DateTime: writeF64(row, offset, std::get<DateTime>(cell).days); break;
    default:
        throw Error("column " + column.definition.name.toStdString()
                    + ": the writer cannot store values of this fixed type");
    }
}

void appendVariable(Bytes& row, const ColumnLayout& column, const Cell& cell)
{
    if (const auto* text = std::get_if<QString>(&cell)) {
        appendText(row, *text);
    } else if (const auto* bytes = std::get_if<Bytes>(&cell)) {
        row.insert(row.end(), bytes->begin(), bytes->end());
    } else {
        throw Error("column " + column.definition.name.toStdString()
                    + ": the writer stores only text and binary variable values");
    }
}

} // namespace

Bytes packRow(const TableLayout& table, const std::vector<Cell>& cells)
{
    // Cells are matched to columns by position, so they must follow the order of table.columns.
    if (cells.size() != table.columns.size())
        throw Error("row of " + std::to_string(cells.size()) + " values for a table of "
                    + std::to_string(table.columns.size()) + " columns");

    const auto columnCount = static_cast<std::uint16_t>(table.columns.size());
    // The zero fill is what a NULL fixed column leaves in its slot.
    Bytes row(format::RowColumnCountSize + table.fixedAreaSize, 0);
    writeU16(row, format::OffsetRowColumnCount, columnCount);

    Bytes nullMask((columnCount + 7) / 8, 0);
    std::vector<std::uint16_t> varOffsets(table.varColumnCount, 0);
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const ColumnLayout& column = table.columns[i];
        const Cell& cell = cells[i];
        const bool isNull = std::holds_alternative<Null>(cell);
        // A boolean is its mask bit: true sets it, false and NULL leave it clear.
        const bool maskBit = column.definition.type == ColumnType::Boolean
                                 ? (!isNull && std::get<bool>(cell))
                                 : !isNull;
        if (maskBit)
            nullMask[column.number / 8] |= static_cast<std::uint8_t>(1u << (column.number % 8));
        if (column.isVariable) {
            // The offset is recorded for NULL too, so that the value's start equals the next one's
            // and its length is 0. With the row at 20 bytes, "ab" gets offset 20 and the next
            // variable column 24. Variable columns must come in varIndex order, or the offsets
            // would not ascend as RowLayout demands.
            varOffsets[column.varIndex] = static_cast<std::uint16_t>(row.size());
            if (!isNull)
                appendVariable(row, column, cell);
        } else if (!isNull && column.definition.type != ColumnType::Boolean) {
            writeFixed(row, format::RowColumnCountSize + column.fixedOffset, column, cell);
        }
    }

    if (table.varColumnCount > 0) {
        // The size is taken before the append, so it is the offset just past the last variable
        // value.
        appendU16(row, static_cast<std::uint16_t>(row.size())); // end of the variable data
        for (auto offset = varOffsets.rbegin(); offset != varOffsets.rend(); ++offset)
            appendU16(row, *offset);
        appendU16(row, table.varColumnCount);
    }
    row.insert(row.end(), nullMask.begin(), nullMask.end());
    return row;
}

} // namespace jet
