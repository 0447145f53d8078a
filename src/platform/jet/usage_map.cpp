/*
 * Turns a usage map stored in a row into a list of page numbers. readUsageMap reads the row,
 * chooses by its type byte between the inline and the reference form, and both end in
 * collectPages, which turns set bits into pages and checks them against the file size.
 * usageMapStorage answers the other question, which pages the map itself takes up, and shares only
 * the slot list of bitmapPages with that path.
 */
#include "usage_map.h"

#include "data_page.h"
#include "error_context.h"

namespace jet {

namespace {

// Appends the page of every set bit; bit i of `bitmap` stands for page `firstPage + i`.
void collectPages(const PageFile& file, ConstBytes bitmap, std::uint64_t firstPage,
                  PagesOutsideFile outside, std::vector<std::uint32_t>& pages)
{
    // Bytes and bits are taken from low to high, which gives the increasing order callers are
    // promised.
    for (std::size_t byteIndex = 0; byteIndex < bitmap.size(); ++byteIndex) {
        const auto bits = bitmap[byteIndex];
        if (bits == 0)
            continue;
        for (unsigned bit = 0; bit < 8; ++bit) {
            if ((bits & (1u << bit)) == 0)
                continue;
            // Computed in 64 bits, so a large start page cannot wrap round to a small number and
            // pass the range check. With firstPage 0, bit 3 of byte 2 is page 0 + 16 + 3 = 19.
            const auto page = firstPage + byteIndex * 8 + bit;
            // Later bits stand for still higher pages, so the rest of this bitmap can be left
            // unread.
            if (page >= file.pageCount() && outside == PagesOutsideFile::Ignore)
                return;
            if (page >= file.pageCount()) {
                throw Error("bit " + std::to_string(byteIndex * 8 + bit) + " lists page "
                            + std::to_string(page) + ", outside the file's "
                            + std::to_string(file.pageCount()) + " pages");
            }
            pages.push_back(static_cast<std::uint32_t>(page));
        }
    }
}

void readInlineMap(const PageFile& file, ConstBytes map, PagesOutsideFile outside,
                   std::vector<std::uint32_t>& pages)
{
    const auto startPage = readU32(map, format::OffsetInlineMapStartPage);
    // The bitmap's offset must lie within the row before subspan takes the rest.
    requireRange(map.size(), format::OffsetInlineMapBitmap, 0);
    collectPages(file, map.subspan(format::OffsetInlineMapBitmap), startPage, outside, pages);
}

// The bitmap page of each slot of a reference map, 0 for none.
std::vector<std::uint32_t> bitmapPages(ConstBytes map)
{
    std::vector<std::uint32_t> pages;
    // The subtraction is unsigned, so the map must reach at least to the first slot. One to three
    // bytes left at the end form no slot.
    const std::size_t slotCount = (map.size() - format::OffsetReferenceMapPages) / 4;
    for (std::size_t slot = 0; slot < slotCount; ++slot)
        pages.push_back(readU32(map, format::OffsetReferenceMapPages + slot * 4));
    return pages;
}

void readReferenceMap(const PageFile& file, ConstBytes map, PagesOutsideFile outside,
                      std::vector<std::uint32_t>& pages)
{
    const std::vector<std::uint32_t> bitmaps = bitmapPages(map);
    for (std::size_t slot = 0; slot < bitmaps.size(); ++slot) {
        const auto bitmapPage = bitmaps[slot];
        // An empty slot still counts: its span of pages is skipped, and the later slots keep their
        // own.
        if (bitmapPage == 0)
            continue;
        withContext("bitmap " + pageLocation(bitmapPage), [&] {
            const auto bitmap = file.page(bitmapPage, format::PageType::UsageBitmap);
            // The slot's position, not the bitmap's page number, decides the pages covered: slot 2
            // starts at page 2 * PagesPerBitmapPage. Widening the slot first keeps the product in
            // 64 bits.
            collectPages(file, bitmap.subspan(format::OffsetBitmapPageBits),
                         std::uint64_t{slot} * format::PagesPerBitmapPage, outside, pages);
        });
    }
}

} // namespace

std::vector<std::uint32_t> usageMapStorage(const PageFile& file, std::uint32_t rowPointer)
{
    const auto address = RowAddress::fromPointer(rowPointer);
    std::vector<std::uint32_t> pages{address.page};
    const ConstBytes map = readRow(file, address).bytes;
    // Any other type yields just the page of the row, without an error; readUsageMap is the one
    // that refuses unknown types.
    if (readU8(map, format::OffsetUsageMapType) == format::UsageMapReference) {
        for (const std::uint32_t bitmap : bitmapPages(map)) {
            if (bitmap == 0)
                continue;
            file.page(bitmap); // throws for a page outside the file
            pages.push_back(bitmap);
        }
    }
    return pages;
}

std::vector<std::uint32_t> readUsageMap(const PageFile& file, std::uint32_t rowPointer,
                                        PagesOutsideFile outside)
{
    const auto address = RowAddress::fromPointer(rowPointer);
    return withContext("usage map at " + rowLocation(address.page, address.row), [&] {
        const ConstBytes map = readRow(file, address).bytes;
        std::vector<std::uint32_t> pages;
        const auto type = readU8(map, format::OffsetUsageMapType);
        if (type == format::UsageMapInline) {
            readInlineMap(file, map, outside, pages);
        } else if (type == format::UsageMapReference) {
            readReferenceMap(file, map, outside, pages);
        } else {
            throw Error("map type " + hex(type) + ", expected " + hex(format::UsageMapInline)
                        + " (inline) or " + hex(format::UsageMapReference) + " (reference)");
        }
        return pages;
    });
}

} // namespace jet
