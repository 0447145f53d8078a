// build/tandrel-file with values as numbers: describe, and the number beside each value.

#include "parameter_description/parameter_description.h"
#include "store/file_tool_run.h"

#include <QDir>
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

QString fixture(const QString& relative)
{
    return QStringLiteral(TANDREL_FIXTURES_DIR "/") + relative;
}

const QByteArray kHeader = "機能,ﾊﾟﾗﾒｰﾀ,名称,読出,書込,ﾘﾝｸﾊﾟﾗﾒｰﾀ,局番,設定値,number\n";

// The built-in description with limits for Pr.4, 0 to 120.00 Hz.
QByteArray describedWithLimits()
{
    return parameterDescriptionCsv(builtInDescription())
        .replace("(高速),Hz,0.01,,,,,", "(高速),Hz,0.01,,0,120.00,,");
}

// A row of Pr.<number> in link range 0 with the value field and the number field as given.
QByteArray row(int number, const QByteArray& value, const QByteArray& shown)
{
    return "\"基本機能\"," + QByteArray::number(number) + ",\"x\",,,\"0\",\"01\"," + value + ","
           + shown + "\n";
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

    // The number beside each value: the receive log's without a description, the described
    // engineering value with one, in show, the csv and the json alike.
    void showAndExportGiveTheNumbers()
    {
        const QString file = fixture("paramfile/full-read.mdb");
        const QString parameters = path("parameters.csv");
        writeFile(parameters, describedWithLimits());
        // Pr.4 holds 2516, Pr.8 6DEC, Pr.0 A5CD.
        const QString plain = runTool({"show", file}).out;
        QVERIFY(plain.contains(",\"2516\",\"9494\"\n"));
        QVERIFY(plain.contains(",\"A5CD\",\"-23091\"\n"));
        const Run described = runTool({"show", file, "--parameters", parameters});
        QCOMPARE(described.exitCode, 0);
        QVERIFY(described.out.contains(",\"2516\",\"94.94 Hz\"\n"));
        QVERIFY(described.out.contains(",\"6DEC\",\"281.40 s\"\n"));
        QVERIFY(described.out.contains(",\"A5CD\",\"42445\"\n"));
        QCOMPARE(runTool({"export", "--parameters", parameters, file}).out, described.out);
        const QString json =
            runTool({"export", file, "--format", "json", "--parameters", parameters}).out;
        QVERIFY(json.contains("\"decimal\": \"9494\""));
        QVERIFY(json.contains("\"valueNumber\": \"94.94 Hz\""));

        // The settings folder's parameters.csv serves when no file is given.
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath("Tandrel"));
        writeFile(home.filePath("Tandrel/parameters.csv"), describedWithLimits());
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        const QString fromSettings = runTool({"show", file}).out;
        qputenv("XDG_CONFIG_HOME", before);
        QCOMPARE(fromSettings, described.out);
    }

    // A faulty description stops every command that takes one, each fault named, exit 2.
    void aFaultyDescriptionIsRefused()
    {
        const QString parameters = path("parameters.csv");
        writeFile(parameters, describedWithLimits().replace("0,120.00", "130,120.00"));
        const Run run =
            runTool({"show", fixture("paramfile/full-read.mdb"), "--parameters", parameters});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, "tandrel-file: " + parameters
                              + ", line 6: minimum 130 above the maximum 120.00\n");
    }

    // check --parameters refuses a file holding a value outside its limits.
    void checkRefusesAValueOutsideItsLimits()
    {
        const QString parameters = path("parameters.csv");
        writeFile(parameters, describedWithLimits().replace("0,120.00,,", "0,90.00,,"));
        const QString file = fixture("paramfile/full-read.mdb");
        const Run run = runTool({"check", file, "--parameters", parameters});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, "tandrel-file: " + file
                              + ": Pr.4 (link range 0, 3速設定(高速)): 2516 (94.94 Hz) is outside "
                                "its limits, 0.00 Hz to 90.00 Hz\n");
        QCOMPARE(runTool({"check", file}).exitCode, 0);
    }

    // import takes a value or a number (or both when they agree), and lists every row that
    // cannot be used; nothing is written then.
    void importTakesValuesOrNumbers()
    {
        const QString parameters = path("parameters.csv");
        writeFile(parameters, describedWithLimits());
        const QString csv = path("set.csv");
        const QString output = path("set.mdb");
        writeFile(csv, kHeader + row(4, "", "\"50.00\"") + row(5, "\"1388\"", "\"50.00 Hz\"")
                           + row(7, "\"0064\"", "") + row(8, "", "\"1.5 s\"")
                           + row(37, "", "\"007812\""));
        const Run run = runTool({"import", csv, "-o", output, "--parameters", parameters});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QString shown = runTool({"show", output, "--parameters", parameters}).out;
        QVERIFY(shown.contains(",4,\"x\",,,\"0\",\"01\",\"1388\",\"50.00 Hz\"\n"));
        QVERIFY(shown.contains(",\"0096\",\"1.50 s\"\n"));
        QVERIFY(shown.contains(",\"1E84\",\"7812\"\n"));

        // A csv exported before there was a description imports with one as it was.
        const QString plain = path("plain.csv");
        const QString file = fixture("paramfile/full-read.mdb");
        QCOMPARE(runTool({"export", file, "-o", plain}).exitCode, 0);
        const Run later = runTool({"import", plain, "-o", output, "--parameters", parameters});
        QCOMPARE(later.err, QString());
        QCOMPARE(runTool({"show", output}).out, runTool({"show", file}).out);

        // Without a description the number is the receive log's, FFFF's "9999" included.
        writeFile(csv, kHeader + row(4, "", "\"0100\"") + row(5, "\"FFFF\"", "\"9999\""));
        QCOMPARE(runTool({"import", csv, "-o", output}).exitCode, 0);
        QVERIFY(runTool({"show", output}).out.contains(",\"0064\",\"0100\"\n"));

        writeFile(csv, kHeader + row(4, "\"2ee0\"", "") + row(5, "", "\"50.005\"")
                           + row(6, "\"1770\"", "\"50.00\"") + row(7, "", "\"700\"")
                           + row(8, "\"1388\"", "\"fast\"") + row(4, "", "\"130\""));
        QFile::remove(output);
        const Run refused = runTool({"import", csv, "-o", output, "--parameters", parameters});
        QCOMPARE(refused.exitCode, 2);
        const QString at = "tandrel-file: " + csv + ", line ";
        QCOMPARE(refused.err,
                 at + "2: 設定値 \"2ee0\" is not four upper-case hexadecimal digits\n" + at
                     + "3: Pr.5 (link range 0, 3速設定(中速)): number 50.005 is not a whole "
                       "number of steps of 0.01 Hz\n"
                     + at
                     + "4: Pr.6 (link range 0, 3速設定(低速)): 設定値 1770 is 6000, not number "
                       "50.00\n"
                     + at
                     + "5: Pr.7 (link range 0, 加速時間): number 700 is outside what 16 bits hold "
                       "(0.00 s to 655.35 s)\n"
                     + at + "6: Pr.8 (link range 0, 減速時間): number \"fast\" is not a number\n"
                     + at
                     + "7: Pr.4 (link range 0, 3速設定(高速)): 32C8 (130.00 Hz) is outside its "
                       "limits, 0.00 Hz to 120.00 Hz\n");
        QVERIFY(!QFile::exists(output));
    }
};

QTEST_GUILESS_MAIN(TandrelFileValuesTest)
#include "tst_tandrel_file_values.moc"
