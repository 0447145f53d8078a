// tandrel-cli when the drive's replies cannot be taken at their word: two replies to one request
// (a second drive set to the same station number) keep the read from any file and say what the
// write may have left; a refused write names the parameter refused; and a write whose first
// request got no answer says no more than is known of the drive.

#include "cli_programs.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

const QString kTwoReplies = QStringLiteral(
    "station 01: two replies came for one request: is a second drive set to station 01?");

} // namespace

class CliUntrustedRepliesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_seeded = seededWithFileToWrite(m_dir, m_file);
        QVERIFY2(!m_seeded.isEmpty(), kNoSimulator);
    }

    // Whichever drive answered first, nothing read can be kept: the file there before stays as it
    // was, and no other is made.
    void twinRepliesEndTheReadWithNoFile_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("strict") << QStringList();
        QTest::newRow("keep going") << QStringList{"--keep-going"};
    }
    void twinRepliesEndTheReadWithNoFile()
    {
        QFETCH(QStringList, options);
        const QString path = m_dir.filePath(QStringLiteral("kept.mdb"));
        writeFile(path, m_seeded);
        const QString before = rowsOf(path);
        SimulatedInverter inverter({"--twin", "20"});
        const ProgramRun run =
            cli(QStringList{"read", "--port", inverter.devicePath(), "--station", "01", "-o", path}
                << options);
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains(kTwoReplies), qPrintable(failure(run)));
        QVERIFY(run.err.contains(QStringLiteral("no file written")));
        QCOMPARE(rowsOf(path), before);
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("kept.mdb*")}, QDir::Files),
                 QStringList{"kept.mdb"});
    }

    // Both drives refuse Pr.60: the second refusal cannot be laid on Pr.61, and the drives may
    // now hold any mix of the values.
    void twinRepliesDuringAWriteBlameNoParameter()
    {
        SimulatedInverter inverter({"--twin", "20", "--nak", "0:60"});
        const ProgramRun run =
            cli({"write", m_file, "--port", inverter.devicePath(), "--station", "01"});
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains(kTwoReplies), qPrintable(failure(run)));
        QVERIFY2(run.err.contains(QStringLiteral("; the drive may hold a mix of values")),
                 qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("Pr.61")), qPrintable(run.err));
    }

    // One drive refuses Pr.60: the write ends there, naming it, with the 60 before it written.
    void aRefusedWriteNamesTheParameterRefused()
    {
        SimulatedInverter inverter({"--nak", "0:60"});
        const ProgramRun run =
            cli({"write", m_file, "--port", inverter.devicePath(), "--station", "01"});
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains(QStringLiteral("station 01, Pr.60 (link range 0, ")),
                 qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("the inverter refused the request (NAK")));
        QVERIFY2(run.err.contains(QStringLiteral("60 of 195 parameters written to station 01; the "
                                                 "drive now holds a mix of old and new values")),
                 qPrintable(run.err));
        QVERIFY(!run.err.contains(QStringLiteral("Pr.61")));
    }

    // A first write that went unanswered, also when asked again, may have been carried out all
    // the same; one refused was not, and is not asked again.
    void whatAWriteWithNothingWrittenSaysOfTheDrive_data()
    {
        QTest::addColumn<QStringList>("simulator");
        QTest::addColumn<QString>("tail");
        QTest::newRow("no answer") << QStringList{"--silent-after", "1"}
                                   << "; the drive may hold the first value; 2 requests asked "
                                      "again";
        QTest::newRow("refused") << QStringList{"--nak", "0:0"} << "; the drive keeps its values";
    }
    void whatAWriteWithNothingWrittenSaysOfTheDrive()
    {
        QFETCH(QStringList, simulator);
        QFETCH(QString, tail);
        SimulatedInverter inverter(simulator);
        const ProgramRun run = cli({"write", m_file, "--port", inverter.devicePath(), "--station",
                                    "01", "--timeout-ms", "300"});
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains(QStringLiteral("0 of 195 parameters written to station 01") + tail
                                  + QLatin1Char('\n')),
                 qPrintable(run.err));
    }

    // A garbled ACK not asked again ends the write there; the drive usually carried that write
    // out. Asked again (the 100th and the 200th answer), the write goes through.
    void aGarbledAcknowledgementMayHaveBeenWritten()
    {
        SimulatedInverter inverter({"--garble-every", "100"});
        const ProgramRun run = cli({"write", m_file, "--port", inverter.devicePath(), "--station",
                                    "01", "--retries", "0"});
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains(QStringLiteral("the reply is garbled")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral(
                     "97 of 195 parameters written to station 01; the drive may also hold the "
                     "value of 1 parameter whose reply came garbled; the drive now holds a mix "
                     "of old and new values\n")),
                 qPrintable(run.err));

        SimulatedInverter again({"--garble-every", "100"});
        const ProgramRun retried =
            cli({"write", m_file, "--port", again.devicePath(), "--station", "01"});
        QCOMPARE(retried.exitCode, 0);
        QCOMPARE(retried.err,
                 QStringLiteral("station 01: 195 parameters written; 2 requests asked again\n"));
        QCOMPARE(again.finish(), otherValues(m_seeded));
    }

private:
    QTemporaryDir m_dir;
    SimulatedInverter::Values m_seeded;
    QString m_file;
};

QTEST_MAIN(CliUntrustedRepliesTest)
#include "tst_cli_untrusted_replies.moc"
