#pragma once

// A table definition (TDEF): the table's columns and where its pages are listed. A definition may
// continue over several pages; the continuation pages' payloads are joined to the first page, and
// offsets count in that joined buffer. Index sections are skipped: rows are found by scanning.

#include "platform/jet/format.h"
#include "platform/jet/page_file.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace jet {

struct ColumnDefinition {
    QString name;
    format::ColumnType type = format::ColumnType::Long;
    std::uint16_t number = 0;       // bit in the null mask; includes deleted columns
    std::uint16_t varIndex = 0;     // variable columns: slot in the row's var-offset table
    std::uint16_t fixedOffset = 0;  // fixed columns: offset in the row's fixed area
    std::uint16_t length = 0;       // bytes
    std::uint8_t flags = 0;

    bool isFixedLength() const { return (flags & format::ColumnFlagFixedLength) != 0; }
};

struct TableDefinition {
    std::uint32_t page = 0;
    std::uint16_t maxColumns = 0;
    std::uint16_t varColumnCount = 0;
    std::uint32_t ownedPagesMap = 0;  // row pointer
    std::vector<ColumnDefinition> columns;  // sorted by column number
};

TableDefinition readTableDefinition(const PageFile& file, std::uint32_t page);

} // namespace jet
