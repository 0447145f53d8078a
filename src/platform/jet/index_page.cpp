/*
 * Decodes an index page into whole entries. The page type is checked first, then the header fields
 * are read, the bitmap is turned into a list of boundaries, and each stretch between two
 * neighbouring boundaries becomes an entry, with the shared prefix put back before it is split
 * into key, row and child. The ordering function compares entries decoded this way.
 */
#include "index_page.h"

#include "error_context.h"

#include <algorithm>

namespace jet {

namespace {

constexpr std::size_t maxEntriesLength = format::PageSize - format::LeafEntriesStart;

// The result has room for 4 bytes; a longer `length` would shift the high ones out.
std::uint32_t readBigEndian(ConstBytes bytes, std::size_t offset, std::size_t length)
{
    requireRange(bytes.size(), offset, length);
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < length; ++i)
        value = value << 8 | bytes[offset + i];
    return value;
}

// Offsets from LeafEntriesStart at which entries start, then the one where the last ends.
std::vector<std::size_t> entryBoundaries(ConstBytes page)
{
    // The first start has no bit of its own, so it is put in by hand. Bits 9 and 18 then give 0,
    // 9, 18: two entries of 9 bytes.
    std::vector<std::size_t> boundaries{0};
    for (std::size_t byte = format::OffsetLeafEntryBitmap; byte < format::LeafEntriesStart;
         ++byte) {
        const auto bits = page[byte];
        if (bits == 0)
            continue;
        for (unsigned bit = 0; bit < 8; ++bit) {
            if ((bits & (1u << bit)) == 0)
                continue;
            const std::size_t position = (byte - format::OffsetLeafEntryBitmap) * 8 + bit;
            // A position equal to the limit is valid: it marks an entry that ends exactly at the
            // end of the page.
            if (position > maxEntriesLength)
                throw Error("the entry bitmap marks offset "
                            + hex(format::LeafEntriesStart + position)
                            + ", past the end of the page");
            boundaries.push_back(position);
        }
    }
    if (boundaries.size() == 1)
        boundaries.clear(); // no entries at all
    return boundaries;
}

// Takes the entry apart from its end, since the key has no recorded length: on a leaf, 9 bytes are
// a 5-byte key, a 3-byte page and a row byte. A node entry has its child page after those.
IndexPageEntry splitEntry(const KeyBytes& whole, bool isLeaf)
{
    const std::size_t trailer =
        format::LeafEntryRowPointerSize + (isLeaf ? 0 : format::NodeEntryChildPageSize);
    // Every key holds at least its flag byte.
    if (whole.size() <= trailer)
        throw Error("an entry of " + std::to_string(whole.size()) + " bytes holds no key");
    const std::size_t keyLength = whole.size() - trailer;
    IndexPageEntry entry;
    entry.key.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keyLength));
    entry.row = {readBigEndian(whole, keyLength, 3), whole[keyLength + 3]};
    if (!isLeaf)
        entry.child = readBigEndian(whole, keyLength + format::LeafEntryRowPointerSize,
                                    format::NodeEntryChildPageSize);
    return entry;
}

} // namespace

IndexPage readIndexPage(const PageFile& file, std::uint32_t number)
{
    return withContext("index " + pageLocation(number), [&] {
        const ConstBytes bytes = file.page(number);
        const auto type = bytes[format::OffsetPageType];
        if (type != static_cast<std::uint8_t>(format::PageType::IndexLeaf)
            && type != static_cast<std::uint8_t>(format::PageType::IndexNode))
            throw Error("page type " + hex(type) + ", expected "
                        + hex(static_cast<std::uint8_t>(format::PageType::IndexNode)) + " or "
                        + hex(static_cast<std::uint8_t>(format::PageType::IndexLeaf)));
        IndexPage page;
        page.number = number;
        page.isLeaf = type == static_cast<std::uint8_t>(format::PageType::IndexLeaf);
        page.owner = readU32(bytes, format::OffsetLeafOwner);
        page.previous = readU32(bytes, format::OffsetIndexPreviousPage);
        page.next = readU32(bytes, format::OffsetIndexNextPage);
        if (!page.isLeaf)
            page.tail = readU32(bytes, format::OffsetIndexTailPage);
        page.prefixLength = readU16(bytes, format::OffsetIndexPrefixLength);
        page.freeSpace = readU16(bytes, format::OffsetLeafFreeSpace);

        const std::vector<std::size_t> boundaries = entryBoundaries(bytes);
        // An empty page ends where its entry area starts.
        page.entriesEnd = format::LeafEntriesStart + (boundaries.empty() ? 0 : boundaries.back());
        const ConstBytes area = bytes.subspan(format::LeafEntriesStart);
        KeyBytes prefix;
        // The last boundary only ends an entry, so there is one entry fewer than boundaries.
        // Comparing `i + 1` keeps an empty list from wrapping below zero, as `size() - 1` would.
        for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
            const auto stored = area.subspan(boundaries[i], boundaries[i + 1] - boundaries[i]);
            KeyBytes whole;
            // The first entry is stored in full and supplies the prefix. With a prefix of 3 bytes,
            // a later entry stored as 6 bytes is rebuilt as 9.
            if (i == 0) {
                if (page.prefixLength > stored.size())
                    throw Error("the shared prefix of " + std::to_string(page.prefixLength)
                                + " bytes is longer than the first entry ("
                                + std::to_string(stored.size()) + " bytes)");
                prefix.assign(stored.begin(),
                              stored.begin() + static_cast<std::ptrdiff_t>(page.prefixLength));
            } else {
                whole = prefix;
            }
            whole.insert(whole.end(), stored.begin(), stored.end());
            page.entries.push_back(withContext("entry " + std::to_string(i),
                                               [&] { return splitEntry(whole, page.isLeaf); }));
        }
        return page;
    });
}

// The order is strict: of two entries with the same key, page and row, neither is before the
// other. The tail check in the tree walk relies on this to report a repeated entry.
bool entryBefore(const IndexPageEntry& a, const IndexPageEntry& b)
{
    if (a.key != b.key)
        return std::lexicographical_compare(a.key.begin(), a.key.end(), b.key.begin(), b.key.end());
    if (a.row.page != b.row.page)
        return a.row.page < b.row.page;
    return a.row.row < b.row.row;
}

} // namespace jet
