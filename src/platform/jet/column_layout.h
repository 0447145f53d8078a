#pragma once

// The definition model the writer builds its pages from: a table's columns with everything their
// descriptors and rows need (column number, fixed offset or var index, length, flags, sort order),
// and its indexes. Laying a table out assigns those positions the way Jet does; nothing here knows
// about pages.

#include "format.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace jet {

struct ColumnSpec {
    QString name;
    format::ColumnType type = format::ColumnType::Long;
    std::uint16_t length = 0;    // bytes, for variable columns (text: 2 per character)
    std::uint8_t flags = 0;      // format::ColumnFlag*
    std::uint16_t sortOrder = 0; // the LCID written into the descriptor
};

struct IndexSpec {
    QString name;
    std::vector<std::uint16_t> columns; // column numbers, ascending keys
    std::uint8_t flags = 0;             // format::IndexFlag*
    std::uint8_t type = 0;              // format::LogicalIndexPrimaryKey or 0
};

struct ColumnLayout {
    ColumnSpec definition;
    std::uint16_t number = 0;
    bool isVariable = false;
    // Variable columns: the slot in the var-offset table. Fixed columns: the number of variable
    // columns before it, as Jet writes it.
    std::uint16_t varIndex = 0;
    std::uint16_t fixedOffset = 0; // fixed columns: offset in the fixed area
    std::uint16_t length = 0;      // bytes reserved (fixed) or allowed (variable)
};

struct TableLayout {
    QString name;
    std::uint8_t tableType = format::TableTypeUser;
    std::vector<ColumnLayout> columns; // by column number
    std::vector<IndexSpec> indexes;
    std::uint16_t fixedAreaSize = 0;
    std::uint16_t varColumnCount = 0;
    // Jet's own tables list their descriptors sorted by name and leave the second column-number
    // field 0; user tables list them by number and repeat the number.
    bool isSystem() const { return tableType == format::TableTypeSystem; }

    std::vector<std::uint16_t> longValueColumns() const;
};

// Bytes a fixed column of this type takes in the row's fixed area (booleans live in the null mask
// and take none), or 0 for a variable-length type.
std::uint16_t fixedLength(format::ColumnType type);
bool isVariableLength(format::ColumnType type);
bool isLongValue(format::ColumnType type);

// Numbers the columns in order and places each in the fixed area or the var-offset table.
TableLayout layoutTable(const QString& name, std::uint8_t tableType,
                        const std::vector<ColumnSpec>& columns,
                        std::vector<IndexSpec> indexes = {});

} // namespace jet
