#include "page_check.h"

#include "data_page.h"
#include "error_context.h"
#include "usage_map.h"

#include <algorithm>
#include <map>
#include <set>

namespace jet {

namespace {

using format::PageType;

bool isType(ConstBytes page, PageType type)
{
    return page[format::OffsetPageType] == static_cast<std::uint8_t>(type);
}

// Jet grows a file by several pages at once and marks them in use before it writes them.
bool isNeverWritten(ConstBytes page)
{
    return std::all_of(page.begin(), page.end(), [](std::uint8_t byte) { return byte == 0; });
}

bool isLongValuePage(ConstBytes page)
{
    return std::equal(format::LvalSignature.begin(), format::LvalSignature.end(),
                      page.begin() + format::OffsetLvalSignature);
}

std::string describePage(ConstBytes page)
{
    return "a page of type " + hex(page[format::OffsetPageType]) + " owned by "
           + pageLocation(readU32(page, format::OffsetDataOwner));
}

// The checked tables by their definition pages.
using TablesByDefinition = std::map<std::uint32_t, QString>;

// Data and index pages name their table's definition page; usage-map rows lie on data pages that
// name page 0 or, for the global map, page 1.
void checkOwner(const PageFile& file, std::uint32_t number, const TablesByDefinition& definitions,
                Verification& verification)
{
    const ConstBytes page = file.page(number);
    const bool isData = isType(page, PageType::Data);
    const bool isIndex = isType(page, PageType::IndexLeaf) || isType(page, PageType::IndexNode);
    if (!isData && !isIndex)
        return;
    if (isData && isLongValuePage(page))
        return;
    const auto owner = readU32(page, format::OffsetDataOwner);
    if (definitions.count(owner) != 0)
        return;
    if (isData && (owner == format::UsageMapPageOwner || owner == format::GlobalUsageMapOwner))
        return;
    addFault(verification, {}, {},
             pageLocation(number) + " is in use and " + describePage(page)
                 + ", which holds no table");
}

// An engine that appends rows trusts the free-space field: one that says more than there is lets
// the next row overwrite the row-offset table or a row.
void checkFreeSpace(const PageFile& file, std::uint32_t number,
                    const TablesByDefinition& definitions, Verification& verification)
{
    try {
        const DataPage page(file, number);
        const std::size_t free = page.freeBytes();
        if (page.recordedFreeSpace() == free)
            return;
        const auto table = definitions.find(page.owner());
        addFault(verification, table == definitions.end() ? QString() : table->second, {},
                 pageLocation(number) + " records " + std::to_string(page.recordedFreeSpace())
                     + " bytes free, but " + std::to_string(free)
                     + " lie between its row-offset table and its rows");
    } catch (const Error& error) {
        addFault(verification, {}, {}, error.what());
    }
}

void checkTableMaps(const PageFile& file, const std::vector<bool>& inUse, const CheckedTable& table,
                    Verification& verification)
{
    const auto fault = [&](const std::string& what) {
        addFault(verification, table.name, {}, what);
    };
    const std::uint32_t owner = table.definition.page;
    const std::vector<std::uint32_t> owned = readUsageMap(file, table.definition.ownedPagesMap);
    for (const std::uint32_t number : owned) {
        const ConstBytes page = file.page(number);
        if (!inUse[number])
            fault("the owned-pages map lists " + pageLocation(number)
                  + ", which the global usage map has free");
        if (!isType(page, PageType::Data) || readU32(page, format::OffsetDataOwner) != owner)
            fault("the owned-pages map lists " + pageLocation(number) + ", " + describePage(page)
                  + "; expected a data page owned by " + pageLocation(owner));
    }
    const std::set<std::uint32_t> ownedSet(owned.begin(), owned.end());
    for (std::uint32_t number = 0; number < file.pageCount(); ++number) {
        const ConstBytes page = file.page(number);
        if (inUse[number] && isType(page, PageType::Data) && !isLongValuePage(page)
            && readU32(page, format::OffsetDataOwner) == owner && ownedSet.count(number) == 0)
            fault(pageLocation(number)
                  + " is a data page owned by the table, but its owned-pages map does not list it");
    }
    for (const std::uint32_t number : readUsageMap(file, table.definition.freeSpaceMap)) {
        if (ownedSet.count(number) == 0)
            fault("the free-space map lists " + pageLocation(number)
                  + ", which the owned-pages map does not");
    }
}

bool holdsLiveRows(const PageFile& file, std::uint32_t number)
{
    const DataPage page(file, number);
    for (std::size_t row = 0; row < page.rowCount(); ++row) {
        if (!page.row(row).isDeleted())
            return true;
    }
    return false;
}

// What an unreached page in use holds that some table should reach, or nullptr when it holds
// nothing of the kind (data pages are held to their owners' maps by checkTableMaps).
const char* unreachedKind(const PageFile& file, std::uint32_t number)
{
    const ConstBytes page = file.page(number);
    if (isType(page, PageType::TableDefinition))
        return "a table definition";
    if (isType(page, PageType::UsageBitmap))
        return "a usage bitmap";
    if (isType(page, PageType::IndexLeaf) || isType(page, PageType::IndexNode))
        return "index entries";
    if (isType(page, PageType::Data) && isLongValuePage(page) && holdsLiveRows(file, number))
        return "long-value rows";
    return nullptr;
}

} // namespace

std::vector<bool> pagesInUse(const PageFile& file)
{
    std::vector<bool> inUse(file.pageCount(), true);
    const std::uint32_t globalMap = format::GlobalUsageMapPage << format::RowPointerPageShift;
    for (const std::uint32_t page : readUsageMap(file, globalMap, PagesOutsideFile::Ignore))
        inUse[page] = false;
    return inUse;
}

void checkPages(const PageFile& file, const std::vector<bool>& inUse,
                const std::vector<CheckedTable>& tables, Verification& verification)
{
    TablesByDefinition definitions;
    for (const CheckedTable& table : tables)
        definitions.emplace(table.definition.page, table.name);
    for (std::uint32_t number = 0; number < file.pageCount(); ++number) {
        if (!inUse[number])
            continue;
        const ConstBytes page = file.page(number);
        const auto type = page[format::OffsetPageType];
        const bool known = number == format::HeaderPage
                               ? type == static_cast<std::uint8_t>(PageType::Header)
                               : type >= static_cast<std::uint8_t>(PageType::Data)
                                     && type <= static_cast<std::uint8_t>(PageType::UsageBitmap);
        if (!known && !isNeverWritten(page)) {
            addFault(verification, {}, {},
                     pageLocation(number) + " is in use but has page type " + hex(type));
            continue;
        }
        checkOwner(file, number, definitions, verification);
        if (isType(page, PageType::Data))
            checkFreeSpace(file, number, definitions, verification);
    }
    for (const CheckedTable& table : tables) {
        try {
            checkTableMaps(file, inUse, table, verification);
        } catch (const Error& error) {
            addFault(verification, table.name, {}, error.what());
        }
    }
}

void checkPagesReached(const PageFile& file, const std::vector<bool>& inUse,
                       const std::vector<CheckedTable>& tables,
                       const std::vector<std::uint32_t>& reachedOtherwise,
                       Verification& verification)
{
    std::vector<bool> reached(file.pageCount(), false);
    reached[format::HeaderPage] = true;
    reached[format::GlobalUsageMapPage] = true;
    for (const std::uint32_t page : reachedOtherwise) {
        if (page < reached.size())
            reached[page] = true;
    }
    for (const CheckedTable& table : tables) {
        for (const TablePage& page : table.otherPages) {
            reached[page.number] = true;
            if (!inUse[page.number])
                addFault(verification, table.name, {},
                         pageLocation(page.number) + " holds " + page.holds
                             + ", but the global usage map has it free");
        }
    }
    for (std::uint32_t number = 0; number < file.pageCount(); ++number) {
        if (!inUse[number] || reached[number])
            continue;
        try {
            if (const char* kind = unreachedKind(file, number))
                addFault(verification, {}, {},
                         pageLocation(number) + " is in use and holds " + kind
                             + ", but no table reaches it");
        } catch (const Error& error) {
            addFault(verification, {}, {}, error.what());
        }
    }
}

} // namespace jet
