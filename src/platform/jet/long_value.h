#pragma once

// Memo values (long values). A row keeps a 12-byte field: the length, flags that say where the data
// is (right after the field, in one LVAL row, or in a chain of LVAL rows), and a row pointer. Each
// LVAL row may serve one value only: a row reached twice means a corrupt file, and refusing it
// keeps the decoded size proportional to the file.

#include "page_file.h"
#include "platform/jet/jet.h"

#include <cstdint>
#include <set>

namespace jet {

class LongValueReader {
public:
    explicit LongValueReader(const PageFile& file) : m_file(file) {}

    // The text of a memo field stored as `field` in a row.
    QString readMemo(ConstBytes field);

private:
    ConstBytes lvalRow(std::uint32_t pointer);
    QString readChain(std::uint32_t pointer, std::size_t length);

    const PageFile& m_file;
    std::set<std::uint32_t> m_usedRows;
};

} // namespace jet
