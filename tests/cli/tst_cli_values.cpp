// tandrel-cli with a parameter description: values shown in its units, and a value outside its
// limits refused before the first frame. The program runs as a child process against the
// inverter simulator.

#include "cli_programs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

using Run = ProgramRun;

// The built-in description with Pr.7 (加速時間) limited to 0 to 10.00 s.
QString writeDescription(const QString& path)
{
    return writeLimitedDescription(path, QStringLiteral("加速時間"), QStringLiteral("0"),
                                   QStringLiteral("10.00"));
}

} // namespace

class CliValuesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    SimulatedInverter::Values m_seeded;

    // The seeded values with Pr.7 (加速時間) set to `value`, in a parameter file at `path`.
    SimulatedInverter::Values writeWithPr7(const QString& path, const QString& value) const
    {
        SimulatedInverter::Values values = m_seeded;
        values[{0, 7}] = value;
        writeFile(path, values);
        return values;
    }

private slots:
    void initTestCase()
    {
        m_seeded = seededValues();
        QVERIFY2(!m_seeded.isEmpty(), kNoSimulator);
    }

    // Within the limits the write goes ahead, and the dry run and the read back show the
    // described units; the seeded Pr.7 is 01F4, 5.00 s.
    void valuesAreShownInTheDescribedUnits()
    {
        const QString parameters = writeDescription(m_dir.filePath("parameters.csv"));
        const QString file = m_dir.filePath("within.mdb");
        writeWithPr7(file, QStringLiteral("03E8"));
        SimulatedInverter inverter({"--drop-write", "0:7"});
        const QString port = inverter.devicePath();
        const Run dryRun = cli({"write", file, "--dry-run", "--port", port, "--station", "01",
                                "--parameters", parameters});
        QCOMPARE(dryRun.exitCode, 1);
        QCOMPARE(
            dryRun.out,
            QStringLiteral("Pr.7 (link range 0, 加速時間): A 01F4 (5.00 s), B 03E8 (10.00 s)\n"));
        const Run write = cli({"write", file, "--verify", "--port", port, "--station", "01",
                               "--parameters", parameters});
        QCOMPARE(write.exitCode, 1);
        QCOMPARE(
            write.out,
            QStringLiteral(
                "Pr.7 (link range 0, 加速時間): written 03E8 (10.00 s), read 01F4 (5.00 s)\n"));
        const Run diff = cli({"diff", file, port + "@01", "--parameters", parameters});
        QCOMPARE(
            diff.out,
            QStringLiteral("Pr.7 (link range 0, 加速時間): A 03E8 (10.00 s), B 01F4 (5.00 s)\n"));
    }

    // write and restore refuse a value above its maximum with nothing sent, naming the
    // station, the parameter, the value and the limits.
    void aValueOutsideItsLimitsIsNeverSent_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("write") << "write";
        QTest::newRow("dry run") << "write --dry-run";
        QTest::newRow("restore") << "restore";
    }
    void aValueOutsideItsLimitsIsNeverSent()
    {
        QFETCH(QString, command);
        const QString parameters = writeDescription(m_dir.filePath("parameters.csv"));
        const QString dir = m_dir.filePath("outside");
        QVERIFY(QDir().mkpath(dir));
        const QString file = dir + "/station-01.mdb";
        const SimulatedInverter::Values values = writeWithPr7(file, QStringLiteral("03E9"));

        SimulatedInverter inverter({});
        QStringList arguments = command.split(u' ');
        if (arguments.first() == QLatin1String("restore"))
            arguments << "--dir" << dir;
        else
            arguments << file << "--station"
                      << "01";
        const Run run =
            cli(arguments << "--port" << inverter.devicePath() << "--parameters" << parameters);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(
                     "tandrel-cli: station 01, Pr.7 (link range 0, 加速時間): 03E9 (10.01 s) is "
                     "outside its limits, 0.00 s to 10.00 s; nothing sent\n"),
                 qPrintable(run.err));
        QCOMPARE(inverter.finish(), m_seeded);

        // Without the description the same file is sent.
        if (arguments.first() == QLatin1String("write") && !arguments.contains("--dry-run")) {
            SimulatedInverter plain({});
            QCOMPARE(cli({"write", file, "--station", "01", "--port", plain.devicePath()}).exitCode,
                     0);
            QCOMPARE(plain.finish(), values);
        }
    }

    // diff compares a set whose value lies outside its limits, even from a csv: it sends nothing.
    void diffShowsAValueOutsideItsLimits()
    {
        const QString parameters = writeDescription(m_dir.filePath("parameters.csv"));
        const QString mdb = m_dir.filePath("outside.mdb");
        writeWithPr7(mdb, QStringLiteral("1D4C"));
        const QString csv = m_dir.filePath("outside.csv");
        QCOMPARE(runBuiltProgram("tandrel-file", {"export", mdb, "-o", csv}).exitCode, 0);
        const QString seeded = m_dir.filePath("seeded.mdb");
        writeFile(seeded, m_seeded);
        const Run run = cli({"diff", csv, seeded, "--parameters", parameters});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(
            run.out,
            QStringLiteral("Pr.7 (link range 0, 加速時間): A 1D4C (75.00 s), B 01F4 (5.00 s)\n"));
    }

    // A csv's number column is read in the described unit: 2.50 s is 00FA.
    void aCsvNumberIsReadInTheDescribedUnit()
    {
        const QString parameters = writeDescription(m_dir.filePath("parameters.csv"));
        const QString csv = m_dir.filePath("numbers.csv");
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("機能,ﾊﾟﾗﾒｰﾀ,名称,読出,書込,ﾘﾝｸﾊﾟﾗﾒｰﾀ,局番,設定値,number\n"
                   "\"基本機能\",7,\"加速時間\",\"07\",\"87\",\"0\",\"01\",,\"2.50 s\"\n");
        file.close();
        SimulatedInverter inverter({});
        const Run run = cli({"write", csv, "--port", inverter.devicePath(), "--station", "01",
                             "--parameters", parameters});
        QVERIFY2(run.exitCode == 0, qPrintable(failure(run)));
        SimulatedInverter::Values expected = m_seeded;
        expected[{0, 7}] = QStringLiteral("00FA");
        QCOMPARE(inverter.finish(), expected);
    }

    // A description with a fault stops the command before the line is opened.
    void aFaultyDescriptionIsUsage()
    {
        const QString parameters = m_dir.filePath("faulty.csv");
        QFile file(parameters);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("number,link range,group,name,unit\n4,0,x,y,Hz\n");
        file.close();
        const QString mdb = m_dir.filePath("any.mdb");
        writeFile(mdb, m_seeded);
        const Run run = cli({"diff", mdb, mdb, "--parameters", parameters});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith("tandrel-cli: " + parameters
                                    + ", line 2: Pr.4 is 基本機能 3速設定(高速) in the catalogue, "
                                      "not x y\n"),
                 qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(CliValuesTest)
#include "tst_cli_values.moc"
