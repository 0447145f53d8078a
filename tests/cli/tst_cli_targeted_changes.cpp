// tandrel-cli changing a few parameters on a line of drives: a parameter a drive refuses is left
// as it was with --keep-going while the others are written. The program runs against the inverter
// simulator; its frame log tells what went out on the line.

#include "cli_programs.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

class CliTargetedChangesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_seeded = seededValues();
        QVERIFY2(!m_seeded.isEmpty(),
                 "the inverter simulator did not start (is tools/inverter-sim built?)");
        m_file = m_dir.filePath(QStringLiteral("to-write.mdb"));
        writeFile(m_file, otherValues(m_seeded));
    }

    // A drive variant that lacks Pr.50 refuses it with a NAK: with --keep-going it is named and
    // left as it was, every other parameter is written (and read back with --verify), exit 1.
    void keepGoingPassesOverARefusedParameter_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("message");
        const QString refused = QStringLiteral(
            "tandrel-cli: station %1, Pr.50 (link range 0): the inverter refused the request (NAK, "
            "error code C); left as it was\n");
        QTest::newRow("write")
            << QStringList{"write", "%f", "--station", "01"}
            << refused.arg("01")
                   + "tandrel-cli: station 01: 194 of 195 parameters written; 1 refused, left as "
                     "it was\n";
        QTest::newRow("write --verify")
            << QStringList{"write", "%f", "--station", "01", "--verify"}
            << refused.arg("01")
                   + "station 01: 194 of 195 parameters written; 1 refused, left as it was\n"
                     "tandrel-cli: station 01: every parameter written reads back equal\n";
        QTest::newRow("restore --verify")
            << QStringList{"restore", "--dir", "%d", "--verify"}
            << refused.arg("01")
                   + "tandrel-cli: station 01: 194 of 195 parameters written from "
                     "%d/station-01.mdb;"
                     " 1 refused, left as it was; the others read back equal\n"
                   + refused.arg("02")
                   + "tandrel-cli: station 02: 194 of 195 parameters written from "
                     "%d/station-02.mdb;"
                     " 1 refused, left as it was; the others read back equal\n"
                     "tandrel-cli: 2 of 2 stations restored; with refused parameters left as they "
                     "were: 01, 02; 2 parameters refused\n";
    }
    void keepGoingPassesOverARefusedParameter()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, message);
        const QString dir = m_dir.filePath(QStringLiteral("backup"));
        QVERIFY(QDir().mkpath(dir));
        for (const char* station : {"01", "02"})
            writeFile(dir + QStringLiteral("/station-%1.mdb").arg(QLatin1String(station)),
                      otherValues(m_seeded));
        for (QString& argument : command)
            argument.replace(QLatin1String("%f"), m_file).replace(QLatin1String("%d"), dir);
        SimulatedInverter bus({"--nak", "0:50"},
                              SimulatedInverter::Stations{{"01", {}}, {"02", {}}});
        const ProgramRun run = cli(command << "--keep-going"
                                           << "--port" << bus.devicePath() << "--timeout-ms"
                                           << "300");
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, message.replace(QLatin1String("%d"), dir));
        SimulatedInverter::Values expected = otherValues(m_seeded);
        expected[{0, 50}] = m_seeded.value({0, 50});
        const SimulatedInverter::Stations after = bus.finishAll();
        QCOMPARE(after.value("01"), expected);
        if (command.first() == QLatin1String("restore"))
            QCOMPARE(after.value("02"), expected);
    }

private:
    QTemporaryDir m_dir;
    SimulatedInverter::Values m_seeded;
    QString m_file;
};

QTEST_MAIN(CliTargetedChangesTest)
#include "tst_cli_targeted_changes.moc"
