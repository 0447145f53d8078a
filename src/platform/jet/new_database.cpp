// NewDatabase and NewTable: checking definitions and rows as they come in, keeping the packed rows,
// and writing the finished file.

#include "database_builder.h"
#include "format.h"
#include "index_keys.h"
#include "platform/jet/jet.h"
#include "row_packer.h"

#include <QDateTime>
#include <QSaveFile>

#include <algorithm>
#include <deque>
#include <memory>

namespace jet {

namespace {

std::string quoted(const QString& name)
{
    return "\"" + name.toStdString() + "\"";
}

void checkObjectName(const QString& name, const char* what)
{
    if (name.isEmpty())
        throw Error(std::string(what) + " name is empty");
    if (static_cast<std::size_t>(name.size()) > format::MaxObjectNameLength)
        throw Error(std::string(what) + " name " + quoted(name) + " is longer than "
                    + std::to_string(format::MaxObjectNameLength) + " characters");
}

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

ColumnSpec columnSpec(const FieldDef& field, std::uint16_t sortOrder)
{
    switch (field.type) {
    case FieldType::Text:
        if (field.size < 1 || field.size > format::MaxTextCharacters)
            throw Error("text field " + quoted(field.name) + " has size "
                        + std::to_string(field.size) + "; a text field holds 1 to "
                        + std::to_string(format::MaxTextCharacters) + " characters");
        return {field.name, format::ColumnType::Text, static_cast<std::uint16_t>(2 * field.size),
                format::ColumnFlagUpdatable, sortOrder};
    case FieldType::Long:
        return {field.name, format::ColumnType::Long, 0,
                format::ColumnFlagFixedLength | format::ColumnFlagUpdatable, sortOrder};
    default:
        throw Error("field " + quoted(field.name)
                    + ": a new table takes only text and long-integer fields");
    }
}

TableLayout userTableLayout(const QString& name, const std::vector<FieldDef>& fields,
                            std::uint16_t sortOrder)
{
    checkObjectName(name, "table");
    // Jet refuses these in an object's name (and a leading space).
    if (name.startsWith(u' ') || std::any_of(name.begin(), name.end(), [](QChar c) {
            return QStringLiteral(".!`[]").contains(c);
        }))
        throw Error("table name " + quoted(name)
                    + " starts with a space or holds one of . ! ` [ ], which Jet refuses");
    // The catalog's ParentIdName index lists every table by its name's sort key.
    if (!hasGeneralLegacyKey(name))
        throw Error("table name " + quoted(name)
                    + " has a character whose General sort key is "
                      "not known, so the catalog's name index could not list it");
    if (fields.empty() || fields.size() > format::MaxColumns)
        throw Error("table " + quoted(name) + " has " + std::to_string(fields.size())
                    + " fields; a table has 1 to " + std::to_string(format::MaxColumns));
    std::vector<ColumnSpec> columns;
    for (const FieldDef& field : fields) {
        checkObjectName(field.name, "field");
        for (const ColumnSpec& earlier : columns) {
            if (sameName(earlier.name, field.name))
                throw Error("table " + quoted(name) + " has two fields named "
                            + quoted(field.name));
        }
        columns.push_back(columnSpec(field, sortOrder));
    }
    return layoutTable(name, format::TableTypeUser, columns);
}

Cell checkedCell(const FieldDef& field, const Value& value)
{
    if (std::holds_alternative<Null>(value))
        return Null{};
    if (field.type == FieldType::Text) {
        const auto* text = std::get_if<QString>(&value);
        if (text == nullptr)
            throw Error("field " + quoted(field.name) + " takes text, not a value of another type");
        if (text->size() > field.size)
            throw Error("field " + quoted(field.name) + " takes at most "
                        + std::to_string(field.size) + " characters; the text " + quoted(*text)
                        + " has " + std::to_string(text->size()));
        return *text;
    }
    const auto* number = std::get_if<std::int32_t>(&value);
    if (number == nullptr)
        throw Error("field " + quoted(field.name)
                    + " takes a long integer, not a value of another type");
    return *number;
}

DateTime oleDate(const QDateTime& moment)
{
    const QDate epoch(format::OleDateEpochYear, format::OleDateEpochMonth, format::OleDateEpochDay);
    constexpr double millisecondsPerDay = 24.0 * 60 * 60 * 1000;
    return {static_cast<double>(epoch.daysTo(moment.date()))
            + moment.time().msecsSinceStartOfDay() / millisecondsPerDay};
}

} // namespace

struct NewTable::Impl {
    UserTableContent content;
    std::vector<FieldDef> fields;
};

struct NewDatabase::Impl {
    struct TableEntry {
        std::unique_ptr<NewTable::Impl> content;
        NewTable handle; // points at content
    };
    Locale locale;
    std::deque<TableEntry> tables; // a deque keeps the handles handed out in place
};

NewDatabase::NewDatabase(Locale locale) : m_impl(new Impl{locale, {}}) {}

NewDatabase::~NewDatabase() = default;

NewTable& NewDatabase::createTable(const QString& name, const std::vector<FieldDef>& fields)
{
    for (const auto& table : m_impl->tables) {
        if (sameName(table.content->content.layout.name, name))
            throw Error("the database already has a table named " + quoted(name));
    }
    auto content = std::make_unique<NewTable::Impl>();
    content->content.layout = userTableLayout(name, fields, m_impl->locale.langId);
    content->content.created = oleDate(QDateTime::currentDateTime());
    content->fields = fields;
    NewTable handle;
    handle.m_impl = content.get();
    m_impl->tables.push_back({std::move(content), handle});
    return m_impl->tables.back().handle;
}

std::vector<std::uint8_t> NewDatabase::fileBytes() const
{
    std::vector<UserTableContent> tables;
    for (const auto& table : m_impl->tables)
        tables.push_back(table.content->content);
    return buildDatabase(m_impl->locale, tables);
}

void NewDatabase::write(const QString& path) const
{
    const Bytes file = fileBytes();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw Error("cannot create " + path.toStdString() + ": " + out.errorString().toStdString());
    const auto size = static_cast<qint64>(file.size());
    if (out.write(reinterpret_cast<const char*>(file.data()), size) != size || !out.commit())
        throw Error("cannot write " + path.toStdString() + ": " + out.errorString().toStdString());
}

void NewTable::append(const Row& row)
{
    const std::vector<FieldDef>& fields = m_impl->fields;
    const QString& table = m_impl->content.layout.name;
    if (row.size() != fields.size())
        throw Error("table " + quoted(table) + " has " + std::to_string(fields.size())
                    + " fields; the row has " + std::to_string(row.size()) + " values");
    std::vector<Cell> cells;
    cells.reserve(row.size());
    for (std::size_t i = 0; i < row.size(); ++i)
        cells.push_back(checkedCell(fields[i], row[i]));
    Bytes packed = packRow(m_impl->content.layout, cells);
    if (packed.size() > format::MaxRowSize)
        throw Error("table " + quoted(table) + ": the row takes " + std::to_string(packed.size())
                    + " bytes; a row holds at most " + std::to_string(format::MaxRowSize));
    m_impl->content.rows.push_back(std::move(packed));
}

std::size_t NewTable::rowCount() const
{
    return m_impl->content.rows.size();
}

const std::vector<FieldDef>& NewTable::fields() const
{
    return m_impl->fields;
}

} // namespace jet
