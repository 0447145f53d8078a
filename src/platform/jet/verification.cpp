// Verifying a whole database: the public entry points, and the order of the checks.

#include "catalog.h"
#include "error_context.h"
#include "index_check.h"
#include "page_check.h"
#include "row_check.h"
#include "usage_map.h"

#include <QFile>

#include <set>

namespace jet {

namespace {

// "1 page", "2 pages".
QString counted(std::size_t count, const char* singular, const char* plural)
{
    // Only 1 takes the singular, so zero reads "0 pages".
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? singular : plural));
}

// The table's definition with only the columns its indexes name.
TableDefinition indexedColumnsOnly(TableDefinition definition,
                                   const std::vector<IndexDefinition>& indexes)
{
    std::set<std::uint16_t> used;
    for (const IndexDefinition& index : indexes) {
        for (const IndexColumn& column : index.columns)
            used.insert(column.number);
    }
    // The definition was taken by value, so the caller's full one keeps its columns. Row count and
    // map pointers stay as they were, and a table without indexes is left with no columns.
    std::erase_if(definition.columns,
                  [&](const ColumnDefinition& column) { return used.count(column.number) == 0; });
    return definition;
}

// The pages of the table's definition and usage maps. A map that cannot be read adds none: the
// checks of the maps name it.
std::vector<TablePage> definitionAndMapPages(const PageFile& file, const CheckedTable& table)
{
    std::vector<TablePage> pages;
    std::vector<std::uint32_t> definition;
    // Called only for the page list it fills; the joined bytes are not needed here.
    joinedTableDefinition(file, table.definition.page, &definition);
    for (const std::uint32_t page : definition)
        pages.push_back({page, "its definition"});
    std::vector<std::uint32_t> maps{table.definition.ownedPagesMap, table.definition.freeSpaceMap};
    for (const IndexDefinition& index : table.indexes)
        maps.push_back(index.usageMap);
    // Several maps can be rows of the same page, and the set lists that page once.
    std::set<std::uint32_t> mapPages;
    for (const std::uint32_t map : maps) {
        // Each map has its own try, so one unreadable map does not hide the pages of the next.
        // usageMapStorage returns its whole list or throws, so a failing map adds no partial list.
        try {
            for (const std::uint32_t page : usageMapStorage(file, map)) {
                if (mapPages.insert(page).second)
                    pages.push_back({page, "its usage maps"});
            }
        } catch (const Error&) {
        }
    }
    return pages;
}

// Gathers what the later checks need from one table. The steps build on each other: the indexes
// decide which columns are kept, the scan feeds the row checks, and the page list needs the maps
// of both the definition and the indexes. An exception from any step leaves the table out as a
// whole.
CheckedTable readCheckedTable(const PageFile& file, const CatalogTable& entry,
                              Verification& verification)
{
    CheckedTable table;
    table.name = entry.name;
    const TableDefinition full = readTableDefinition(file, entry.definitionPage);
    table.indexes = readIndexDefinitions(file, full);
    table.definition = indexedColumnsOnly(full, table.indexes);
    // Every column of every row is checked, with what the index checks need decoded on the way.
    RowChecks rowChecks(file, full, table.name, verification);
    // Two definitions are at work: scanRows decodes with the reduced one, which keeps the values
    // held in memory small, while the visitor hands the stored bytes to rowChecks, which was given
    // the full one.
    table.rows = scanRows(file, table.definition, [&](RowAddress address, ConstBytes row) {
        rowChecks.check(address, row);
    });
    table.otherPages = definitionAndMapPages(file, table);
    // Asked for only after the scan, when each row has passed through rowChecks.
    for (const std::uint32_t page : rowChecks.longValuePages())
        table.otherPages.push_back({page, "its long values"});
    return table;
}

