/*
 * Builds the inline usage-map rows of a new database: both builders start from an empty map and
 * set one bit per page.
 */
#include "usage_map_builder.h"

#include "byte_codec.h"
#include "format.h"

namespace jet {

namespace {

constexpr std::uint32_t mapStartPage = 0;

std::vector<std::uint8_t> emptyInlineMap()
{
    std::vector<std::uint8_t> row(format::UsageMapRowSize, 0);
    writeU8(row, format::OffsetUsageMapType, format::UsageMapInline);
    writeU32(row, format::OffsetInlineMapStartPage, mapStartPage);
    return row;
}

void setBit(std::vector<std::uint8_t>& row, std::uint32_t page)
{
    // Checked before the write, because a bit for a later page would land past the bitmap.
    if (page >= format::InlineMapPages)
        throw Error("page " + std::to_string(page) + " lies beyond the "
                    + std::to_string(format::InlineMapPages) + " pages an inline usage map covers");
    // Page 19 is bit 3 of bitmap byte 2, so 0x08 is set there.
    row[format::OffsetInlineMapBitmap + page / 8] |= static_cast<std::uint8_t>(1u << (page % 8));
}

} // namespace

std::vector<std::uint8_t> inlineUsageMap(const std::vector<std::uint32_t>& pages)
{
    std::vector<std::uint8_t> row = emptyInlineMap();
    for (const std::uint32_t page : pages)
        setBit(row, page);
    return row;
}

std::vector<std::uint8_t> globalUsageMap(std::uint32_t pageCount)
{
    std::vector<std::uint8_t> row = emptyInlineMap();
    // If pageCount reaches InlineMapPages, the loop sets nothing and the map shows no free page.
    for (std::uint32_t page = pageCount; page < format::InlineMapPages; ++page)
        setBit(row, page);
    return row;
}

} // namespace jet
