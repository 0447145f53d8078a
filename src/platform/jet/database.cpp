// The reading half of the public interface: opening a database and reading its user tables.

#include "platform/jet/catalog.h"
#include "platform/jet/error_context.h"
#include "platform/jet/page_file.h"
#include "platform/jet/row_decoder.h"
#include "platform/jet/table_scan.h"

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error("cannot open \"" + path.toStdString()
                    + "\": " + file.errorString().toStdString());
    }
    const QByteArray contents = file.readAll();
    if (contents.size() != file.size()) {
        throw Error("cannot read \"" + path.toStdString()
                    + "\": " + file.errorString().toStdString());
    }
    try {
        return fromBytes(std::vector<std::uint8_t>(contents.begin(), contents.end()));
    } catch (const Error& error) {
        throw Error(path.toStdString() + ": " + error.what());
    }
}

Database Database::fromBytes(std::vector<std::uint8_t> bytes)
{
    // Checking the header now makes a file that is no Jet 4.0 database fail here, not later.
    const PageFile file(bytes);
    Database database;
    database.m_bytes = std::move(bytes);
    return database;
}

QStringList Database::userTables() const
{
    QStringList names;
    for (const auto& table : readUserTables(PageFile(m_bytes)))
        names.append(table.name);
    return names;
}

Table Database::readTable(const QString& name) const
{
    const PageFile file(m_bytes);
    const auto entry = findUserTable(file, name);
    if (!entry)
        throw Error("the database has no user table \"" + name.toStdString() + "\"");
    return withContext("table \"" + entry->name.toStdString() + "\"", [&] {
        const auto definition = readTableDefinition(file, entry->definitionPage);
        Table table;
        table.name = entry->name;
        for (const auto& column : definition.columns)
            table.fields.push_back(fieldDefinition(column));
        table.rows = readRows(file, definition);
        return table;
    });
}

} // namespace jet
