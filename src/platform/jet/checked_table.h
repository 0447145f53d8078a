#pragma once

// A table as the verification checks it: its definition reduced to the columns its indexes use
// (the values the index checks need), its indexes, its rows with the places they lie, and the
// other pages it takes.

#include "index_definition.h"
#include "platform/jet/jet.h"
#include "table_scan.h"

#include <string>
#include <vector>

namespace jet {

// A page of a table besides its data and index pages, and what it holds there, for the faults that
// name it.
struct TablePage {
    std::uint32_t number = 0;
    const char* holds = "";
};

struct CheckedTable {
    QString name;
    TableDefinition definition;
    std::vector<IndexDefinition> indexes;
    std::vector<ScannedRow> rows;
    std::vector<TablePage> otherPages; // its definition, usage maps and long values
};

inline void addFault(Verification& verification, const QString& table, const QString& index,
                     const std::string& what)
{
    verification.faults.push_back({table, index, QString::fromStdString(what)});
}

} // namespace jet
