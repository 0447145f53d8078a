// tandrel-cli end to end: the program run as a child process against the inverter simulator on a
// pseudo-terminal, its files compared with those of the window.

#include "cli_programs.h"

#include "support/node_kind.h"
#include "support/simulator_rig.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

using Run = ProgramRun;

} // namespace

// Each test starts a simulator of its own, so a write in one never reaches another. What they
// share is the seeded values, filled once before the first test and only read after, and one
// temporary folder, so a test that counts files or expects none must use a name no other test
// leaves there. The exit statuses checked are 0 for done, 1 for a difference, an incomplete result
// or a failed log, 2 for a command refused before anything is sent, and 3 for a failure on the
// line.
class CliWithSimulatorTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and skips them all when it fails. An empty set
    // would make later comparisons meaningless, so it ends the whole run here with one message.
    void initTestCase()
    {
        m_seeded = seededValues();
        QVERIFY2(!m_seeded.isEmpty(), kNoSimulator);
        QVERIFY(QFileInfo::exists(QStringLiteral(TANDREL_BUILD_DIR "/tandrel-cli")));
    }

    // The same file as the window's save after its read; the log has every frame and reply, and
    // stderr, which is no terminal here, no progress bar.
    void readWritesTheRowsOfTheWindowsSave()
    {
        // Both simulators start from the same altered values, not the seeded ones, so neither side
        // can pass by writing out what a fresh inverter holds.
        const SimulatedInverter::Values values = otherValues(m_seeded);
        const QString windowFile = m_dir.filePath(QStringLiteral("window.mdb"));
        {
            // The inner block ends the window's rig before the command line's simulator starts.
            // The file name is queued before Command2 is clicked, because the save takes its
            // answer from that queue.
            SimulatorRig rig({}, values);
            rig.view.click("cmdReadData");
            rig.dialog.answers << windowFile;
            rig.view.click("Command2");
            QCOMPARE(rig.view.messages, QStringList({"読み出し完了", "保存完了"}));
        }
        SimulatedInverter inverter({}, values);
        const QString cliFile = m_dir.filePath(QStringLiteral("cli.mdb"));
        const QString log = m_dir.filePath(QStringLiteral("read.log"));
        const Run run = cli({"read", "--port", inverter.devicePath(), "--station", "01", "-o",
                             cliFile, "--log", log});
        QVERIFY2(run.exitCode == 0, qPrintable(failure(run)));
        QVERIFY(!run.err.contains(QLatin1Char('\r')));
        // Two checks that do not replace each other: the first holds the two files to the same
        // rows, the second holds the file to the values the simulator was given, which catches a
        // mistake both programs might share.
        QCOMPARE(rowsOf(cliFile), rowsOf(windowFile));
        QCOMPARE(valuesOfFile(cliFile), values);

        QFile logFile(log);
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(logFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // 195 parameters are read, so 6 of the 201 requests are not parameter reads; the selection
        // of a link range is such a request. As many replies as requests also means that nothing
        // was asked again.
        QCOMPARE(lines.filter(QStringLiteral(" -> <ENQ>01")).size(), 201);
        QCOMPARE(lines.filter(QStringLiteral(" <- ")).size(), 201);
        // The run's header first: its time, the command as given, the port and its settings, and
        // the low latency that a pseudo-terminal's driver refuses.
        QCOMPARE(lines.first().left(10), QDate::currentDate().toString(Qt::ISODate));
        QVERIFY2(lines.first().endsWith(
                     QStringLiteral(" == tandrel-cli read --port %1 --station 01 -o %2 --log %3 | "
                                    "port %1 4800,N,7,1 | low latency: not available")
                         .arg(inverter.devicePath(), cliFile, log)),
                 qPrintable(lines.first()));
        QVERIFY(lines[1].endsWith(QStringLiteral(" -> <ENQ>01FF004D<CR><LF>")));
    }

    // The simulator starts with the seeded values and the file holds others, so a write that did
    // nothing would show. The exit status and the empty output come from the program's own read
    // back; the table that finish() returns checks the same thing without relying on it.
    void writeVerifyLeavesTheInverterHoldingTheFile()
    {
        const QString file = m_dir.filePath(QStringLiteral("to-write.mdb"));
        const SimulatedInverter::Values values = otherValues(m_seeded);
        writeFile(file, values);
        SimulatedInverter inverter({});
        const Run run =
            cli({"write", file, "--port", inverter.devicePath(), "--station", "01", "--verify"});
        QVERIFY2(run.exitCode == 0, qPrintable(failure(run)));
        QCOMPARE(run.out, QString());
        QCOMPARE(inverter.finish(), values);
    }

    // An inverter that acknowledges a write it does not do: the read back names that parameter.
    void writeVerifyListsWhatDiffers()
    {
        const QString file = m_dir.filePath(QStringLiteral("to-write.mdb"));
        // Two values are changed but only the write of Pr.7 is dropped. Pr.991 arrives, so its
        // absence from the output shows that the list holds what differs and not all that was
        // changed.
        SimulatedInverter::Values values = m_seeded;
        values[{0, 7}] = QStringLiteral("0123");
        values[{9, 991}] = QStringLiteral("0004");
        writeFile(file, values);
        SimulatedInverter inverter({"--drop-write", "0:7"});
        const Run run =
            cli({"write", file, "--port", inverter.devicePath(), "--station", "01", "--verify"});
        QCOMPARE(run.exitCode, 1);
        // The number in brackets is the hexadecimal value in decimal, filled to four digits: 0123
        // is 256 + 32 + 3 = 291, and 01F4, the seeded value still in the inverter, is 500.
        QCOMPARE(run.out,
                 QStringLiteral(
                     "Pr.7 (link range 0, 加速時間): written 0123 (0291), read 01F4 (0500)\n"));
        QVERIFY2(run.err.contains(QStringLiteral("station 01: 1 parameter read back different")),
                 qPrintable(run.err));
    }

    // A refused write ends the write there, naming the parameter.
    void aNakEndsTheWrite()
    {
        const QString file = m_dir.filePath(QStringLiteral("to-write.mdb"));
        SimulatedInverter::Values values = m_seeded;
        values[{0, 7}] = QStringLiteral("0123");
        writeFile(file, values);
        // The option names link range 0 and Pr.7, the one parameter whose value differs from the
        // seeded set. The status is 3 and not 1 although --verify is given, because the line
        // failed before there was anything to compare.
        SimulatedInverter inverter({"--nak", "0:7"});
        const Run run =
            cli({"write", file, "--port", inverter.devicePath(), "--station", "01", "--verify"});
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains(QStringLiteral("station 01, Pr.7 (link range 0, ")),
                 qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("NAK, error code C")));
    }

    // Each fault ends the read with a message naming the parameter, and the output file there
    // before is left as it was. A reply that names another station, or a line of none of the
    // protocol's forms, is set aside: the read goes on waiting and ends at the timeout, saying
    // what came instead. Nothing is asked again here (retries are tested on their own).
    void aFaultyReplyEndsTheReadAndWritesNoFile_data()
    {
        // Each row pairs the simulator's options with a part of the message expected. An option of
        // the form 2:171 names a link range and a parameter in it, and the rows take theirs from
        // different link ranges, so the message must name the right range as well as the right
        // number.
        QTest::addColumn<QStringList>("simulator");
        QTest::addColumn<QString>("message");
        QTest::newRow("sum check") << QStringList{"--corrupt-sum", "2:171"}
                                   << "station 01, Pr.171 (link range 2, 実稼働時間計ｸﾘｱ): the "
                                      "reply's sum check does not fit";
        QTest::newRow("station") << QStringList{"--wrong-station", "9:990"}
                                 << "station 01, Pr.990 (link range 9, ﾌﾞｻﾞｰ音制御): no "
                                    "reply within 300 ms; set aside: the reply names station 02";
        QTest::newRow("NAK") << QStringList{"--nak", "1:117"}
                             << "station 01, Pr.117 (link range 1, 局番): the inverter refused";
        // Here the first number counts requests: the selection of link range 0 is the first, Pr.0
        // and Pr.1 follow, and so the fourth is Pr.2. Its answer comes 900 ms late, well past the
        // timeout of 300 ms.
        QTest::newRow("late reply")
            << QStringList{"--late", "4:900"} << "station 01, Pr.2 (link range 0, ";
        // With no request answered at all, the very first one fails. That is the selection of the
        // link range, so the message names the selection and no parameter.
        QTest::newRow("silence") << QStringList{"--silent-after", "0"}
                                 << "station 01, selecting link range 0: no reply within 300 ms";
        QTest::newRow("garbage") << QStringList{"--garbage-every", "50"}
                                 << "no reply within 300 ms; set aside: the reply is none of the "
                                    "protocol's forms";
    }
    void aFaultyReplyEndsTheReadAndWritesNoFile()
    {
        QFETCH(QStringList, simulator);
        QFETCH(QString, message);
        // Every row uses the same path, so the file is written anew each time and its rows are
        // taken before the command runs. They are the measure for the check after it.
        const QString path = m_dir.filePath(QStringLiteral("kept.mdb"));
        writeFile(path, m_seeded);
        const QString before = rowsOf(path);
        SimulatedInverter inverter(simulator);
        // No retries makes the first fault final; with retries, a fault that strikes only now and
        // then could be overcome and the read would succeed. The timeout is short to keep the
        // silent rows quick, and its 300 ms is part of the messages expected.
        const Run run = cli({"read", "--port", inverter.devicePath(), "--station", "01", "-o", path,
                             "--timeout-ms", "300", "--retries", "0"});
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("no file written")));
        QCOMPARE(rowsOf(path), before);
        // The pattern also matches names that only begin with kept.mdb, so a partly written file
        // left beside the old one would fail the test.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("kept.mdb*")}, QDir::Files),
                 QStringList{"kept.mdb"});
    }

    // A stray character in front of a reply is no part of it: the read takes the value behind it.
    void readTakesTheReplyBehindAStrayCharacter()
    {
        // The stray character comes before the reply for Pr.8 only. Comparing the whole set shows
        // that Pr.8 got its own value and that the replies after it were not shifted onto the
        // wrong parameters.
        SimulatedInverter inverter({"--noise-before", "0:8"});
        const QString path = m_dir.filePath(QStringLiteral("stray.mdb"));
        const Run run =
            cli({"read", "--port", inverter.devicePath(), "--station", "01", "-o", path});
        QVERIFY2(run.exitCode == 0, qPrintable(failure(run)));
        QCOMPARE(valuesOfFile(path), m_seeded);
    }

    // A FIFO or a device named by -o is refused before the read and stays what it is.
    void anOutputThatIsNoRegularFileIsRefusedBeforeTheRead_data()
    {
        // The word fifo is a marker: the test replaces it with the path of a FIFO it makes. Any
        // other text, such as /dev/null, is used as the path itself.
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("throughALink");
        QTest::addColumn<QString>("cause");
        const QString noFile =
            QStringLiteral("not a regular file (a FIFO, a device or a socket is never replaced)");
        QTest::newRow("FIFO") << "fifo" << false << noFile;
        QTest::newRow("character device") << "/dev/null" << false << noFile;
        // The cause expected is the link and not the FIFO behind it, so the link must be noticed
        // without being followed.
        QTest::newRow("link to a FIFO")
            << "fifo" << true << "it is a symbolic link, which is never followed";
    }
    void anOutputThatIsNoRegularFileIsRefusedBeforeTheRead()
    {
        QFETCH(QString, node);
        QFETCH(bool, throughALink);
        QFETCH(QString, cause);
        if (node == QLatin1String("fifo")) {
            node = m_dir.filePath(QStringLiteral("output.fifo"));
            // Two rows make a FIFO under the same name, and mkfifo fails when the name exists, so
            // the one left by an earlier row is removed first.
            QFile::remove(node);
            QVERIFY(::mkfifo(QFile::encodeName(node).constData(), 0600) == 0);
        }
        QString output = node;
        if (throughALink) {
            output = m_dir.filePath(QStringLiteral("output-link.mdb"));
            QFile::remove(output);
            QVERIFY(QFile::link(node, output));
        }
        // The kind is taken from the node itself and not from the link that may lead to it, so the
        // check after the run shows whether the target was replaced through the link.
        const mode_t before = nodeKind(node);
        const QString log = m_dir.filePath(QStringLiteral("refused.log"));
        SimulatedInverter inverter({});
        const Run run = cli({"read", "--port", inverter.devicePath(), "--station", "01", "-o",
                             output, "--log", log});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(
                     QStringLiteral("tandrel-cli: cannot write %1: %2\n").arg(output, cause)),
                 qPrintable(run.err));
        QCOMPARE(nodeKind(node), before);
        // The rows share this log name, so the check holds only as long as none of them creates
        // the file.
        QVERIFY(!QFileInfo::exists(log)); // nothing was sent
    }

    void diffOfAFileAndItsInverterNamesExactlyWhatChanged()
    {
        // The file is first read from this same inverter, so the first diff must find nothing. One
        // value is then changed in a copy and written back, which leaves the first file as the old
        // state and the inverter as the new one.
        SimulatedInverter inverter({}, otherValues(m_seeded));
        const QString side = inverter.devicePath() + QStringLiteral("@01");
        const QString read = m_dir.filePath(QStringLiteral("diff-a.mdb"));
        QCOMPARE(
            cli({"read", "--port", inverter.devicePath(), "--station", "01", "-o", read}).exitCode,
            0);
        const Run same = cli({"diff", read, side});
        QVERIFY2(same.exitCode == 0, qPrintable(failure(same)));
        QCOMPARE(same.out, QString());

        SimulatedInverter::Values changed = valuesOfFile(read);
        changed[{3, 340}] = QStringLiteral("0042");
        const QString other = m_dir.filePath(QStringLiteral("diff-b.mdb"));
        writeFile(other, changed);
        QCOMPARE(cli({"write", other, "--port", inverter.devicePath(), "--station", "01"}).exitCode,
                 0);
        // Pins the old value that the text below relies on: 3B04 is 3×4096 + 11×256 + 4 = 15108,
        // and 0042 is 4×16 + 2 = 66. If the altered values ever change, this line fails and points
        // to the cause.
        QCOMPARE(valuesOfFile(read).value({3, 340}), QStringLiteral("3B04"));
        const QString expected = QStringLiteral(
            "Pr.340 (link range 3, ﾘﾝｸ立上りﾓｰﾄﾞ選択): A 3B04 (15108), B 0042 (0066)\n");
        const Run inverterSide = cli({"diff", read, side});
        QCOMPARE(inverterSide.exitCode, 1);
        QCOMPARE(inverterSide.out, expected);
        // The same change seen between two files must give the same text, so the output does not
        // depend on whether side B is an inverter or a file.
        QCOMPARE(cli({"diff", read, other}).out, expected);
    }

    // Two stations on one bus compared with each other; a parameter on one side only.
    void diffOfTwoStationsAndOfFilesWithCellsOnOneSide()
    {
        // An empty set of values stands for the seeded ones. The two stations then differ only in
        // Pr.117, which holds each station's own number, and that is the one line expected.
        SimulatedInverter bus({}, SimulatedInverter::Stations{{"01", {}}, {"02", {}}});
        const QString dev = bus.devicePath();
        const Run stations = cli({"diff", dev + "@01", dev + "@02"});
        QCOMPARE(stations.exitCode, 1);
        QCOMPARE(stations.out,
                 QStringLiteral("Pr.117 (link range 1, 局番): A 0001 (0001), B 0002 (0002)\n"));

        const QString a = m_dir.filePath(QStringLiteral("one-side-a.mdb"));
        const QString b = m_dir.filePath(QStringLiteral("one-side-b.mdb"));
        // Pr.4 is equal on both sides and so not listed. The other cells exist on one side only,
        // which counts as a difference and gives exit status 1; they are listed by link range, and
        // 0BB8 is 3000 in decimal.
        writeFile(a, {{{0, 4}, "1770"}, {{0, 5}, "0BB8"}});
        writeFile(b, {{{0, 4}, "1770"}, {{2, 171}, "0001"}});
        const Run files = cli({"diff", a, b});
        QCOMPARE(files.exitCode, 1);
        QCOMPARE(
            files.out,
            QStringLiteral("Pr.5 (link range 0, 3速設定(中速)): only in A (0BB8, 3000)\n"
                           "Pr.171 (link range 2, 実稼働時間計ｸﾘｱ): only in B (0001, 0001)\n"));
    }

    // A csv text of tandrel-file export goes wherever a parameter file goes: written to a station
    // and compared with it and with a parameter file. Each run's header is appended to the log.
    void aCsvFileIsWrittenAndDiffedLikeAParameterFile()
    {
        const SimulatedInverter::Values values = otherValues(m_seeded);
        const QString mdb = m_dir.filePath(QStringLiteral("csv-source.mdb"));
        writeFile(mdb, values);
        const QString csv = m_dir.filePath(QStringLiteral("set.csv"));
        // The csv comes from the real export program, so the test also covers that what
        // tandrel-file writes is what tandrel-cli can read.
        QCOMPARE(
            runBuiltProgram(QStringLiteral("tandrel-file"), {"export", mdb, "-o", csv}).exitCode,
            0);

        SimulatedInverter inverter({});
        const QString station = inverter.devicePath() + QStringLiteral("@01");
        const QString log = m_dir.filePath(QStringLiteral("csv.log"));
        const Run write = cli({"write", csv, "--port", inverter.devicePath(), "--station", "01",
                               "--verify", "--log", log});
        QVERIFY2(write.exitCode == 0, qPrintable(failure(write)));
        const Run same = cli({"diff", csv, station, "--log", log});
        QVERIFY2(same.exitCode == 0, qPrintable(failure(same)));
        QCOMPARE(same.out, QString());

        SimulatedInverter::Values changed = values;
        // Only Pr.7 differs from the csv, so exactly one line is expected. Its value there is
        // 0A57, which is 10×256 + 87 = 2647.
        changed[{0, 7}] = QStringLiteral("0123");
        const QString other = m_dir.filePath(QStringLiteral("csv-other.mdb"));
        writeFile(other, changed);
        const Run differs = cli({"diff", csv, other});
        QCOMPARE(differs.exitCode, 1);
        QCOMPARE(differs.out,
                 QStringLiteral("Pr.7 (link range 0, 加速時間): A 0A57 (2647), B 0123 (0291)\n"));
        QVERIFY2(differs.err.contains(QStringLiteral("1 parameter differs")),
                 qPrintable(differs.err));
        // The inverter is looked at after the write and the diff, so this also shows that the
        // comparison changed nothing in it.
        QCOMPARE(inverter.finish(), values);

        QFile logFile(log);
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        const QStringList headers = QString::fromUtf8(logFile.readAll())
                                        .split(QLatin1Char('\n'))
                                        .filter(QStringLiteral(" == tandrel-cli "));
        // Two of the three commands above were given the log; the diff of the two files was not. A
        // log started afresh by the second run would hold only one header.
        QCOMPARE(headers.size(), 2);
        QVERIFY(headers[0].contains(QStringLiteral(" == tandrel-cli write ") + csv));
        QVERIFY(headers[1].contains(QStringLiteral(" == tandrel-cli diff ") + csv));
    }

    // A csv line that cannot be used is named, and nothing is sent: no log is even begun.
    void aBadCsvLineIsNamedAndNothingIsSent()
    {
        const QString csv = m_dir.filePath(QStringLiteral("bad.csv"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("機能,ﾊﾟﾗﾒｰﾀ,名称,読出,書込,ﾘﾝｸﾊﾟﾗﾒｰﾀ,局番,設定値\n"
                   "\"基本機能\",0,\"ﾄﾙｸﾌﾞｰｽﾄ\",\"00\",\"80\",\"0\",\"01\",\"0258\"\n"
                   "\"基本機能\",1,\"上限周波数\",\"01\",\"81\",\"x\",\"01\",\"2EE0\"\n");
        file.close();
        SimulatedInverter inverter({});
        const QString log = m_dir.filePath(QStringLiteral("bad-csv.log"));
        const Run write =
            cli({"write", csv, "--port", inverter.devicePath(), "--station", "01", "--log", log});
        QCOMPARE(write.exitCode, 2);
        QVERIFY2(
            write.err.contains(csv + QStringLiteral(", line 3: ﾘﾝｸﾊﾟﾗﾒｰﾀ is \"x\", not a number")),
            qPrintable(write.err));
        // Also when the inverter is named first.
        const Run diff =
            cli({"diff", inverter.devicePath() + QStringLiteral("@01"), csv, "--log", log});
        QCOMPARE(diff.exitCode, 2);
        QVERIFY2(diff.err.contains(csv + QStringLiteral(", line 3: ")), qPrintable(diff.err));
        QCOMPARE(inverter.finish(), m_seeded);
        QVERIFY(!QFileInfo::exists(log));
    }

    // A log that cannot be written ends the command with exit status 1, saying why; /dev/full
    // refuses every write, the header already, so nothing is sent.
    void aFailingLogWriteEndsTheCommand()
    {
        const QString file = m_dir.filePath(QStringLiteral("log-fails.mdb"));
        // The file holds other values than the inverter, so a single write getting through would
        // show in the last check.
        writeFile(file, otherValues(m_seeded));
        SimulatedInverter inverter({});
        const Run run = cli({"write", file, "--port", inverter.devicePath(), "--station", "01",
                             "--log", "/dev/full"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(
                     QStringLiteral("cannot write the log /dev/full: No space left on device")),
                 qPrintable(run.err));
        QCOMPARE(inverter.finish(), m_seeded);
    }

    // A log that fills up during the run: the request in flight is finished, and no other is
    // sent. The limit on file sizes (with its signal ignored, so that a write fails instead)
    // lets the first lines through.
    void aLogWriteFailingMidRunStopsAfterTheRequestInFlight()
    {
        const QString file = m_dir.filePath(QStringLiteral("log-fills.mdb"));
        const SimulatedInverter::Values values = otherValues(m_seeded);
        writeFile(file, values);
        const QString log = m_dir.filePath(QStringLiteral("fills.log"));
        constexpr rlim_t kLogLimit = 4096;
        SimulatedInverter inverter({});
        QProcess process;
        // The modifier runs in the child between fork and exec, so the limit binds tandrel-cli and
        // not this test or the simulator. Both the ignored signal and the limit outlast the exec.
        // Without the first, SIGXFSZ would kill the program; with it, the write fails with the
        // File too large the test looks for.
        process.setChildProcessModifier([] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{kLogLimit, kLogLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        process.start(
            QStringLiteral(TANDREL_BUILD_DIR "/tandrel-cli"),
            {"write", file, "--port", inverter.devicePath(), "--station", "01", "--log", log});
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(err.contains(QStringLiteral("cannot write the log %1: File too large").arg(log))
                     && err.contains(QStringLiteral("; stopped after this request")),
                 qPrintable(err));
        QVERIFY(QFileInfo(log).size() <= qint64(kLogLimit));

        const SimulatedInverter::Values after = inverter.finish();
        // Counts the parameters for which the inverter now holds the file's value; each comparison
        // adds 0 or 1. The count must lie strictly between none and all: some writes went out
        // before the log was full, and the run then stopped short of the end.
        qsizetype written = 0;
        for (auto it = after.begin(); it != after.end(); ++it)
            written += it.value() == values.value(it.key());
        QVERIFY2(written > 0 && written < values.size(), qPrintable(QString::number(written)));
    }

    void scanFindsExactlyTheStationsOnTheLine()
    {
        // Eight numbers are asked and three stations exist, one of them after a gap, so the scan
        // may not stop at the first silent number. The short timeout keeps the wait for the silent
        // ones small.
        SimulatedInverter bus({}, SimulatedInverter::Stations{{"01", {}}, {"02", {}}, {"05", {}}});
        const Run run =
            cli({"scan", "--port", bus.devicePath(), "--stations", "00-07", "--timeout-ms", "100"});
        QVERIFY2(run.exitCode == 0, qPrintable(failure(run)));
        QCOMPARE(run.out, QStringLiteral("01\n02\n05\n"));
        // Only reads went out: the stations' tables are as they were seeded.
        const SimulatedInverter::Stations after = bus.finishAll();
        QCOMPARE(after["01"], m_seeded);

        // The simulator answers as station 01, outside the range asked. A scan that finds nothing
        // ends with 1, so a script can tell it from one that found a station.
        SimulatedInverter empty({});
        QCOMPARE(cli({"scan", "--port", empty.devicePath(), "--stations", "02-03", "--timeout-ms",
                      "100"})
                     .exitCode,
                 1);

        // A station whose reply names another one is found by none of them, and said.
        SimulatedInverter foreign({"--wrong-station", "0:0"});
        const Run misnamed = cli(
            {"scan", "--port", foreign.devicePath(), "--stations", "01-02", "--timeout-ms", "100"});
        QCOMPARE(misnamed.exitCode, 1);
        QCOMPARE(misnamed.out, QString());
        QVERIFY2(misnamed.err.contains(QStringLiteral(
                     "station 01: no reply within 100 ms; set aside: the reply names station 02")),
                 qPrintable(misnamed.err));
    }

    void backupSkipsASilentStationAndKeepsTheOthers()
    {
        // Station 02 gets a whole set of its own, so its Pr.117, the station number, has to be set
        // to match here; the empty set of station 01 brings the seeded one.
        SimulatedInverter::Values second = otherValues(m_seeded);
        second[{1, 117}] = QStringLiteral("0002");
        SimulatedInverter bus({}, SimulatedInverter::Stations{{"01", {}}, {"02", second}});
        const QString dir = m_dir.filePath(QStringLiteral("backup"));
        // The silent station 05 is asked between the two that answer, so the file of station 02
        // shows that the backup went on after the failure. Exit status 1 tells that it is not
        // complete.
        const Run run = cli({"backup", "--port", bus.devicePath(), "--stations", "01,05,02",
                             "--dir", dir, "--timeout-ms", "300"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(
            run.err.contains(QStringLiteral(
                "station 05, selecting link range 0: no reply within 300 ms; station skipped")),
            qPrintable(run.err));
        QCOMPARE(QDir(dir).entryList(QDir::Files),
                 QStringList({"station-01.mdb", "station-02.mdb"}));
        QCOMPARE(valuesOfFile(dir + QStringLiteral("/station-01.mdb")), m_seeded);
        QCOMPARE(valuesOfFile(dir + QStringLiteral("/station-02.mdb")), second);
        const ParamFileRead read = readParamFile(dir + QStringLiteral("/station-02.mdb"));
        QVERIFY(read.content);
        // Column 6, counted from 0, is the station number 局番. It must name the station read, since
        // the file is meant for that station. The content is checked first because reading a file
        // can fail and leave none.
        QCOMPARE(std::get<QString>(read.content->table.rows.front()[6]), QStringLiteral("02"));
    }

    // A node where a station's file would go is left as it is: even --overwrite refuses it, before
    // the first frame.
    void backupLeavesANodeInPlaceOfAFileAsItWas()
    {
        // Only the place of station 01 is taken. Station 02 could be saved, but every target is
        // checked before the first frame, so no file is made for it either.
        SimulatedInverter bus({}, SimulatedInverter::Stations{{"01", {}}, {"02", {}}});
        const QString dir = m_dir.filePath(QStringLiteral("backup-with-fifo"));
        QVERIFY(QDir().mkpath(dir));
        const QString fifo = dir + QStringLiteral("/station-01.mdb");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const Run run = cli({"backup", "--port", bus.devicePath(), "--stations", "01,02", "--dir",
                             dir, "--overwrite", "--log", dir + QStringLiteral("/frames.log")});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(
                     QStringLiteral("tandrel-cli: cannot write %1: not a regular file").arg(fifo)),
                 qPrintable(run.err));
        QCOMPARE(nodeKind(fifo), mode_t(S_IFIFO));
        // A FIFO is listed only with QDir::System. The log would lie in the same folder, so this
        // one check shows both that no station file was made and that the log was never begun.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::System), QStringList{"station-01.mdb"});
    }

    // The rows with status 2 fail on their arguments or files before the port matters, which is
    // why /dev/null can stand in for it. Only a device that does not exist gives 3.
    void usageAndPortFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList() << 2 << "a command is needed";
        QTest::newRow("unknown command") << QStringList{"frob"} << 2 << "no command frob";
        QTest::newRow("unknown option")
            << QStringList{"read", "--colour"} << 2 << "Unknown option 'colour'";
        QTest::newRow("station above 31")
            << QStringList{"read", "--port", "/dev/null", "--station", "32", "-o", "x.mdb"} << 2
            << "--station needs station numbers from 0 to 31 (1 or 01), not \"32\"";
        QTest::newRow("no output") << QStringList{"read", "--port", "/dev/null", "--station", "01"}
                                   << 2 << "-o FILE is needed";
        QTest::newRow("output in no folder")
            << QStringList{"read", "--port", "/dev/null",         "--station",
                           "01",   "-o",     "/nonexistent/x.mdb"}
            << 2 << "/nonexistent: no such folder";
        QTest::newRow("output a folder")
            << QStringList{"read", "--port", "/dev/null", "--station", "01", "-o", "/tmp"} << 2
            << "cannot write /tmp: it is a folder";
        // The name has 300 letters before its ending, more than the 255 bytes a file name may have
        // on the usual Linux file systems.
        QTest::newRow("output name too long")
            << QStringList{"read",
                           "--port",
                           "/dev/null",
                           "--station",
                           "01",
                           "-o",
                           QStringLiteral("/tmp/%1.mdb").arg(QString(300, u'a'))}
            << 2 << ".mdb: the file name is too long";
        QTest::newRow("falling range")
            << QStringList{"scan", "--port", "/dev/null", "--stations", "05-01"} << 2
            << "is no rising range";
        QTest::newRow("a baud rate the help does not list")
            << QStringList{"scan", "--port", "/dev/null", "--baud", "115200"} << 2
            << "--baud needs 1200, 2400, 4800, 9600 or 19200, not \"115200\"";
        // The option is checked even though a diff of two files opens no line, and before the
        // files are looked for: neither a.mdb nor b.mdb is made by the test.
        QTest::newRow("a baud rate the help does not list, where no line is opened")
            << QStringList{"diff", "a.mdb", "b.mdb", "--baud", "115200"} << 2
            << "--baud needs 1200, 2400, 4800, 9600 or 19200, not \"115200\"";
        QTest::newRow("parity") << QStringList{"scan", "--port", "/dev/null", "--parity", "X"} << 2
                                << "--parity needs N, E or O, not \"X\"";
        QTest::newRow("missing file")
            << QStringList{"write", "/nonexistent.mdb", "--port", "/dev/null", "--station", "01"}
            << 2 << "/nonexistent.mdb: no such file";
        QTest::newRow("what cannot be seen in a name is escaped") << QStringList{
            "write", "/nonexistent\x1b[2J\u0085\uE000.mdb", "--port", "/dev/null", "--station",
            "01"} << 2 << "/nonexistent\\x1b[2J\\u0085\\ue000.mdb: no such file";
        QTest::newRow("a log in no folder")
            << QStringList{"scan", "--port", "/dev/null", "--log", "/nonexistent/x.log"} << 2
            << "cannot write the log /nonexistent/x.log: No such file or directory";
        // This file exists, so the refusal comes from the ending of its name and not from a
        // missing file.
        QTest::newRow("not a parameter file")
            << QStringList{"write",     TANDREL_SOURCE_DIR "/CMakeLists.txt",
                           "--port",    "/dev/null",
                           "--station", "01"}
            << 2 << "CMakeLists.txt: a parameter set is named .mdb, .csv or .json";
        QTest::newRow("no device") << QStringList{"scan", "--port", "/nonexistent/tty"} << 3
                                   << "/nonexistent/tty: no such device";
    }
    void usageAndPortFailures()
    {
        QFETCH(QStringList, arguments);
        const Run run = cli(arguments);
        QTEST(run.exitCode, "exitCode");
        QFETCH(QString, message);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void everyToolPrintsTheProjectVersion()
    {
        for (const char* tool : {"tandrel-cli", "tandrel-file", "inverter-sim"}) {
            const Run run = runBuiltProgram(QLatin1String(tool), {"--version"});
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.out, QLatin1String(tool) + QStringLiteral(" " TANDREL_VERSION "\n"));
        }
    }

    // Told apart from a missing device and from one the user may not use.
    void aDeviceHeldByAnotherProgramIsNamedSo()
    {
        SimulatedInverter inverter({});
        // This process holds the port open while the child tries it. The holder has to live until
        // the command has ended, and being declared after the simulator it is closed before the
        // simulator goes.
        SerialCommPort holder;
        holder.setDevice(inverter.devicePath());
        holder.setPortOpen(true);
        const Run run = cli({"scan", "--port", inverter.devicePath(), "--stations", "01"});
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains(inverter.devicePath() + ": in use by another program"),
                 qPrintable(run.err));
    }

    void helpOfEveryCommand()
    {
        // Help that was asked for is a success: status 0, and the text on standard output where it
        // can be piped, unlike the usage errors above, which go to standard error with status 2.
        for (const char* command : {"read", "write", "diff", "scan", "backup", "restore"}) {
            const Run run = cli({command, "--help"});
            QCOMPARE(run.exitCode, 0);
            QVERIFY2(
                run.out.startsWith(QStringLiteral("usage: tandrel-cli ") + QLatin1String(command)),
                qPrintable(run.out));
            QVERIFY(run.out.contains(QStringLiteral("Exit status:")));
        }
        QVERIFY(cli({"--help"}).out.contains(QStringLiteral("backup")));
    }

private:
    // The folder and everything in it are removed when the test object is destroyed.
    QTemporaryDir m_dir;
    // What a simulator holds when it is given no values. It serves as the start for altered sets
    // and as the measure for an inverter that nothing was written to.
    SimulatedInverter::Values m_seeded;
};

// One test drives the window through SimulatorRig, so this program needs an application object
// with a user interface, which QTEST_GUILESS_MAIN would not give.
QTEST_MAIN(CliWithSimulatorTest)
#include "tst_cli_with_simulator.moc"
