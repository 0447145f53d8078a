/*
 * Fetches long values from the storage form their row field names: inline bytes, one row, or a
 * chain of rows. Rows outside the field all go through one gate that checks the page's signature
 * and records the row pointer. That record lasts as long as the reader, so reading the same
 * out-of-line value twice with one reader throws. Stored sizes are compared with the recorded
 * length before a result is returned.
 */
#include "long_value.h"

#include "data_page.h"
#include "error_context.h"
#include "format.h"
#include "text_codec.h"

#include <algorithm>
#include <vector>

namespace jet {

ConstBytes LongValueReader::lvalRow(std::uint32_t pointer)
{
    const auto address = RowAddress::fromPointer(pointer);
    // The page first, so that only long-value pages are recorded as read.
    const auto page = m_file.page(address.page, format::PageType::Data);
    const auto signature = page.subspan(format::OffsetLvalSignature, format::LvalSignature.size());
    if (!std::equal(signature.begin(), signature.end(), format::LvalSignature.begin())) {
        throw Error(pageLocation(address.page) + " offset " + hex(format::OffsetLvalSignature)
                    + ": expected the long-value signature \"LVAL\", found "
                    + hex(readU32(page, format::OffsetLvalSignature)));
    }
    // Besides shared rows this catches a chain that loops, which keeps readChain() finite.
    if (!m_usedRows.insert(pointer).second) {
        throw Error("long-value " + rowLocation(address.page, address.row)
                    + " is referenced a second time");
    }
    return readRow(m_file, address).bytes;
}

namespace {

// Too few bytes fail in both modes; a surplus fails only under Exact.
void requireLength(std::size_t stored, std::size_t recorded, LongValueLength match,
                   const std::string& where)
{
    if (stored < recorded || (match == LongValueLength::Exact && stored != recorded))
        throw Error("the field records " + std::to_string(recorded) + " bytes, but " + where
                    + " holds " + std::to_string(stored));
}

} // namespace

std::vector<std::uint8_t> LongValueReader::readChain(std::uint32_t pointer, std::size_t length,
                                                     LongValueLength match)
{
    std::vector<std::uint8_t> data;
    std::size_t stored = 0;
    // AtLeast stops once it has enough bytes, while Exact follows the chain to its end to count
    // any surplus. For 10 bytes held as 6 and 6, both gather 10 of the 12 stored, and only Exact
    // throws.
    while (pointer != 0 && (data.size() < length || match == LongValueLength::Exact)) {
        const ConstBytes piece = lvalRow(pointer);
        // A chain row begins with the pointer to the next one, 0 in the last; a single-row value
        // has no such pointer.
        pointer = readU32(piece, 0);
        const auto payload = piece.subspan(format::RowPointerSize);
        stored += payload.size();
        // `data` never grows past `length`, so the subtraction cannot wrap; once it is full, this
        // gives 0.
        const auto wanted = std::min(payload.size(), length - data.size());
        data.insert(data.end(), payload.begin(), payload.begin() + static_cast<long>(wanted));
    }
    requireLength(stored, length, match, "its chain of long-value rows");
    return data;
}

std::vector<std::uint8_t> LongValueReader::read(ConstBytes field, LongValueLength match)
{
    requireRange(field.size(), 0, format::LongValueHeaderSize);
    const std::size_t length = readU24(field, format::OffsetLongValueLength);
    const auto flags = readU8(field, format::OffsetLongValueFlags);
    const auto pointer = readU32(field, format::OffsetLongValuePointer);
    switch (flags & format::LongValueFlagMask) {
    case format::LongValueInline: {
        // For inline data `field` has to include the bytes after the 12-byte header, as they are
        // the value.
        const ConstBytes data = field.subspan(format::LongValueHeaderSize);
        // Checked first, as the copy below takes `length` bytes without a bound of its own.
        requireLength(data.size(), length, match, "the row after it");
        return {data.begin(), data.begin() + static_cast<long>(length)};
    }
    case format::LongValueSingleRow: {
        const ConstBytes row = lvalRow(pointer);
        requireLength(row.size(), length, match,
                      "its long-value row at "
                          + rowLocation(pointer >> format::RowPointerPageShift,
                                        pointer & format::RowPointerRowMask));
        return {row.begin(), row.begin() + static_cast<long>(length)};
    }
    case format::LongValueChain: return readChain(pointer, length, match);
    default: throw Error("long-value flags " + hex(flags) + " name no known storage form");
    }
}

std::set<std::uint32_t> LongValueReader::pagesRead() const
{
    std::set<std::uint32_t> pages;
    // Several rows on one page give that page once.
    for (const std::uint32_t pointer : m_usedRows)
        pages.insert(pointer >> format::RowPointerPageShift);
    return pages;
}

QString LongValueReader::readMemo(ConstBytes field)
{
    return decodeText(read(field));
}

} // namespace jet
