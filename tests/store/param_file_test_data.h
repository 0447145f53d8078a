#pragma once

// Helpers shared by the parameter file tests: the reference rows of the fixture, rows as texts,
// and a window on fake adapters.

#include "model/value_table.h"
#include "platform/jet/jet.h"
#include "support/window_on_fakes.h"

#include <QFile>
#include <QStringList>
#include <QTest>

#include <algorithm>

namespace tandrel::testing {

using Window = WindowOnFakes;

inline QString fixture(const QString& relative)
{
    return QStringLiteral(TANDREL_FIXTURES_DIR "/") + relative;
}

// How a null field shows in the texts of a row.
inline const QString kNull = QStringLiteral("(null)");

// A row of the table "設定値" as texts in the table's field order.
inline QStringList rowTexts(const jet::Row& row)
{
    QStringList texts;
    for (const jet::Value& value : row) {
        if (const auto* text = std::get_if<QString>(&value))
            texts << *text;
        else if (const auto* number = std::get_if<std::int32_t>(&value))
            texts << QString::number(*number);
        else if (std::holds_alternative<jet::Null>(value))
            texts << kNull;
        else
            texts << QStringLiteral("(value of another type)");
    }
    return texts;
}

inline QList<QStringList> tableTexts(const jet::Table& table)
{
    QList<QStringList> rows;
    for (const jet::Row& row : table.rows)
        rows << rowTexts(row);
    return rows;
}

// A saved row as the fixture's reference lists it: number, link range, value, station, group,
// name, read code, write code; an empty column is a null field.
struct ReferenceRow {
    int number;
    int linkRange;
    QString value;
    QStringList columns;

    // The row in the table's field order.
    QStringList tableTexts() const
    {
        auto field = [this](int column) {
            return columns[column].isEmpty() ? kNull : columns[column];
        };
        return {field(4), field(0), field(5), field(6), field(7), field(1), field(3), field(2)};
    }
};

// The rows of fixtures/paramfile/full-read.mdb, in the file's order.
inline QList<ReferenceRow> fullReadRows()
{
    QFile file(fixture(QStringLiteral("paramfile/full-read.rows.tsv")));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    QList<ReferenceRow> rows;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QStringList columns = QString::fromUtf8(line).split(QLatin1Char('\t'));
        rows << ReferenceRow{columns[0].toInt(), columns[1].toInt(), columns[2], columns};
    }
    return rows;
}

inline QList<QStringList> tableTexts(const QList<ReferenceRow>& rows)
{
    QList<QStringList> texts;
    for (const ReferenceRow& row : rows)
        texts << row.tableTexts();
    return texts;
}

// The log lines an open writes for these rows: by link range, then number.
inline QString loadedLog(QList<ReferenceRow> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const ReferenceRow& a, const ReferenceRow& b) {
        return std::pair(a.linkRange, a.number) < std::pair(b.linkRange, b.number);
    });
    QString log;
    for (const ReferenceRow& row : rows)
        log += QStringLiteral(" %1  %2\r\n").arg(row.number).arg(row.value);
    return log;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace tandrel::testing
