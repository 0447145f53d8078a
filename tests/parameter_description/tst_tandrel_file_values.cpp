// build/tandrel-file with values as numbers: describe, and the number beside each value.

#include "parameter_description/parameter_description.h"
#include "store/file_tool_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

class TandrelFileValuesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // describe writes the built-in description, and keeps an existing file (it may hold the
    // engineer's work) unless --overwrite is given.
    void describeWritesTheBuiltInDescription()
    {
        const QString output = path("parameters.csv");
        const Run written = runTool({"describe", "-o", output});
        QCOMPARE(written.exitCode, 0);
        QCOMPARE(written.err, QString());
        QCOMPARE(fileBytes(output), parameterDescriptionCsv(builtInDescription()));
        QCOMPARE(runTool({"describe"}).out.toUtf8(), fileBytes(output));

        writeFile(output, "completed by hand\n");
        const Run kept = runTool({"describe", "-o", output});
        QCOMPARE(kept.exitCode, 2);
        QCOMPARE(kept.err,
                 "tandrel-file: " + output + ": already there; --overwrite replaces it\n");
        QCOMPARE(fileBytes(output), QByteArray("completed by hand\n"));
        QCOMPARE(runTool({"describe", "-o", output, "--overwrite"}).exitCode, 0);
        QCOMPARE(fileBytes(output), parameterDescriptionCsv(builtInDescription()));
    }
};

QTEST_GUILESS_MAIN(TandrelFileValuesTest)
#include "tst_tandrel_file_values.moc"
