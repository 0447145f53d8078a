// The reading half of the public interface: opening a database and reading its user tables.

#include "catalog.h"
#include "error_context.h"
#include "page_file.h"
#include "row_decoder.h"
#include "table_scan.h"

#include <QFile>

#include <algorithm>

namespace jet {

namespace {

FieldDef fieldDefinition(const ColumnDefinition& column)
{
    const auto type = fieldType(column.type);
    // Text sizes are stored in bytes of UCS-2, two per character.
    return {column.name, type, type == FieldType::Text ? column.length / 2 : 0};
}

void readExactly(QFile& file, MutableBytes into)
{
    const auto wanted = static_cast<qint64>(into.size());
    if (file.read(reinterpret_cast<char*>(into.data()), wanted) != wanted)
        throw Error("cannot read the file: " + file.errorString().toStdString());
}

} // namespace

std::optional<std::size_t> Table::fieldIndex(const QString& fieldName) const
{
    const auto found = std::find_if(fields.begin(), fields.end(), [&](const auto& field) {
        return field.name.compare(fieldName, Qt::CaseInsensitive) == 0;
    });
    if (found == fields.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - fields.begin());
}

Database Database::open(const QString& path)
{
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string&&.
    const std::string where = std::string(1, '"').append(path.toStdString()).append(1, '"');
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("cannot open " + where + ": " + file.errorString().toStdString());
    try {
        // The header is checked before the rest is read, so that a large file of another kind
        // is refused without loading it.
        const auto size = static_cast<std::size_t>(file.size());
        std::vector<std::uint8_t> bytes(std::min(size, format::PageSize));
        readExactly(file, bytes);
        [[maybe_unused]] const PageFile header(bytes);
        if (size > format::MaxDatabaseSize)
            throw Error(std::string("the file has ") + std::to_string(size)
                        + " bytes; a Jet 4.0 database has at most "
                        + std::to_string(format::MaxDatabaseSize));
        bytes.resize(size);
        readExactly(file, MutableBytes(bytes).subspan(format::PageSize));
        return fromBytes(std::move(bytes));
    } catch (const Error& error) {
        throw Error(where + ": " + error.what());
    }
}

Database Database::fromBytes(std::vector<std::uint8_t> bytes)
{
    Database database;
    // The catalog is read now, so a file that is no Jet 4.0 database fails here, not later.
    for (const auto& table : readUserTables(PageFile(bytes)))
        database.m_tables.push_back({table.name, table.definitionPage});
    database.m_bytes = std::move(bytes);
    return database;
}

QStringList Database::userTables() const
{
    QStringList names;
    for (const auto& table : m_tables)
        names.append(table.name);
    return names;
}

const Database::TableEntry& Database::tableEntry(const QString& name) const
{
    const auto entry = std::find_if(m_tables.begin(), m_tables.end(), [&](const auto& table) {
        return table.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (entry == m_tables.end())
        throw Error("the database has no user table \"" + name.toStdString() + "\"");
    return *entry;
}

Table Database::readTable(const QString& name) const
{
    const TableEntry& entry = tableEntry(name);
    const PageFile file(m_bytes);
    return withContext("table \"" + entry.name.toStdString() + "\"", [&] {
        const auto definition = readTableDefinition(file, entry.definitionPage);
        Table table;
        table.name = entry.name;
        for (const auto& column : definition.columns)
            table.fields.push_back(fieldDefinition(column));
        table.rows = readRows(file, definition);
        return table;
    });
}

} // namespace jet
