/*
 * Collects the decoded rows of one table, each with the address where it was first stored.
 * TableScan::run goes through the pages of the owned-pages map and the slots of each page in
 * ascending order. A slot that holds a pointer passes through followOverflow before its bytes
 * reach the visitor and decodeRow. The set of pointer targets is shared by the whole scan, so two
 * rows that lead to one target, or pointers that form a loop, end in an exception.
 */
#include "table_scan.h"

#include "data_page.h"
#include "error_context.h"
#include "row_decoder.h"
#include "usage_map.h"

#include <set>

namespace jet {

namespace {

class TableScan {
public:
    TableScan(const PageFile& file, const TableDefinition& definition, const RowVisitor& visit)
        : m_file(file), m_definition(definition), m_visit(visit), m_longValues(file)
    {
    }

    std::vector<ScannedRow> run()
    {
        for (const auto pageNumber : readUsageMap(m_file, m_definition.ownedPagesMap)) {
            if (!belongsToTable(pageNumber))
                continue;
            const DataPage page(m_file, pageNumber);
            for (std::size_t index = 0; index < page.rowCount(); ++index)
                readSlot(page, index);
        }
        // A member is not moved implicitly on return. The move empties m_rows, and
        // m_overflowTargets stays filled, so run() serves one call per object.
        return std::move(m_rows);
    }

private:
    // The type is tested first because the owner field has its meaning on data pages.
    bool belongsToTable(std::uint32_t pageNumber) const
    {
        const auto bytes = m_file.page(pageNumber);
        return bytes[format::OffsetPageType] == static_cast<std::uint8_t>(format::PageType::Data)
               && readU32(bytes, format::OffsetDataOwner) == m_definition.page;
    }

    void readSlot(const DataPage& page, std::size_t index)
    {
        RowSlot slot = page.row(index);
        // An overflow target is read through the pointer that leads to it; reading it here as well
        // would return the row twice.
        if (slot.isDeleted() || slot.isOverflowTarget())
            return;
        try {
            slot = followOverflow(m_file, m_definition.page, slot, m_overflowTargets);
            // Built from the page and slot being scanned, not from the followed slot, because
            // index entries point at the row's first place.
            const RowAddress address{page.number(), static_cast<std::uint8_t>(index)};
            // The visitor runs before decoding, so it also sees the bytes of a row that decodeRow
            // then refuses.
            if (m_visit)
                m_visit(address, slot.bytes);
            m_rows.push_back({address, decodeRow(m_definition, slot.bytes, m_longValues)});
        } catch (const Error& error) {
            throw Error(rowLocation(page.number(), index) + ": " + error.what());
        }
    }

    const PageFile& m_file;
    const TableDefinition& m_definition;
    const RowVisitor& m_visit;
    LongValueReader m_longValues;
    std::set<std::uint32_t> m_overflowTargets;
    std::vector<ScannedRow> m_rows;
};

} // namespace

RowSlot followOverflow(const PageFile& file, std::uint32_t definitionPage, RowSlot slot,
                       std::set<std::uint32_t>& reached)
{
    while (slot.isOverflowPointer()) {
        const auto pointer = readU32(slot.bytes, 0);
        const auto target = RowAddress::fromPointer(pointer);
        // Recorded before the target is read, so a pointer that leads back to itself is caught on
        // the second pass instead of looping.
        if (!reached.insert(pointer).second) {
            throw Error("overflow pointer leads to " + rowLocation(target.page, target.row)
                        + ", which was already reached");
        }
        const DataPage page(file, target.page);
        if (page.owner() != definitionPage) {
            throw Error("overflow pointer leads to " + pageLocation(target.page) + ", owned by "
                        + pageLocation(page.owner()) + ", expected "
                        + pageLocation(definitionPage));
        }
        slot = page.row(target.row);
        if (slot.isDeleted()) {
            throw Error("overflow pointer leads to the deleted "
                        + rowLocation(target.page, target.row));
        }
    }
    return slot;
}

std::vector<ScannedRow> scanRows(const PageFile& file, const TableDefinition& definition,
                                 const RowVisitor& visit)
{
    return TableScan(file, definition, visit).run();
}

std::vector<Row> readRows(const PageFile& file, const TableDefinition& definition)
{
    std::vector<Row> rows;
    for (ScannedRow& row : scanRows(file, definition))
        rows.push_back(std::move(row.values));
    return rows;
}

} // namespace jet
