#pragma once

// A table definition (TDEF): the table's columns and where its pages are listed. A definition may
// continue over several pages; the continuation pages' payloads are joined to the first page, and
// offsets count in that joined buffer. Index sections are only located here (rows are found by
// scanning); index_definition.h reads them for lookups and checks.

#include "format.h"
#include "page_file.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace jet {

struct ColumnDefinition {
    QString name;
    format::ColumnType type = format::ColumnType::Long;
    std::uint16_t number = 0;      // bit in the null mask; includes deleted columns
    std::uint16_t varIndex = 0;    // variable columns: slot in the row's var-offset table
    std::uint16_t fixedOffset = 0; // fixed columns: offset in the row's fixed area
    std::uint16_t length = 0;      // bytes
    std::uint8_t flags = 0;
    std::uint16_t sortOrder = 0; // text and memo: the LCID their index keys follow
    std::uint8_t sortVersion = 0;

    bool isFixedLength() const { return (flags & format::ColumnFlagFixedLength) != 0; }
};

struct TableDefinition {
    std::uint32_t page = 0;
    std::uint16_t maxColumns = 0;
    std::uint16_t varColumnCount = 0;
    std::uint32_t ownedPagesMap = 0; // row pointer
    std::uint32_t freeSpaceMap = 0;  // row pointer
    std::uint32_t rowCount = 0;      // as recorded, which may be stale
    std::size_t realIndexCount = 0;
    std::size_t logicalIndexCount = 0;
    std::size_t indexSectionOffset = 0;    // in the joined definition, right after the column names
    std::vector<ColumnDefinition> columns; // sorted by column number
};

TableDefinition readTableDefinition(const PageFile& file, std::uint32_t page);

// The first page followed by the payload of every continuation page; the pages, first to last, in
// `pages` when it is given.
std::vector<std::uint8_t> joinedTableDefinition(const PageFile& file, std::uint32_t firstPage,
                                                std::vector<std::uint32_t>* pages = nullptr);

} // namespace jet
