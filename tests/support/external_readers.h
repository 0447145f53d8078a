#pragma once

// Runs the independent readers that tests check written database files with: mdbtools' command
// line tools (mdb-ver, mdb-tables, mdb-schema, mdb-export) and the mdb-reader package through
// tests/tools/mdb_dump.mjs. Every call throws ExternalReaderError when the tool is missing, fails
// or prints something unreadable, with the command and its output in the message, so a test fails
// with the reason rather than skipping.

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace tandrel::test {

class ExternalReaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The version line mdb-ver prints ("JET4" for a Jet 4.0 file).
QString mdbVersion(const QString& path);
// The user tables mdb-tables lists.
QStringList mdbTables(const QString& path);
// The schema mdb-schema prints for one table.
QString mdbSchema(const QString& path, const QString& table);
// mdb-export's records: the header line first, then one record per row. mdbtools prints NULL and
// the empty text alike, as an empty field.
QList<QStringList> mdbExport(const QString& path, const QString& table);

// Records of mdb-export's csv form: quoted fields may hold commas, doubled quotes and line breaks.
QList<QStringList> parseCsv(const QString& text);

struct MdbReaderColumn {
    QString name;
    QString type; // mdb-reader's type name: "text", "long", ...
    int size = 0; // bytes
};

// What mdb-reader sees: the user tables, and one table's columns and rows. A value is null for
// NULL, a string for text, a number for numeric types.
struct MdbReaderTable {
    QStringList tables;
    QString name;
    int rowCount = 0; // as the table definition records it
    QList<MdbReaderColumn> columns;
    QList<QList<QJsonValue>> rows;
};
MdbReaderTable mdbReaderTable(const QString& path, const QString& table);

} // namespace tandrel::test
