#pragma once

// The checks a verification makes of every column of every row, beyond what reading needs: a
// column's descriptor agrees with its type, a fixed value lies in the row's fixed area, a variable
// value NULL in the null mask holds no bytes, a value of a fixed-size type stored as a variable
// column has that size, a text or binary value fits its column, and a long value's pieces hold
// exactly the length its field records.

#include "checked_table.h"
#include "long_value.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace jet {

// The checks of one table's rows under its full definition. Each column's first fault is named in
// full, further rows with a fault in the same column only counted, so that one damaged descriptor
// or offset does not give a line per row; the counts are added when the checks end.
class RowChecks {
public:
    // Names the faults of the descriptors at once; their columns are then left out of the rows'
    // checks.
    RowChecks(const PageFile& file, const TableDefinition& definition, const QString& table,
              Verification& verification);
    ~RowChecks();
    RowChecks(const RowChecks&) = delete;
    RowChecks& operator=(const RowChecks&) = delete;

    // A row whose layout cannot be read is left to the scan, which names it.
    void check(RowAddress address, ConstBytes row);

    // The pages of every long-value row the checks read.
    std::set<std::uint32_t> longValuePages() const { return m_longValues.pagesRead(); }

private:
    // Where a fault lies in the row: a column's position in the definition, or the whole row.
    void add(RowAddress address, std::size_t position, const std::string& what);

    const TableDefinition& m_definition;
    QString m_table;
    Verification& m_verification;
    LongValueReader m_longValues;
    std::vector<bool> m_faultyDescriptor;
    std::map<std::size_t, std::pair<RowAddress, std::size_t>> m_firstAndMore;
};

} // namespace jet
