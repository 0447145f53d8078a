/*
 * Assembles a header page in a zero-filled buffer, field by field, from format constants and the
 * given locale. The creation date feeds two places, its own field and the password area.
 * Everything is written in plain form, and the mask is applied as the final step before the page
 * is returned.
 */
#include "header_page_builder.h"

#include "byte_codec.h"
#include "format.h"
#include "header_mask.h"

#include <algorithm>

namespace jet {

namespace {

template <std::size_t size>
void writeBytes(std::vector<std::uint8_t>& page, std::size_t offset,
                const std::array<std::uint8_t, size>& bytes)
{
    requireRange(page.size(), offset, size);
    std::copy(bytes.begin(), bytes.end(), page.begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace

double headerCreationDate()
{
    return readF64(format::CreationDateBytes, 0);
}

std::vector<std::uint8_t> buildHeaderPage(const Locale& locale)
{
    using namespace format;
    std::vector<std::uint8_t> page(PageSize, 0);
    writeBytes(page, OffsetHeaderMagic, HeaderMagic);
    std::copy(std::begin(JetEngineName), std::end(JetEngineName), page.begin() + OffsetEngineName);
    writeU8(page, OffsetVersion, VersionJet4);
    writeBytes(page, OffsetHeaderConstantBlock, HeaderConstantBlock);
    writeU16(page, OffsetCodePage, locale.codePage);
    writeU32(page, OffsetDatabaseKey, 0);

    const double created = headerCreationDate();
    // The cast drops the time of day, so 36000.75 gives 36000. It goes through int32_t because
    // converting a negative double straight to an unsigned type is undefined.
    const auto passwordMask = static_cast<std::uint32_t>(static_cast<std::int32_t>(created));
    for (std::size_t offset = 0; offset < PasswordLength; offset += PasswordMaskSize)
        writeU32(page, OffsetPassword + offset, passwordMask);

    writeU16(page, OffsetHeaderUnknown6A, HeaderUnknown6A);
    writeU16(page, OffsetSortOrder, locale.langId);
    writeU8(page, OffsetSortOrderVersion, 0); // General legacy, as Jet 4.0 writes it
    writeF64(page, OffsetCreationDate, created);
    writeBytes(page, OffsetHeaderTrailer, HeaderTrailer);

    // The first entry has a value of its own; the others follow at two-byte steps.
    writeU16(page, OffsetHeaderPageTable, HeaderPageTableFirst);
    for (std::size_t i = 1; i < HeaderPageTableEntries; ++i)
        writeU16(page, OffsetHeaderPageTable + 2 * i, HeaderPageTableRest);

    // Must stay last: a field written into the masked region afterwards would be stored unmasked.
    toggleHeaderMask(page);
    return page;
}

} // namespace jet
