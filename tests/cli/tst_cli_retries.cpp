// tandrel-cli when replies come late or not at all: a request whose reply came late, damaged or
// not at all goes out once more after the line has been quiet, a late acknowledgement counts as
// written, and a NAK is the drive's answer, never asked again; the default reply timeout fits
// the line's speed. The program runs against the inverter simulator.

#include "cli_programs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

// The requests received that start with `start`.
qsizetype requestsStarting(const SimulatedInverter& inverter, const QString& start)
{
    const QStringList requests = requestsReceived(inverter);
    return std::count_if(requests.begin(), requests.end(),
                         [&](const QString& request) { return request.startsWith(start); });
}

QString textOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The write of Pr.28 to station 01 with its value of otherValues(); code 9C writes the 28th
// parameter of any link range.
const QString kPr28Write = QStringLiteral("<ENQ>019C0A4C");

} // namespace

class CliRetriesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_seeded = seededWithFileToWrite(m_dir, m_file);
        QVERIFY2(!m_seeded.isEmpty(), kNoSimulator);
    }

    // The write of Pr.28 (the line's 30th answer) is acknowledged after its wait gave up. Asked
    // again, the acknowledgement that comes during the quiet wait counts as written and the write
    // goes through; without retries the count stops before Pr.28, the one unanswered.
    void aLateAcknowledgementCountsAsWritten_data()
    {
        QTest::addColumn<QString>("retries");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qsizetype>("pr28Writes");
        QTest::newRow("asked again")
            << "2" << 0 << "station 01: 195 parameters written; 1 request asked again\n"
            << qsizetype(2);
        QTest::newRow("no retries")
            << "0" << 3
            << "tandrel-cli: station 01, Pr.28 (link range 0): no reply within 400 ms\n"
               "tandrel-cli: 28 of 195 parameters written to station 01; the drive now holds a "
               "mix of old and new values, and may hold the one that got no reply\n"
            << qsizetype(1);
    }
    void aLateAcknowledgementCountsAsWritten()
    {
        QFETCH(QString, retries);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(qsizetype, pr28Writes);
        const QString log = m_dir.filePath(QStringLiteral("late-%1.log").arg(retries));
        SimulatedInverter inverter({"--late", "30:700"});
        const ProgramRun run =
            cli({"write", m_file, "--port", inverter.devicePath(), "--station", "01",
                 "--timeout-ms", "400", "--retries", retries, "--log", log});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err, message);
        QCOMPARE(requestsStarting(inverter, kPr28Write), pr28Writes);
        if (exitCode != 0)
            return;
        QCOMPARE(inverter.finish(), otherValues(m_seeded));
        const QString logged = textOf(log);
        QVERIFY2(logged.contains(
                     QStringLiteral("-- asked again (1 of 2) after: no reply within 400 ms\n")),
                 qPrintable(logged));
        QVERIFY(logged.contains(QStringLiteral("-- a late acknowledgement\n")));
    }

    // Damaged replies are asked again until one comes whole; a reply that always comes damaged
    // ends the read after the retries, and a NAK ends it at once.
    void damagedRepliesAreAskedAgainRefusalsNever_data()
    {
        QTest::addColumn<QStringList>("simulator");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("askedAgain"); // "asked again" notes in the log
        QTest::newRow("every 40th garbled") << QStringList{"--garble-every", "40"} << 0
                                            << "station 01 read into %1; 5 requests asked again\n"
                                            << 5;
        QTest::newRow("one always damaged")
            << QStringList{"--corrupt-sum", "2:171"} << 3
            << "tandrel-cli: station 01, Pr.171 (link range 2, 実稼働時間計ｸﾘｱ): the reply's sum "
               "check does not fit"
            << 2;
        QTest::newRow("a NAK") << QStringList{"--nak", "1:117"} << 3
                               << "tandrel-cli: station 01, Pr.117 (link range 1, 局番): the "
                                  "inverter refused the request (NAK, error code C)"
                               << 0;
    }
    void damagedRepliesAreAskedAgainRefusalsNever()
    {
        QFETCH(QStringList, simulator);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(int, askedAgain);
        const QString file = m_dir.filePath(QStringLiteral("read.mdb"));
        const QString log = m_dir.filePath(QStringLiteral("damaged.log"));
        QFile::remove(file);
        QFile::remove(log);
        SimulatedInverter inverter(simulator);
        const ProgramRun run = cli({"read", "--port", inverter.devicePath(), "--station", "01",
                                    "-o", file, "--timeout-ms", "300", "--log", log});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.startsWith(message.replace(QLatin1String("%1"), file)),
                 qPrintable(run.err));
        QCOMPARE(textOf(log).count(QStringLiteral("-- asked again (")), askedAgain);
        if (exitCode == 0)
            QCOMPARE(valuesOfFile(file), m_seeded);
    }

    // Drives that answer in 150 ms on a 1200 baud line: the default timeout waits long enough;
    // a timeout too short for them finds none, and the scan says to raise it.
    void theDefaultTimeoutFitsASlowLine()
    {
        SimulatedInverter bus({"--baud", "1200", "--reply-delay", "150"},
                              SimulatedInverter::Stations{{"01", {}}, {"02", {}}});
        const QStringList scan{"scan", "--port",     bus.devicePath(), "--baud",
                               "1200", "--stations", "01-03"};
        const ProgramRun fitting = cli(scan);
        QCOMPARE(fitting.exitCode, 0);
        QCOMPARE(fitting.out, QStringLiteral("01\n02\n"));
        const ProgramRun tooShort = cli(QStringList(scan) << "--timeout-ms"
                                                          << "200");
        QCOMPARE(tooShort.exitCode, 1);
        QVERIFY2(tooShort.err.contains(QStringLiteral(
                     "tandrel-cli: no station answered within 200 ms, but lines were set aside: "
                     "replies that come late need a longer --timeout-ms\n")),
                 qPrintable(tooShort.err));
    }

private:
    QTemporaryDir m_dir;
    SimulatedInverter::Values m_seeded;
    QString m_file;
};

QTEST_MAIN(CliRetriesTest)
#include "tst_cli_retries.moc"