// Runs the checks in the order their inputs become available: tables first, then pages, then
// indexes, and last the pages nothing reached. A table that cannot be read becomes a fault and the
// others go on. An error thrown outside that try, for example while reading the catalog, ends the
// run and is turned into a fault by verifyDatabase.
void verifyFile(const PageFile& file, Verification& verification)
{
    verification.pages = file.pageCount();
    // Bytes after the last whole page are reported, and the check goes on with the whole pages.
    if (file.bytesPastLastPage() != 0)
        addFault(verification, {}, {}, incompletePage(file.pageCount(), file.bytesPastLastPage()));
    std::vector<CheckedTable> tables;
    std::set<std::uint32_t> definitionPages;
    for (const CatalogTable& entry : readAllTables(file)) {
        // Each table is checked once, however many catalog rows name its definition.
        if (!definitionPages.insert(entry.definitionPage).second) {
            addFault(verification, entry.name, {},
                     "the catalog names " + pageLocation(entry.definitionPage)
                         + " as the definition of another table too");
            continue;
        }
        try {
            tables.push_back(readCheckedTable(file, entry, verification));
        } catch (const Error& error) {
            // The failed table is not in `tables`, so the table, row and index totals leave it
            // out.
            addFault(verification, entry.name, {}, error.what());
        }
    }
    verification.tables = tables.size();
    // Computed once and shared by the page, index and reachability checks, so they judge by the
    // same view of the file.
    const std::vector<bool> inUse = pagesInUse(file);
    checkPages(file, inUse, tables, verification);
    // A table that could not be checked still holds its definition.
    std::vector<std::uint32_t> reached(definitionPages.begin(), definitionPages.end());
    for (const CheckedTable& table : tables) {
        verification.rows += table.rows.size();
        // The scan's count is the measure here, since it comes from the rows actually found on the
        // data pages.
        if (table.definition.rowCount != table.rows.size())
            addFault(verification, table.name, {},
                     "the definition records "
                         + counted(table.definition.rowCount, "row", "rows").toStdString()
                         + ", the data pages hold " + std::to_string(table.rows.size()));
        for (const IndexDefinition& index : table.indexes) {
            ++verification.indexes;
            const std::vector<std::uint32_t> pages =
                checkIndex(file, inUse, table, index, verification);
            // The pages of each index join the definition pages, so that the last check can take
            // them as accounted for.
            reached.insert(reached.end(), pages.begin(), pages.end());
        }
    }
    // Has to come after the loop: an index whose pages were not yet in `reached` would look like
    // pages nobody uses.
    checkPagesReached(file, inUse, tables, reached, verification);
}

} // namespace

// Puts the place before the message, as in: table "Orders", index "Id": message. A fault of the
// whole file has neither name and gives the message alone.
QString Fault::describe() const
{
    QString where;
    if (!table.isEmpty())
        where = QStringLiteral("table \"%1\"").arg(table);
    if (!index.isEmpty())
        where += QStringLiteral(", index \"%1\"").arg(index);
    return where.isEmpty() ? what : where + QStringLiteral(": ") + what;
}

QString Verification::summary() const
{
    // Faults alone decide the state; keys that could not be computed are named at the end of the
    // line but do not change "clean".
    const QString state =
        faults.empty() ? QStringLiteral("clean") : counted(faults.size(), "fault", "faults");
    // The single arg() call fills all nine places at once, so the arguments must stay in the order
    // of the numbers: %6 is the index pages, %7 and %8 the two kinds among them.
    QString line =
        QStringLiteral("%1: %2, %3, %4, %5 on %6 (%7 intermediate, %8 prefix-compressed), %9, ")
            .arg(state, counted(pages, "page", "pages"), counted(tables, "table", "tables"),
                 counted(rows, "row", "rows"), counted(indexes, "index", "indexes"),
                 counted(indexPages, "page", "pages"), QString::number(nodePages),
                 QString::number(compressedPages), counted(entries, "entry", "entries"))
        + counted(keysCompared, "key", "keys") + QStringLiteral(" compared");
    if (!keysNotComputed.isEmpty())
        line +=
            QStringLiteral("; keys not computed: ") + keysNotComputed.join(QStringLiteral("; "));
    return line;
}

QStringList Verification::faultLines() const
{
    QStringList lines;
    for (const Fault& fault : faults)
        lines.append(fault.describe());
    return lines;
}

// Reports an Error as a fault instead of throwing it. The result is filled by reference, so counts
// and faults gathered before the error are kept; if the catalog cannot be read, the page count is
// still there.
Verification verifyDatabase(const std::vector<std::uint8_t>& bytes)
{
    Verification verification;
    try {
        verifyFile(PageFile(bytes), verification);
    } catch (const Error& error) {
        addFault(verification, {}, {}, error.what());
    }
    return verification;
}

// A file that cannot be opened or is too large also comes back as a result with one fault, so
// callers handle a single kind of outcome.
Verification verifyDatabase(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Verification verification;
        addFault(verification, {}, {},
                 "cannot open \"" + path.toStdString() + "\": " + file.errorString().toStdString());
        return verification;
    }
    // Tested before readAll, so that an oversized file is not loaded into memory first.
    if (file.size() > static_cast<qint64>(format::MaxDatabaseSize)) {
        Verification verification;
        addFault(verification, {}, {},
                 "the file has " + std::to_string(file.size())
                     + " bytes; a Jet 4.0 database has at most "
                     + std::to_string(format::MaxDatabaseSize));
        return verification;
    }
    const QByteArray contents = file.readAll();
    // QByteArray holds char, and the conversion to uint8_t keeps each bit pattern: a char of -1
    // becomes 0xFF.
    return verifyDatabase(std::vector<std::uint8_t>(contents.begin(), contents.end()));
}

} // namespace jet
