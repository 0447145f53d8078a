#pragma once

// The Jet 4.0 database engine: the narrow public face that the parameter file uses.
// Creating a database builds it in memory and writes the whole file on write(); opening reads a
// database (ours or one written by Jet itself) and hands out its user tables' rows, whole or
// found through an index by key.
// Verifying checks a whole database, beyond what opening it needs, and lists what is wrong.
// Every failure is a jet::Error whose message names what was wrong and where; nothing is printed.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace jet {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FieldType {
    Boolean,
    Byte,
    Integer,
    Long,
    Currency,
    Single,
    Double,
    DateTime,
    Binary,
    Text,
    Ole,
    Memo,
    Guid,
    Numeric,
    Other
};

struct Null {};
// A stored value of a type the reader does not decode (OLE, a memo kept outside the row, ...).
struct Undecoded {
    FieldType type;
    QString reason;
};
// Days since 1899-12-30 00:00, the fraction being the time of day.
struct DateTime {
    double days;
};
struct Currency {
    std::int64_t tenThousandths;
};

using Value = std::variant<Null, QString, std::int32_t, std::int64_t, double, bool, DateTime,
                           Currency, Undecoded>;

struct FieldDef {
    QString name;
    FieldType type;
    int size = 0; // Text: characters; other types: ignored
};

// Rows and fields of one table, in the table's order; a row holds one value per field.
using Row = std::vector<Value>;

struct Table {
    QString name;
    std::vector<FieldDef> fields;
    std::vector<Row> rows;

    // Index of the field with this name (Jet compares names case-insensitively), or nullopt.
    std::optional<std::size_t> fieldIndex(const QString& name) const;
};

// Locale of a new database: its sort order and code page.
struct Locale {
    std::uint16_t langId = 0x0411;
    std::uint16_t codePage = 932;
};

class NewTable;

// A new Jet 4.0 (Access 2000 format) database, kept in memory until write().
class NewDatabase {
public:
    explicit NewDatabase(Locale locale = {});
    ~NewDatabase();
    NewDatabase(const NewDatabase&) = delete;
    NewDatabase& operator=(const NewDatabase&) = delete;

    // Text and long-integer fields, in order, no index. Throws on a bad definition.
    NewTable& createTable(const QString& name, const std::vector<FieldDef>& fields);

    // The complete file, for a caller that puts it in place itself. Throws when the database
    // outgrows what the writer can lay out.
    std::vector<std::uint8_t> fileBytes() const;
    // Writes the complete file. Throws on an I/O failure or when the database outgrows what the
    // writer can lay out; a file is only created (or replaced) once it is complete.
    void write(const QString& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

class NewTable {
public:
    // Appends one row (one value per field: Null, QString for text, std::int32_t for long).
    // A value of the wrong type or a text longer than its field throws, and the row is not stored.
    void append(const Row& row);
    std::size_t rowCount() const;
    const std::vector<FieldDef>& fields() const;

private:
    friend class NewDatabase;
    NewTable() = default;
    struct Impl;
    Impl* m_impl = nullptr; // owned by the NewDatabase that made this table
};

// An existing database, read from a file or from bytes.
class Database {
public:
    static Database open(const QString& path);
    static Database fromBytes(std::vector<std::uint8_t> bytes);

    QStringList userTables() const;
    // The whole table; throws when there is no such user table (names compared case-insensitively).
    Table readTable(const QString& name) const;
    // The rows of the user table whose values in the columns of its index `index` are `key` (one
    // value per column of the index, in the index's order, of the types readTable gives), found
    // by descending the index, in its order. Throws when there is no such table or index, when
    // the engine cannot compute the index's key for these values (text under a sort order it does
    // not know), or on a malformed index.
    std::vector<Row> findRows(const QString& table, const QString& index, const Row& key) const;

private:
    // A user table as the catalog lists it: read once on opening, so that reading several tables
    // does not scan the catalog again each time.
    struct TableEntry {
        QString name;
        std::uint32_t definitionPage = 0;
    };

    Database() = default;
    const TableEntry& tableEntry(const QString& name) const;

    std::vector<std::uint8_t> m_bytes;
    std::vector<TableEntry> m_tables;
};

// One thing a verification found wrong: the table and index it concerns (empty when it concerns
// none, e.g. a page no table owns) and what differs.
struct Fault {
    QString table;
    QString index;
    QString what;

    // One line: where, then what.
    QString describe() const;
};

struct Verification {
    std::vector<Fault> faults;
    std::size_t pages = 0;
    std::size_t tables = 0;
    std::size_t rows = 0;
    std::size_t indexes = 0;
    std::size_t indexPages = 0;
    std::size_t nodePages = 0;       // intermediate nodes among them
    std::size_t compressedPages = 0; // pages with prefix compression among them
    std::size_t entries = 0;
    std::size_t keysCompared = 0;
    // Indexes whose keys could not be computed for some entries: "table.index: N entries (why)".
    // Their entry count and order are still checked.
    QStringList keysNotComputed;

    // One line: clean or the number of faults, and what was checked.
    QString summary() const;
    // One line per fault, as Fault::describe() gives it.
    QStringList faultLines() const;
};

// Checks that the file is whole pages, every page's type and owner, the global usage map against
// every page a table reaches (definitions, usage maps, data, index and long-value pages), each
// table's usage maps against the pages it owns, each data page's free space, every column of
// every row against its definition (long values included), each table's row count, and every
// index of every table (system tables included): one entry per row, in key order, no key twice in
// a unique index, pages consistent, and each key equal to the key of its row's values wherever the
// engine can compute it. A damaged file is never an error: what cannot be read is a fault.
Verification verifyDatabase(const std::vector<std::uint8_t>& bytes);
// The same for a file; a file that cannot be read is a fault too.
Verification verifyDatabase(const QString& path);

} // namespace jet
