/*
 * Reads a table's index definitions from its joined definition pages. The section is parsed with
 * one running offset through three consecutive parts: the real indexes, the logical indexes that
 * refer to them by number, and the names, one per logical index. The result has one element per
 * real index, in stored order, with names carried over from the logical ones.
 */
#include "index_definition.h"

#include "error_context.h"
#include "text_codec.h"

namespace jet {

namespace {

// The block must span one whole real index definition, as the offsets count from its start. Unused
// column slots are skipped wherever they occur, and the used ones keep their slot order.
IndexDefinition readRealIndex(ConstBytes block)
{
    IndexDefinition index;
    for (std::size_t slot = 0; slot < format::RealIndexColumnSlots; ++slot) {
        const std::size_t at =
            format::OffsetRealIndexColumns + slot * format::RealIndexColumnSlotSize;
        const auto column = readU16(block, at);
        if (column == format::RealIndexUnusedColumn)
            continue;
        index.columns.push_back({column, readU8(block, at + 2) == format::RealIndexAscending});
    }
    index.usageMap = readU32(block, format::OffsetRealIndexUsageMap);
    index.rootPage = readU32(block, format::OffsetRealIndexRootPage);
    index.flags = readU8(block, format::OffsetRealIndexFlags);
    return index;
}

} // namespace

std::vector<IndexDefinition> readIndexDefinitions(const PageFile& file,
                                                  const TableDefinition& table)
{
    return withContext("index definitions of the table at " + pageLocation(table.page), [&] {
        const std::vector<std::uint8_t> joined = joinedTableDefinition(file, table.page);
        const ConstBytes tdef(joined);
        // Both counts are bounded before they are multiplied into sizes and drive the loops below.
        for (const std::size_t count : {table.realIndexCount, table.logicalIndexCount}) {
            if (count > format::MaxIndexes)
                throw Error(std::to_string(count) + " indexes, expected at most "
                            + std::to_string(format::MaxIndexes));
        }
        std::size_t offset = table.indexSectionOffset;
        requireRange(tdef.size(), offset, table.realIndexCount * format::RealIndexDefinitionSize);
        std::vector<IndexDefinition> real;
        for (std::size_t i = 0; i < table.realIndexCount; ++i) {
            real.push_back(readRealIndex(tdef.subspan(offset, format::RealIndexDefinitionSize)));
            offset += format::RealIndexDefinitionSize;
        }

        requireRange(tdef.size(), offset,
                     table.logicalIndexCount * format::LogicalIndexDefinitionSize);
        std::vector<std::size_t> realOfLogical;
        for (std::size_t i = 0; i < table.logicalIndexCount; ++i) {
            const std::size_t realNumber =
                readU32(tdef, offset + format::OffsetLogicalIndexRealNumber);
            // Checked here because the name loop uses the number as an index into real.
            if (realNumber >= real.size())
                throw Error("logical index " + std::to_string(i) + " names real index "
                            + std::to_string(realNumber) + " of " + std::to_string(real.size()));
            realOfLogical.push_back(realNumber);
            offset += format::LogicalIndexDefinitionSize;
        }
        for (const std::size_t realNumber : realOfLogical) {
            const std::size_t length = readU16(tdef, offset);
            offset += format::ColumnNameLengthSize;
            requireRange(tdef.size(), offset, length);
            // The first non-empty name wins. If logical indexes 0, 1 and 2 name real indexes 1, 0
            // and 1, real index 1 takes the first name, real index 0 the second, and the third is
            // passed over, though its length still moves the offset.
            if (real[realNumber].name.isEmpty())
                real[realNumber].name = decodeText(tdef.subspan(offset, length));
            offset += length;
        }
        for (std::size_t i = 0; i < real.size(); ++i) {
            // A real index left without a name gets its position, such as #2, so that messages can
            // still refer to it.
            if (real[i].name.isEmpty())
                real[i].name = QStringLiteral("#%1").arg(i);
        }
        return real;
    });
}

} // namespace jet
