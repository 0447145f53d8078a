/*
 * Turns a row's values into the bytes by which an index orders them, or into a reason why that
 * cannot be done. The index's columns are taken in order: each is found in the table by its
 * number, its value is encoded according to the column's type, and the parts are joined into one
 * key. The first part that cannot be encoded ends the work and its reason is handed back, so a
 * caller never gets a partial key. Nothing is kept between calls.
 */
#include "entry_key.h"

#include "error_context.h"
#include "index_keys.h"

#include <algorithm>

namespace jet {

namespace {

using format::ColumnType;

RowKey textKey(const ColumnDefinition& column, const QString& text)
{
    // Version 0 of General is the legacy order of Jet 4.0; later versions sort differently.
    if (column.sortOrder != format::SortOrderGeneral || column.sortVersion != 0)
        return {std::nullopt, "text sort order " + hex(column.sortOrder) + " version "
                                  + std::to_string(column.sortVersion)};
    if (!hasGeneralLegacyKey(text))
        return {std::nullopt, "text with characters whose sort code is not known"};
    return {generalLegacyTextKey(text), {}};
}

RowKey valueKey(const ColumnDefinition& column, const Value& value)
{
    // Tested before the type, so a NULL gets its one-byte key even in a column whose type has no
    // encoding below.
    if (std::holds_alternative<Null>(value))
        return {KeyBytes{format::IndexKeyNull}, {}};
    // The value must hold the alternative its column type expects; nothing is converted between
    // them. A double in a Long column leaves the switch and is reported as "column type 0x04".
    const auto* number = std::get_if<std::int32_t>(&value);
    const auto* real = std::get_if<double>(&value);
    switch (column.type) {
    case ColumnType::Byte:
        if (number != nullptr)
            return {byteKey(static_cast<std::uint8_t>(*number)), {}};
        break;
    case ColumnType::Integer:
        if (number != nullptr)
            return {integerKey(static_cast<std::int16_t>(*number)), {}};
        break;
    case ColumnType::Long:
        if (number != nullptr)
            return {longKey(*number), {}};
        break;
    case ColumnType::Currency:
        if (const auto* money = std::get_if<Currency>(&value))
            return {currencyKey(money->tenThousandths), {}};
        break;
    case ColumnType::Single:
        if (real != nullptr)
            return {singleKey(static_cast<float>(*real)), {}};
        break;
    case ColumnType::Double:
        if (real != nullptr)
            return {doubleKey(*real), {}};
        break;
    case ColumnType::DateTime:
        if (const auto* date = std::get_if<DateTime>(&value))
            return {doubleKey(date->days), {}};
        break;
    case ColumnType::Text:
        if (const auto* text = std::get_if<QString>(&value))
            return textKey(column, *text);
        break;
    default: break;
    }
    // Reached both by types without an encoding and by values that do not fit their column's type.
    return {std::nullopt, "column type " + hex(static_cast<std::uint8_t>(column.type))};
}

} // namespace

std::size_t columnPosition(const TableDefinition& table, std::uint16_t number)
{
    const auto found = std::find_if(table.columns.begin(), table.columns.end(),
                                    [&](const auto& column) { return column.number == number; });
    // For an unknown number this is end() minus begin(), the list's size, so callers must compare
    // before indexing with it.
    return static_cast<std::size_t>(found - table.columns.begin());
}

RowKey rowKey(const TableDefinition& table, const IndexDefinition& index, const Row& row)
{
    KeyBytes key;
    for (const IndexColumn& indexed : index.columns) {
        const std::size_t position = columnPosition(table, indexed.number);
        // The first test catches a number the table lacks, the second a row shorter than the
        // column list.
        if (position >= table.columns.size() || position >= row.size())
            return {std::nullopt, "column " + std::to_string(indexed.number) + " does not exist"};
        RowKey part = valueKey(table.columns[position], row[position]);
        if (!part.key)
            return part;
        // A descending column stores its key complemented, so that it sorts in reverse; a text
        // key then ends in one byte more.
        if (!indexed.ascending) {
            // A NULL's 0x00 becomes 0xFF and a leading 0x7F becomes 0x80, so NULLs move from
            // before the other values to after them.
            for (auto& byte : *part.key)
                byte = static_cast<std::uint8_t>(~byte);
            if (table.columns[position].type == ColumnType::Text
                && !std::holds_alternative<Null>(row[position]))
                part.key->push_back(format::DescendingTextKeyEnd);
        }
        // Parts are joined without a separator, so earlier index columns weigh more in a
        // byte-by-byte comparison.
        key.insert(key.end(), part.key->begin(), part.key->end());
    }
    return {key, {}};
}

bool allKeyColumnsNull(const TableDefinition& table, const IndexDefinition& index, const Row& row)
{
    // A column with no value in `row` counts as NULL, and an index without columns gives true.
    return std::all_of(index.columns.begin(), index.columns.end(), [&](const IndexColumn& column) {
        const std::size_t position = columnPosition(table, column.number);
        return position >= row.size() || std::holds_alternative<Null>(row[position]);
    });
}

} // namespace jet
