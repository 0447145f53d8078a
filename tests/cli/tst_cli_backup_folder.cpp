// tandrel-cli and a backup folder kept under version control: the form of a file told by its
// name, unchanged sets leaving their files alone, a folder compared with the line, and a backup
// resumed. The program runs as a child process against the inverter simulator.

#include "cli_programs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

using Run = ProgramRun;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the simulator got any request: its log marks each with " <- ".
bool anythingSent(const SimulatedInverter& inverter)
{
    return fileBytes(inverter.frameLogPath()).contains(" <- ");
}

// Each file's bytes and time stamp.
QMap<QString, QPair<QByteArray, QDateTime>> snapshot(const QString& dir)
{
    QMap<QString, QPair<QByteArray, QDateTime>> files;
    for (const QFileInfo& file : QDir(dir).entryInfoList(QDir::Files))
        files[file.fileName()] = {fileBytes(file.filePath()), file.lastModified()};
    return files;
}

} // namespace

class CliBackupFolderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // -o writes the form its name ends in, and each form reads back as the same set; another
    // name is refused before anything is sent.
    void theNameTellsTheForm()
    {
        SimulatedInverter bus({});
        QStringList names;
        for (const char* name : {"set.mdb", "set.csv", "set.json"}) {
            const QString path = m_dir.filePath(QLatin1String(name));
            const Run read =
                cli({"read", "--port", bus.devicePath(), "--station", "01", "-o", path});
            QVERIFY2(read.exitCode == 0, qPrintable(failure(read)));
            names << path;
        }
        QVERIFY(fileBytes(names[1]).startsWith("機能,ﾊﾟﾗﾒｰﾀ,"));
        QVERIFY(fileBytes(names[2]).startsWith("{\n"));
        for (const QString& text : {names[1], names[2]}) {
            const Run diff = cli({"diff", names[0], text});
            QVERIFY2(diff.exitCode == 0, qPrintable(failure(diff)));
        }

        SimulatedInverter quiet({});
        const QString other = m_dir.filePath(QStringLiteral("set.txt"));
        const Run refused =
            cli({"read", "--port", quiet.devicePath(), "--station", "01", "-o", other});
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.err.startsWith(QStringLiteral("tandrel-cli: %1: a parameter set is named "
                                                       ".mdb, .csv or .json\n")
                                            .arg(other)),
                 qPrintable(refused.err));
        QVERIFY(!anythingSent(quiet));
        QVERIFY(!QFileInfo::exists(other));
    }

    // A second backup of an unchanged line leaves every file as it was, bytes and time stamp, and
    // says so; a changed value rewrites that station's file only.
    void anUnchangedSetLeavesItsFileAlone_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("mdb") << "mdb";
        QTest::newRow("csv") << "csv";
    }
    void anUnchangedSetLeavesItsFileAlone()
    {
        QFETCH(QString, format);
        const QString dir = m_dir.filePath(QStringLiteral("unchanged-") + format);
        const SimulatedInverter::Values seeded = seededValues();
        SimulatedInverter::Values changed = seeded;
        changed[{0, 7}] = QStringLiteral("0123");
        const QStringList backup{"backup", "--stations", "01,02", "--dir",
                                 dir,      "--format",   format,  "--overwrite"};
        {
            SimulatedInverter bus({}, SimulatedInverter::Stations{{"01", {}}, {"02", {}}});
            const Run first = cli(QStringList(backup) << "--port" << bus.devicePath());
            QVERIFY2(first.exitCode == 0, qPrintable(failure(first)));
        }
        const auto before = snapshot(dir);
        QCOMPARE(before.keys(), QStringList({"station-01." + format, "station-02." + format}));
        QTest::qWait(20); // so that a rewritten file would get another time stamp

        SimulatedInverter bus({}, SimulatedInverter::Stations{{"01", {}}, {"02", changed}});
        const Run second = cli(QStringList(backup) << "--port" << bus.devicePath());
        QVERIFY2(second.exitCode == 0, qPrintable(failure(second)));
        QVERIFY2(second.err.contains(
                     QStringLiteral("station 01 unchanged in %1/station-01.%2\n").arg(dir, format)),
                 qPrintable(second.err));
        QVERIFY2(second.err.contains(QStringLiteral("station 02 backed up into")),
                 qPrintable(second.err));
        const auto after = snapshot(dir);
        QCOMPARE(after["station-01." + format], before["station-01." + format]);
        QVERIFY(after["station-02." + format].first != before["station-02." + format].first);
    }

    // diff --dir: one line per station, then the differences; exit 1 unless all are the same.
    void aFolderIsComparedWithTheLine()
    {
        const QString dir = m_dir.filePath(QStringLiteral("compared"));
        SimulatedInverter::Values changed = seededValues();
        changed[{0, 7}] = QStringLiteral("0123");
        SimulatedInverter bus({}, SimulatedInverter::Stations{{"01", {}}, {"02", changed}});
        const Run backup = cli({"backup", "--port", bus.devicePath(), "--stations", "01", "--dir",
                                dir, "--format", "csv"});
        QVERIFY2(backup.exitCode == 0, qPrintable(failure(backup)));
        QVERIFY(QFile::copy(dir + "/station-01.csv", dir + "/station-02.csv"));
        QVERIFY(QFile::copy(dir + "/station-01.csv", dir + "/station-09.csv"));

        const Run diff = cli({"diff", "--dir", dir, "--port", bus.devicePath(), "--timeout-ms",
                              "200", "--stations", "01,02,05,09"});
        QCOMPARE(diff.exitCode, 1);
        QCOMPARE(diff.out.section(QLatin1Char('\n'), 0, 3),
                 QStringLiteral("station 01: same\nstation 02: 1 difference\n"
                                "station 05: missing\nstation 09: no answer"));
        QVERIFY2(diff.out.contains(QStringLiteral("station 02 (A %1/station-02.csv, B %2@02):\n"
                                                  "Pr.7 (link range 0, ")
                                       .arg(dir, bus.devicePath())),
                 qPrintable(diff.out));

        const Run same =
            cli({"diff", "--dir", dir, "--port", bus.devicePath(), "--stations", "01"});
        QVERIFY2(same.exitCode == 0, qPrintable(failure(same)));

        SimulatedInverter quiet({});
        const Run wrong =
            cli({"diff", "--dir", dir + "/station-01.csv", "--port", quiet.devicePath()});
        QCOMPARE(wrong.exitCode, 2);
        QVERIFY2(
            wrong.err.startsWith(QStringLiteral("tandrel-cli: %1/station-01.csv: a file, not a "
                                                "folder\n")
                                     .arg(dir)),
            qPrintable(wrong.err));
        QVERIFY(!anythingSent(quiet));
    }

    // --resume backs up only the missing stations and names those skipped; a damaged file there
    // is named, kept and nothing is sent, unless --overwrite is given too.
    void aBackupIsResumed()
    {
        const QString dir = m_dir.filePath(QStringLiteral("resumed"));
        QVERIFY(QDir().mkpath(dir));
        writeFile(dir + "/station-01.mdb", seededValues());
        QFile damaged(dir + "/station-02.mdb");
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("no database") > 0);
        damaged.close();
        const QStringList resume{"backup", "--stations", "01-03", "--dir", dir, "--resume"};
        {
            SimulatedInverter quiet({});
            const Run refused = cli(QStringList(resume) << "--port" << quiet.devicePath());
            QCOMPARE(refused.exitCode, 2);
            QVERIFY2(
                refused.err.startsWith(QStringLiteral("tandrel-cli: %1/station-02.mdb: ").arg(dir)),
                qPrintable(refused.err));
            QVERIFY2(refused.err.contains(QStringLiteral("; --overwrite backs it up again\n")),
                     qPrintable(refused.err));
            QVERIFY(!anythingSent(quiet));
            QCOMPARE(fileBytes(dir + "/station-02.mdb"), QByteArray("no database"));
        }
        SimulatedInverter bus({}, SimulatedInverter::Stations{{"01", {}}, {"02", {}}, {"03", {}}});
        const Run resumed = cli(QStringList(resume) << "--overwrite"
                                                    << "--port" << bus.devicePath());
        QVERIFY2(resumed.exitCode == 0, qPrintable(failure(resumed)));
        QVERIFY2(resumed.err.startsWith(QStringLiteral("skipped, backed up already: 01\n")),
                 qPrintable(resumed.err));
        QVERIFY2(resumed.err.contains(QStringLiteral("2 of 2 stations backed up")),
                 qPrintable(resumed.err));
        QVERIFY(!valuesOfFile(dir + "/station-02.mdb").isEmpty());
        QVERIFY(QFileInfo::exists(dir + "/station-03.mdb"));
    }

    // A station of one digit is that of two, and a --port naming a file of the working folder is
    // that file, not a device under /dev.
    void aStationOfOneDigitOnAPortOfTheWorkingFolder()
    {
        SimulatedInverter bus({});
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QVERIFY(QFile::link(bus.devicePath(), QStringLiteral("bus")));
        const Run read = cli({"read", "--port", "bus", "--station", "1", "-o", "one.csv"});
        QVERIFY(QDir::setCurrent(before));
        QVERIFY2(read.exitCode == 0, qPrintable(failure(read)));
        QCOMPARE(read.err, QStringLiteral("station 01 read into one.csv\n"));
        QVERIFY(fileBytes(m_dir.filePath(QStringLiteral("one.csv"))).contains(",\"01\","));
        const Run version = cli({"-V"});
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.out.startsWith(QStringLiteral("tandrel-cli ")));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(CliBackupFolderTest)
#include "tst_cli_backup_folder.moc"
