#pragma once

// A table as the verification checks it: its definition reduced to the columns its indexes use
// (the only values the checks decode, so junk in other columns stays out of the way), its indexes
// and its rows with the places they lie.

#include "index_definition.h"
#include "platform/jet/jet.h"
#include "table_scan.h"

#include <string>
#include <vector>

namespace jet {

struct CheckedTable {
    QString name;
    TableDefinition definition;
    std::vector<IndexDefinition> indexes;
    std::vector<ScannedRow> rows;
};

inline void addFault(Verification& verification, const QString& table, const QString& index,
                     const std::string& what)
{
    verification.faults.push_back({table, index, QString::fromStdString(what)});
}

} // namespace jet
