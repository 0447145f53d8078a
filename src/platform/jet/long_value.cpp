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
    if (!m_usedRows.insert(pointer).second) {
        throw Error("long-value " + rowLocation(address.page, address.row)
                    + " is referenced a second time");
    }
    const auto page = m_file.page(address.page, format::PageType::Data);
    const auto signature = page.subspan(format::OffsetLvalSignature, format::LvalSignature.size());
    if (!std::equal(signature.begin(), signature.end(), format::LvalSignature.begin())) {
        throw Error(pageLocation(address.page) + " offset " + hex(format::OffsetLvalSignature)
                    + ": expected the long-value signature \"LVAL\", found "
                    + hex(readU32(page, format::OffsetLvalSignature)));
    }
    return readRow(m_file, address).bytes;
}

QString LongValueReader::readChain(std::uint32_t pointer, std::size_t length)
{
    std::vector<std::uint8_t> data;
    while (pointer != 0 && data.size() < length) {
        const ConstBytes piece = lvalRow(pointer);
        pointer = readU32(piece, 0);
        const auto payload = piece.subspan(format::RowPointerSize);
        const auto wanted = std::min(payload.size(), length - data.size());
        data.insert(data.end(), payload.begin(), payload.begin() + static_cast<long>(wanted));
    }
    if (data.size() < length) {
        throw Error("the long-value chain ends after " + std::to_string(data.size()) + " of "
                    + std::to_string(length) + " bytes");
    }
    return decodeText(data);
}

QString LongValueReader::readMemo(ConstBytes field)
{
    requireRange(field.size(), 0, format::LongValueHeaderSize);
    const std::size_t length = readU24(field, format::OffsetLongValueLength);
    const auto flags = readU8(field, format::OffsetLongValueFlags);
    const auto pointer = readU32(field, format::OffsetLongValuePointer);
    switch (flags & format::LongValueFlagMask) {
    case format::LongValueInline:
        requireRange(field.size(), format::LongValueHeaderSize, length);
        return decodeText(field.subspan(format::LongValueHeaderSize, length));
    case format::LongValueSingleRow: {
        const ConstBytes row = lvalRow(pointer);
        requireRange(row.size(), 0, length);
        return decodeText(row.first(length));
    }
    case format::LongValueChain: return readChain(pointer, length);
    default: throw Error("long-value flags " + hex(flags) + " name no known storage form");
    }
}

} // namespace jet
