#pragma once

// Long values (memo, OLE). A row keeps a 12-byte field: the length, flags that say where the data
// is (right after the field, in one LVAL row, or in a chain of LVAL rows), and a row pointer. Each
// LVAL row may serve one value only: a row reached twice means a corrupt file, and refusing it
// keeps the decoded size proportional to the file.

#include "page_file.h"
#include "platform/jet/jet.h"

#include <cstdint>
#include <set>
#include <vector>

namespace jet {

// How closely the stored pieces must match the length the field records: a reader takes the
// recorded length from pieces that may hold more; a verification wants them to hold exactly it.
enum class LongValueLength { AtLeast, Exact };

class LongValueReader {
public:
    explicit LongValueReader(const PageFile& file) : m_file(file) {}

    // The bytes of the long value stored as `field` in a row.
    std::vector<std::uint8_t> read(ConstBytes field,
                                   LongValueLength length = LongValueLength::AtLeast);
    // The text of a memo field stored as `field` in a row.
    QString readMemo(ConstBytes field);

    // The pages of every LVAL row read so far.
    std::set<std::uint32_t> pagesRead() const;

private:
    ConstBytes lvalRow(std::uint32_t pointer);
    std::vector<std::uint8_t> readChain(std::uint32_t pointer, std::size_t length,
                                        LongValueLength match);

    const PageFile& m_file;
    std::set<std::uint32_t> m_usedRows;
};

} // namespace jet
