/*
 * Reads Access files with programs independent of the code under test, so that tests can compare
 * what both see. The mdbtools queries go through runMdbTool and the mdb-reader one through node,
 * but both end in run, which starts the process, waits for it and returns its stdout. Table
 * contents come back either as CSV, split by parseCsv, or as a JSON object taken apart in
 * mdbReaderTable. Any failure on the way is thrown as ExternalReaderError, so a result that is
 * returned comes from a program that exited with 0.
 */
#include "support/external_readers.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace tandrel::test {

namespace {

// The limit holds for each started program separately.
constexpr int toolTimeoutMs = 60'000;

QString mdbDumpScript()
{
    return QDir(QStringLiteral(TANDREL_SOURCE_DIR))
        .filePath(QStringLiteral("tests/tools/mdb_dump.mjs"));
}

[[noreturn]] void fail(const QString& message)
{
    throw ExternalReaderError(message.toStdString());
}

// Runs a tool to its end and returns what it printed on stdout, as UTF-8.
QString run(const QString& program, const QStringList& arguments, const QString& installHint)
{
    const QString command = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    // Looked up before the start so that a missing program is reported with the hint on how to
    // install it.
    if (QStandardPaths::findExecutable(program).isEmpty())
        fail(program + " is not installed; " + installHint);
    QProcess process;
    process.start(program, arguments);
    // A false result can also mean that the program never started; errorString() tells the cases
    // apart. A running one is killed and waited for, so that no live process remains when the
    // QProcess is destroyed.
    if (!process.waitForFinished(toolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        fail(command + " did not finish: " + process.errorString());
    }
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail(command + " failed with exit code " + QString::number(process.exitCode()) + ": "
             + errors);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString runMdbTool(const QString& tool, const QStringList& arguments)
{
    return run(tool, arguments,
               QStringLiteral("install the mdbtools package (apt-get install mdbtools)"));
}

} // namespace

QString mdbVersion(const QString& path)
{
    return runMdbTool(QStringLiteral("mdb-ver"), {path}).trimmed();
}

QStringList mdbTables(const QString& path)
{
    // One line, names separated by spaces; "-1" puts one name on each line instead.
    return runMdbTool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString mdbSchema(const QString& path, const QString& table)
{
    return runMdbTool(QStringLiteral("mdb-schema"), {QStringLiteral("-T"), table, path});
}

QList<QStringList> mdbExport(const QString& path, const QString& table)
{
    // The first record holds the column names, which mdb-export prints ahead of the rows.
    return parseCsv(runMdbTool(QStringLiteral("mdb-export"), {path, table}));
}

// Walks the text once, with quoted telling whether commas and line ends are data or separators.
// The line "a ""b""",c gives the two fields a "b" and c. Quotes leave no trace in the result, so
// "" and a bare empty field are the same here.
QList<QStringList> parseCsv(const QString& text)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Two quotes in a row inside a quoted field stand for one; the second is skipped so
            // that it does not close the field.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record.append(field);
            field.clear();
        } else if (c == u'\n') {
            record.append(field);
            records.append(record);
            record.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // Stores a last record that has no line end; after a final line end both are empty and nothing
    // is added.
    if (!field.isEmpty() || !record.isEmpty()) {
        record.append(field);
        records.append(record);
    }
    return records;
}

MdbReaderTable mdbReaderTable(const QString& path, const QString& table)
{
    const QString script = mdbDumpScript();
    const QString packageDir =
        QFileInfo(script).dir().filePath(QStringLiteral("node_modules/mdb-reader"));
    if (!QFileInfo::exists(packageDir))
        fail("mdb-reader is not installed in " + packageDir + "; run npm ci --prefix tests/tools");
    const QString output = run(QStringLiteral("node"), {script, path, table},
                               QStringLiteral("install Node.js (apt-get install nodejs npm)"));

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(output.toUtf8(), &parseError);
    // Output that does not parse gives a null document, so this check covers broken JSON as well
    // as JSON of another kind.
    if (!document.isObject())
        fail("mdb_dump.mjs printed no JSON object (" + parseError.errorString() + "): " + output);
    const QJsonObject root = document.object();
    const QJsonObject tableObject = root.value(QStringLiteral("table")).toObject();

    MdbReaderTable result;
    for (const QJsonValue name : root.value(QStringLiteral("tables")).toArray())
        result.tables.append(name.toString());
    result.name = tableObject.value(QStringLiteral("name")).toString();
    result.rowCount = tableObject.value(QStringLiteral("rowCount")).toInt();
    for (const QJsonValue column : tableObject.value(QStringLiteral("columns")).toArray()) {
        const QJsonObject fields = column.toObject();
        result.columns.append({fields.value(QStringLiteral("name")).toString(),
                               fields.value(QStringLiteral("type")).toString(),
                               fields.value(QStringLiteral("size")).toInt()});
    }
    for (const QJsonValue row : tableObject.value(QStringLiteral("rows")).toArray()) {
        // Cells stay QJsonValues and are not turned into strings, which keeps null, "" and numbers
        // distinct for the comparison.
        QList<QJsonValue> values;
        for (const QJsonValue value : row.toArray())
            values.append(value);
        result.rows.append(values);
    }
    return result;
}

} // namespace tandrel::test
