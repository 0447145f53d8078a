/*
 * Packs a whole index into one leaf page image. Each entry is flattened to its key bytes plus a
 * big-endian row pointer, the flat entries are sorted as byte strings, and they are then copied
 * one after another while the bitmap records where each ends. The count of distinct keys works on
 * the same input but ignores the row pointers.
 */
#include "index_leaf_builder.h"

#include "byte_codec.h"
#include "format.h"
#include "platform/jet/jet.h"

#include <QByteArrayList>
#include <QSet>

#include <algorithm>

namespace jet {

namespace {

// Entries are held as QByteArray, whose ordering is the byte order the leaf needs.
QByteArray asByteArray(const std::vector<std::uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

QByteArray entryBytes(const IndexEntry& entry)
{
    QByteArray bytes = asByteArray(entry.key);
    // The page goes high byte first so that entries with equal keys sort by page and then by row:
    // page 0x000102 gives 00 01 02.
    bytes.append(static_cast<char>(entry.page >> 16));
    bytes.append(static_cast<char>(entry.page >> 8));
    bytes.append(static_cast<char>(entry.page));
    bytes.append(static_cast<char>(entry.row));
    return bytes;
}

void markEntryStart(std::vector<std::uint8_t>& page, std::size_t offset)
{
    // Bits run from the lowest of each byte: an entry 13 bytes into the area sets bit 5 of bitmap
    // byte 1.
    const std::size_t bit = offset - format::LeafEntriesStart;
    page[format::OffsetLeafEntryBitmap + bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
}

} // namespace

std::vector<std::uint8_t> buildIndexLeaf(std::uint32_t tdefPage, std::vector<IndexEntry> entries)
{
    QByteArrayList sorted;
    for (const IndexEntry& entry : entries)
        sorted.append(entryBytes(entry));
    std::sort(sorted.begin(), sorted.end());

    std::vector<std::uint8_t> page(format::PageSize, 0);
    writeU8(page, format::OffsetPageType, static_cast<std::uint8_t>(format::PageType::IndexLeaf));
    writeU8(page, format::OffsetPageMarker, format::PageMarker);
    writeU32(page, format::OffsetLeafOwner, tdefPage);
    std::size_t offset = format::LeafEntriesStart;
    for (const QByteArray& entry : sorted) {
        const auto size = static_cast<std::size_t>(entry.size());
        if (offset + size > format::PageSize)
            throw Error("the index entries of table page " + std::to_string(tdefPage)
                        + " do not fit one leaf page");
        // The first entry's start is implied; every later start, and the end, is marked.
        if (offset != format::LeafEntriesStart)
            markEntryStart(page, offset);
        std::copy(entry.begin(), entry.end(), page.begin() + static_cast<std::ptrdiff_t>(offset));
        offset += size;
    }
    // With no entries the bitmap stays clear, which readIndexPage takes as an empty page. Two
    // entries of 9 bytes mark 9 and 18.
    if (!sorted.empty())
        markEntryStart(page, offset);
    writeU16(page, format::OffsetLeafFreeSpace,
             static_cast<std::uint16_t>(format::PageSize - offset));
    return page;
}

std::uint32_t uniqueKeyCount(const std::vector<IndexEntry>& entries)
{
    // Entries that differ only in their row count once.
    QSet<QByteArray> keys;
    for (const IndexEntry& entry : entries)
        keys.insert(asByteArray(entry.key));
    return static_cast<std::uint32_t>(keys.size());
}

} // namespace jet
