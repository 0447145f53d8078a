// tandrel-cli on a line of drives: values checked before the first frame, the dry run, restore of a
// backup folder, backups kept, and output places tried before the line is used. The program runs
// as a child process against the inverter simulator; the simulator's frame log tells what went
// out on the line.

#include "cli_programs.h"
#include "support/damaged_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/mount.h>
#include <sys/stat.h>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

using Run = ProgramRun;
using Cells = QList<QPair<int, int>>; // (link range, parameter)

// A file that is missing or cannot be opened gives an empty array, the same as a file with no
// bytes. A caller that must tell the two apart has to check that the file exists as well, as the
// link test does before it compares bytes.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts the log entries that contain the start of a request to this station. The log spells the
// control character out as the text <ENQ>, and the two-digit station number follows it directly.
qsizetype requestsTo(const SimulatedInverter& inverter, const QString& station)
{
    return requestsReceived(inverter).filter(QStringLiteral("<ENQ>") + station).size();
}

// tandrel-cli started, not waited for.
void startCli(QProcess& process, const QStringList& arguments)
{
    // start() returns at once, so the caller must wait for the process itself. The build folder is
    // a string literal macro, joined to the program's name when the test is compiled.
    process.start(QStringLiteral(TANDREL_BUILD_DIR "/tandrel-cli"), arguments);
}

// Waits until the simulator has received `count` requests that `counted` counts; false after ten
// seconds.
template <typename Counted>
bool awaitRequests(const SimulatedInverter& inverter, qsizetype count, Counted counted)
{
    // The log is counted before the clock is looked at, so a count that is reached late still
    // passes. The wait runs the event loop between looks, and several requests may arrive within
    // one pause: the log can hold more than `count` on return, and a caller that needs the exact
    // number must count again.
    QElapsedTimer waited;
    waited.start();
    constexpr int kLimitMs = 10000;
    while (counted(requestsReceived(inverter)) < count) {
        if (waited.elapsed() > kLimitMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// Passed to awaitRequests where any frame counts as progress, as it does for commands that only
// read or scan.
qsizetype allRequests(const QStringList& requests)
{
    return requests.size();
}

qsizetype writesIn(const QStringList& requests)
{
    // Passed to awaitRequests by the commands that write: frames that are no parameter write must
    // not count, because the program's own message speaks of parameters written.
    return std::count_if(requests.begin(), requests.end(), isParameterWrite);
}

// A small file system mounted read-only on `folder`, or false where mounting is not permitted.
bool mountReadOnly(const QString& folder)
{
    // A read-only mount is used, not permission bits, because a process that may mount usually
    // runs as root, and root is not held back by permission bits. The kernel then answers with
    // "Read-only file system", the text the expected messages contain. Whoever gets true must
    // unmount the folder.
    return ::mount("tandrel-test", QFile::encodeName(folder).constData(), "tmpfs", MS_RDONLY,
                   "size=16k")
           == 0;
}

} // namespace

// Each test builds its files under m_dir, starts a simulator, runs the program to its end or
// signals it, then compares exit status, messages, frame log and the stations' final values. Exit
// statuses seen here: 0 for success, 1 for a difference or a partly done job, 2 for a refusal
// before the line is used, 3 for a write stopped by a NAK, 128 plus the number for a signal. A
// refusal is proved by an empty log, not by its message alone.
class CliLineOfDrivesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before the other tests and runs none of them if it fails, so they can
    // rely on a usable folder and a filled m_seeded.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // An empty table is taken to mean that the simulator is not available. The tests compare
        // against this table, so going on without it would prove nothing.
        m_seeded = seededValues();
        QVERIFY2(!m_seeded.isEmpty(), kNoSimulator);
    }

    // A text that is no value (value_rules.h) is refused before the first frame, naming its row,
    // however late in the plan it comes; the station keeps its values.
    void aValueThatCannotBeSentIsRefusedBeforeTheFirstFrame_data()
    {
        // The rows separate the two parts of the rule. 18CA0 and BB8 have the wrong length; 0bb8,
        // 0X12 and "0B 8" have the right length of four and fail on a character. The last two rows
        // send the five-digit value through the dry run and restore, which must refuse it in the
        // same way.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("value");
        QTest::newRow("five digits") << "write"
                                     << "18CA0";
        QTest::newRow("lower case") << "write"
                                    << "0bb8";
        QTest::newRow("three digits") << "write"
                                      << "BB8";
        QTest::newRow("no hexadecimal") << "write"
                                        << "0X12";
        QTest::newRow("a space") << "write"
                                 << "0B 8";
        QTest::newRow("dry run") << "write --dry-run"
                                 << "18CA0";
        QTest::newRow("restore") << "restore"
                                 << "18CA0";
    }
    void aValueThatCannotBeSentIsRefusedBeforeTheFirstFrame()
    {
        QFETCH(QString, command);
        QFETCH(QString, value);
        // The file's other values differ from those the station holds, so a write that slipped out
        // would show in the station's table at the end.
        SimulatedInverter::Values values = otherValues(m_seeded);
        values[{9, 991}] = value; // the last block the write sends
        const QString dir = m_dir.filePath(QStringLiteral("unsendable"));
        QVERIFY(QDir().mkpath(dir));
        const QString file = dir + QStringLiteral("/station-01.mdb");
        writeFile(file, values);

        SimulatedInverter inverter({});
        // A row may carry an option along with the command: "write --dry-run" becomes two
        // arguments, and the first one decides whether a folder or a file with a station follows.
        QStringList arguments = command.split(QLatin1Char(' '));
        if (arguments.first() == QLatin1String("restore"))
            arguments << "--dir" << dir;
        else
            arguments << file << "--station"
                      << "01";
        const Run run = cli(arguments << "--port" << inverter.devicePath());
        QCOMPARE(run.exitCode, 2);
        // The row number expected is the number of values because the bad cell is the last row of
        // the file. With 195 values the message has to say row 195, which shows that the check
        // goes through the whole file before anything is sent.
        QVERIFY2(run.err.startsWith(
                     QStringLiteral("tandrel-cli: %1: not a parameter file the window can open: "
                                    "row %2: the value \"%3\" is not four upper-case hexadecimal "
                                    "digits\n")
                         .arg(file, QString::number(values.size()), value)),
                 qPrintable(run.err));
        QCOMPARE(requestsReceived(inverter), QStringList());
        QCOMPARE(inverter.finish(), m_seeded);
    }

    // A file that does not hold what it claims is refused before the line is used, naming the
    // fault: a copy of an Access-made file with one row lost that still opens, and a file with a
    // row that no write of it would send.
    void aFileThatIsNotWholeIsRefusedBeforeTheFirstFrame_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("fault");
        // Both faults are compared right after the path in the message. In the first, the table's
        // definition still records 195 rows while the data pages hold 194, so the loss is found by
        // comparing the two counts and not by a failure to open.
        const QString lost = QStringLiteral(
            "the file is damaged: the engine's check finds 1 fault (tandrel-file verify lists "
            "them), the first: table \"設定値\": the definition records 195 rows, the data pages "
            "hold 194\n");
        const QString twice = QStringLiteral(
            "1 of its 2 rows would not be written (passed over by the open, replaced by a later "
            "row for the same cell, or outside the write's ranges); nothing sent\n");
        const QStringList station{"--station", "01"};
        // The same two files go through the different commands. Even the dry run and diff, which
        // write nothing to the station, must refuse a file with a lost row before they read from
        // the line.
        QTest::newRow("write, a row lost") << "lost" << (QStringList{"write"} << station) << lost;
        QTest::newRow("dry run, a row lost")
            << "lost" << (QStringList{"write", "--dry-run"} << station) << lost;
        QTest::newRow("restore, a row lost")
            << "lost" << QStringList{"restore", "--verify"} << lost;
        QTest::newRow("diff, a row lost") << "lost" << QStringList{"diff"} << lost;
        QTest::newRow("write, a row twice")
            << "twice" << (QStringList{"write"} << station) << twice;
        QTest::newRow("restore, a row twice") << "twice" << QStringList{"restore"} << twice;
    }
    void aFileThatIsNotWholeIsRefusedBeforeTheFirstFrame()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, command);
        QFETCH(QString, fault);
        const QString dir = m_dir.filePath(QStringLiteral("not-whole-") + file);
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + QStringLiteral("/station-01.mdb");
        if (file == QLatin1String("lost")) {
            QVERIFY(writeCopyWithRowDeleted(
                QStringLiteral(TANDREL_FIXTURES_DIR "/paramfile/full-read.mdb"),
                QStringLiteral("A5CD"), path));
        } else {
            // A table with one value gives one row, and its copy makes two for the same cell. The
            // later row replaces the earlier, hence "1 of its 2 rows would not be written" in the
            // expected message.
            auto values = std::make_unique<ValueTable>();
            values->set(7, 0, QStringLiteral("1770"));
            std::vector<jet::Row> rows = paramFileRows(*values, QStringLiteral("01"));
            // push_back may be given a reference into the same vector: the standard requires it to
            // work even when the vector has to grow.
            rows.push_back(rows.front()); // the same cell again
            // The result counts as true when writing fails, hence the negation.
            QVERIFY(!writeParamFileRows(path, rows));
        }

        SimulatedInverter inverter({});
        // Three forms of command line: restore takes the folder and finds the file by its name,
        // diff takes two sides, the second being a port with "@01" for the station, and write
        // takes the file and the port. The station option of write is already in the row.
        if (command.first() == QLatin1String("restore"))
            command << "--dir" << dir << "--port" << inverter.devicePath();
        else if (command.first() == QLatin1String("diff"))
            command << path << inverter.devicePath() + QStringLiteral("@01");
        else
            command << path << "--port" << inverter.devicePath();
        const Run run = cli(command);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(QStringLiteral("tandrel-cli: %1: ").arg(path) + fault),
                 qPrintable(run.err));
        QCOMPARE(requestsReceived(inverter), QStringList());
        QCOMPARE(inverter.finish(), m_seeded);
    }

    // A symbolic link in the place of an output is never followed, dangling or not: it could
    // create or replace a file anywhere. Refused before the first frame, naming the link.
    void anOutputThatIsALinkIsRefusedBeforeTheFirstFrame_data()
    {
        // A dangling link is the harder case: a test for existence that follows links reports that
        // nothing is there, and opening the name for writing would then create the target. The
        // rows with a link to a file check that an existing target is not overwritten, even with
        // --overwrite.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("dangling");
        QTest::newRow("read -o, a link to a file") << "read" << false;
        QTest::newRow("read -o, a dangling link") << "read" << true;
        QTest::newRow("backup, a dangling link") << "backup" << true;
        QTest::newRow("backup --overwrite, a link to a file") << "backup --overwrite" << false;
        QTest::newRow("tandrel-file export -o, a dangling link") << "export" << true;
    }
    void anOutputThatIsALinkIsRefusedBeforeTheFirstFrame()
    {
        QFETCH(QString, command);
        QFETCH(bool, dangling);
        const QString dir = caseFolder(QStringLiteral("links-"));
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/elsewhere")));
        const QString file = dir + QStringLiteral("/elsewhere/new.mdb");
        const QString link = dir + QStringLiteral("/station-02.mdb");
        if (!dangling)
            writeFile(file, {{{0, 4}, "1770"}});
        // Taken before the command runs, to be compared byte for byte afterwards. A dangling link
        // has no target to read.
        const QByteArray before = dangling ? QByteArray() : fileBytes(file);
        // The link is made whether or not its target exists. Creating it fails if the name is
        // already taken, which is why each row has a folder of its own.
        QVERIFY(QFile::link(file, link));
        SimulatedInverter inverter({});
        QStringList arguments = command.split(QLatin1Char(' '));
        const QStringList line{"--port", inverter.devicePath()};
        Run run;
        // Export belongs to the other program and takes no port, so the empty frame log checked
        // below says something about the read and backup rows only.
        if (arguments.first() == QLatin1String("export"))
            run = runBuiltProgram(QStringLiteral("tandrel-file"),
                                  {"export",
                                   QStringLiteral(TANDREL_FIXTURES_DIR "/paramfile/full-read.mdb"),
                                   "-o", link});
        else if (arguments.first() == QLatin1String("read"))
            run = cli(QStringList{"read", "--station", "02", "-o", link} << line);
        else
            run = cli(arguments << "--stations"
                                << "02"
                                << "--dir" << dir << line);

        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(link + QStringLiteral(": "))
                     && run.err.contains(
                         QStringLiteral(": it is a symbolic link, which is never followed\n")),
                 qPrintable(run.err));
        // Three separate outcomes are ruled out. If the output were renamed over the link, the
        // link would be gone and the target untouched; if it were written through the link, a
        // missing target would appear or an existing one would change.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo::exists(file), !dangling);
        if (!dangling)
            QCOMPARE(fileBytes(file), before);
        QCOMPARE(requestsReceived(inverter), QStringList());
        if (arguments.first() == QLatin1String("read"))
            QVERIFY(cli({"read", "--help"})
                        .out.contains(QStringLiteral("a symbolic link, which is never followed")));
    }

    // The dry run reads the parameters the file holds and lists those a write would change as
    // `diff` lists them, the station A and the file B; it sends no write.
    void aDryRunListsWhatAWriteWouldChange_data()
    {
        QTest::addColumn<SimulatedInverter::Values>("changes");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::newRow("nothing") << SimulatedInverter::Values{} << 0 << "";
        QTest::newRow("two parameters")
            << SimulatedInverter::Values{{{0, 7}, "0123"}, {{3, 340}, "0042"}} << 1
            << QStringLiteral("Pr.7 (link range 0, 加速時間): A 01F4 (0500), B 0123 (0291)\n"
                              "Pr.340 (link range 3, ﾘﾝｸ立上りﾓｰﾄﾞ選択): A 0000 (0000), B 0042 "
                              "(0066)\n");
    }
    void aDryRunListsWhatAWriteWouldChange()
    {
        QFETCH(SimulatedInverter::Values, changes);
        QFETCH(QString, out);
        // The file holds all the station's values with just the row's changes laid over them. That
        // is why the summary counts the changes out of the full number of parameters.
        SimulatedInverter::Values values = m_seeded;
        for (auto it = changes.begin(); it != changes.end(); ++it)
            values[it.key()] = it.value();
        const QString file = m_dir.filePath(QStringLiteral("dry-run.mdb"));
        writeFile(file, values);

        SimulatedInverter inverter({});
        const Run run =
            cli({"write", file, "--dry-run", "--port", inverter.devicePath(), "--station", "01"});
        // QTEST fetches the expected value from the column of that name, so exitCode needs no
        // QFETCH above.
        QTEST(run.exitCode, "exitCode");
        QCOMPARE(run.out, out);
        // The list of differences goes to standard output and the summary to standard error, so
        // the list can be piped on without the summary in it.
        QVERIFY2(run.err.contains(
                     QStringLiteral("station 01: %1 of %2 parameters would change (A station 01, "
                                    "B %3); nothing written")
                         .arg(changes.size())
                         .arg(m_seeded.size())
                         .arg(file)),
                 qPrintable(run.err));
        QCOMPARE(parameterWrites(inverter), 0);
        QCOMPARE(inverter.finish(), m_seeded);
    }

    // Each D/station-NN.mdb goes to station NN, whatever station its rows name (writeFile writes
    // "01" into every file); --stations picks some of them.
    void restorePutsEachFileOntoTheStationOfItsName_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("restored");
        // The second row names the stations out of order on purpose. The messages are compared as
        // one text, so restore must work in the order given, 05 before 02, and not in the order of
        // the file names.
        QTest::newRow("every file") << QStringList{"--verify"} << QStringList{"01", "02", "05"};
        QTest::newRow("some stations")
            << QStringList{"--stations", "05,02"} << QStringList{"05", "02"};
    }
    void restorePutsEachFileOntoTheStationOfItsName()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, restored);
        const QString dir = caseFolder(QStringLiteral("restore-"));
        SimulatedInverter::Stations files;
        for (const QString station : {"01", "02", "05"}) {
            SimulatedInverter::Values values = otherValues(m_seeded);
            // Each file must be recognisable as its own. Pr.117 holds the station number, so it
            // gets the number of the file's station, and Pr.7 becomes 0701, 0702 or 0705. A file
            // sent to the wrong station therefore leaves a table that does not match.
            values[{1, 117}] = QStringLiteral("00") + station;
            values[{0, 7}] = QStringLiteral("07") + station;
            writeFile(dir + QStringLiteral("/station-%1.mdb").arg(station), values);
            files[station] = values;
        }
        SimulatedInverter bus({}, SimulatedInverter::Stations{{"01", {}}, {"02", {}}, {"05", {}}});
        const Run run =
            cli(QStringList{"restore", "--port", bus.devicePath(), "--dir", dir} << options);
        QVERIFY2(run.exitCode == 0, qPrintable(failure(run)));
        QCOMPARE(run.out, QString());
        QStringList lines;
        // The first arg() fills both places of %1 with the station. The last call fills %3 and %4
        // together, so a per cent sign in the folder's path is not taken for a place to fill.
        for (const QString& station : restored)
            lines << QStringLiteral("station %1: %2 parameters written from %3/station-%1.mdb%4")
                         .arg(station)
                         .arg(m_seeded.size())
                         .arg(dir, options.contains(QLatin1String("--verify"))
                                       ? QStringLiteral(", every one reads back equal")
                                       : QString());
        // Only this last line carries its own line end; join() puts one after each of the others.
        // The comparison covers the whole of standard error, so an extra warning would fail the
        // test too.
        lines << QStringLiteral("%1 of %1 stations restored\n").arg(restored.size());
        QCOMPARE(run.err, lines.join(QLatin1Char('\n')));
        const SimulatedInverter::Stations after = bus.finishAll();
        // A station left out must still hold its starting values. In these rows that is at most
        // station 01, whose table equals m_seeded. Station 02 starts with 0002 in Pr.117, as the
        // signal test shows, so a new row that leaves it out needs that cell adjusted here.
        for (const QString station : {"01", "02", "05"})
            QCOMPARE(after[station], restored.contains(station) ? files[station] : m_seeded);
    }

    // A folder or a file that restore cannot use ends it before the first frame.
    void restoreRefusesWhatItCannotUseBeforeTheFirstFrame_data()
    {
        QTest::addColumn<QStringList>("names"); // the files in the folder
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message"); // %1: the folder
        // A plain name in the first column becomes a real parameter file; a name followed by a
        // colon and text becomes a file with just that text. An empty list means that the folder
        // itself is not made.
        QTest::newRow("no such folder") << QStringList() << QStringList() << "%1: no such folder";
        QTest::newRow("no station files")
            << QStringList{"station-1.mdb", "other.mdb"} << QStringList()
            << "%1: holds no station-NN.mdb or station-NN.csv";
        QTest::newRow("both forms for one station")
            << QStringList{"station-01.mdb", "station-01.csv:x"} << QStringList()
            << "%1/station-01.mdb and %1/station-01.csv: two parameter sets for station 01";
        // Here and in the last row station 01 has a good file and station 02 a bad one. With no
        // frame sent, this shows that restore checks all the files before it writes to the first
        // station.
        QTest::newRow("a text set that is none")
            << QStringList{"station-01.mdb", "station-02.csv:garbage"} << QStringList()
            << "%1/station-02.csv";
        QTest::newRow("a station without its file")
            << QStringList{"station-01.mdb"} << QStringList{"--stations", "01,02"}
            << "%1/station-02.mdb: no such file";
        QTest::newRow("no parameter file")
            << QStringList{"station-01.mdb", "station-02.mdb:garbage"} << QStringList()
            << "%1/station-02.mdb: not a parameter file";
    }
    void restoreRefusesWhatItCannotUseBeforeTheFirstFrame()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        const QString dir = m_dir.filePath(QStringLiteral("refused-") + QTest::currentDataTag());
        if (!names.isEmpty())
            QVERIFY(QDir().mkpath(dir));
        for (const QString& name : names) {
            // section() returns the whole name when there is no colon, so the path comes out right
            // for both forms.
            const QString path = dir + QLatin1Char('/') + name.section(QLatin1Char(':'), 0, 0);
            if (!name.contains(QLatin1Char(':'))) {
                writeFile(path, m_seeded);
                continue;
            }
            // The file is closed, and its text flushed, when this object goes out of scope at the
            // end of the pass, before the program runs.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name.section(QLatin1Char(':'), 1).toLatin1());
        }
        SimulatedInverter inverter({});
        const Run run =
            cli(QStringList{"restore", "--port", inverter.devicePath(), "--dir", dir} << options);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(QStringLiteral("tandrel-cli: ") + message.arg(dir)),
                 qPrintable(run.err));
        QCOMPARE(requestsReceived(inverter), QStringList());
    }

    // A backup is kept: a file it would write refuses the backup before its first frame, unless
    // --overwrite, which replaces it.
    void backupKeepsAnEarlierBackup()
    {
        const QString dir = m_dir.filePath(QStringLiteral("kept-backup"));
        QVERIFY(QDir().mkpath(dir));
        const QString earlier = dir + QStringLiteral("/station-02.mdb");
        // Just station 02 has an earlier file, and it holds a single cell. The backup must be
        // refused as a whole although station 01's file would be new.
        writeFile(earlier, {{{0, 4}, "1770"}});
        const QString before = rowsOf(earlier);
        SimulatedInverter bus({}, SimulatedInverter::Stations{{"01", {}}, {"02", {}}});
        const QStringList backup{"backup", "--port", bus.devicePath(), "--stations", "01,02",
                                 "--dir",  dir};

        const Run refused = cli(backup);
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(
            refused.err.startsWith(
                QStringLiteral(
                    "tandrel-cli: %1 already there; --overwrite replaces it, --resume skips it\n")
                    .arg(earlier)),
            qPrintable(refused.err));
        QCOMPARE(requestsReceived(bus), QStringList());
        QCOMPARE(rowsOf(earlier), before);
        // Hidden files are listed too, so a temporary file left behind under a dotted name would
        // be noticed, as would a file for station 01.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"station-02.mdb"});

        const Run replaced = cli(QStringList(backup) << "--overwrite");
        QVERIFY2(replaced.exitCode == 0, qPrintable(failure(replaced)));
        // The earlier file had no row for Pr.117. Finding 0002 there shows that the file was
        // replaced and that its values came from station 02 and not from station 01.
        QCOMPARE(valuesOfFile(earlier)[qMakePair(1, 117)], QStringLiteral("0002"));
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"station-01.mdb", "station-02.mdb"}));
    }

    // Every place a command writes to is tried before the line is used: a read-only folder ends
    // the command with exit status 2, naming it, and nothing is sent.
    void aReadOnlyOutputPlaceIsFoundBeforeTheLineIsUsed_data()
    {
        // In the arguments, %1 stands for the read-only folder and %2 for the writable one. The
        // log rows put their other files under %2, so that the log is the one place that can fail.
        QTest::addColumn<QStringList>("arguments"); // %1: the read-only folder
        QTest::addColumn<QString>("message");
        QTest::newRow("read -o") << QStringList{"read", "--station", "01", "-o", "%1/x.mdb"}
                                 << "tandrel-cli: %1: no file can be made in this folder "
                                    "(Read-only file system)\n";
        QTest::newRow("backup --dir")
            << QStringList{"backup", "--stations", "01", "--dir", "%1"}
            << "tandrel-cli: %1: no file can be made in this folder (Read-only file system)\n";
        QTest::newRow("backup --dir inside it")
            << QStringList{"backup", "--stations", "01", "--dir", "%1/new"}
            << "tandrel-cli: %1/new: cannot be made a folder\n";
        QTest::newRow("read --log")
            << QStringList{"read", "--station", "01", "-o", "%2/x.mdb", "--log", "%1/frames.log"}
            << "tandrel-cli: cannot write the log %1/frames.log: Read-only file system\n";
        QTest::newRow("write --log")
            << QStringList{"write", "%2/source.mdb", "--station", "01", "--log", "%1/frames.log"}
            << "tandrel-cli: cannot write the log %1/frames.log: Read-only file system\n";
    }
    void aReadOnlyOutputPlaceIsFoundBeforeTheLineIsUsed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const QString folder = m_dir.filePath(QStringLiteral("read-only"));
        QVERIFY(QDir().mkpath(folder));
        // Skips the current row and not the test program, so the other tests still run where
        // mounting is not permitted.
        if (!mountReadOnly(folder))
            QSKIP("mounting a file system is not permitted here");
        writeFile(m_dir.filePath(QStringLiteral("source.mdb")), m_seeded);
        // Plain replacement is used because many of the arguments have no marker, and arg() warns
        // when it finds none to fill.
        for (QString& argument : arguments)
            argument = argument.replace(QLatin1String("%1"), folder)
                           .replace(QLatin1String("%2"), m_dir.path());
        SimulatedInverter inverter({});
        const Run run = cli(arguments << "--port" << inverter.devicePath());
        ::umount(QFile::encodeName(folder).constData());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(message.arg(folder)), qPrintable(run.err));
        QCOMPARE(requestsReceived(inverter), QStringList());
    }

    // --keep-going leaves out a parameter answered with a NAK or not at all, names it, and writes
    // the others as the window's save writes a table without that value: no row for it. Nothing
    // is asked again, so that the missing reply stays missing.
    void keepGoingLeavesOutWhatGotNoValue_data()
    {
        QTest::addColumn<QStringList>("simulator");
        QTest::addColumn<QString>("command");
        QTest::addColumn<Cells>("leftOut");
        QTest::addColumn<QString>("message");
        QTest::newRow("read, a NAK")
            << QStringList{"--nak", "0:50"} << "read" << Cells{{0, 50}}
            << "tandrel-cli: station 01, Pr.50 (link range 0): the inverter refused the request "
               "(NAK, error code C); left out\n"
               "tandrel-cli: station 01 read into %1 with 1 of 195 parameters left out\n";
        // The reply is missed for Pr.7 alone. The values of the parameters after it are compared
        // as well, so a reply that comes too late must not be taken as the answer to a later
        // request.
        QTest::newRow("read, no reply")
            << QStringList{"--late", "9:600"} << "read" << Cells{{0, 7}}
            << "tandrel-cli: station 01, Pr.7 (link range 0, 加速時間): no reply within 300 ms; "
               "left out\n"
               "tandrel-cli: station 01 read into %1 with 1 of 195 parameters left out\n";
        // The text stops in the middle of the second message because only the beginning of
        // standard error is compared.
        QTest::newRow("backup, two NAKs")
            << QStringList{"--nak", "0:50", "--nak", "9:991"} << "backup"
            << Cells{{0, 50}, {9, 991}}
            << "tandrel-cli: station 01, Pr.50 (link range 0): the inverter refused the request "
               "(NAK, error code C); left out\n"
               "tandrel-cli: station 01, Pr.991 (link range 9";
    }
    void keepGoingLeavesOutWhatGotNoValue()
    {
        QFETCH(QStringList, simulator);
        QFETCH(QString, command);
        QFETCH(QString, message);
        QFETCH(Cells, leftOut);
        const QString dir = caseFolder(QStringLiteral("keep-going-"));
        const QString file = dir + QStringLiteral("/station-01.mdb");
        SimulatedInverter inverter(simulator);
        // The limit of 300 ms is the figure quoted in the expected message for a missing reply.
        QStringList arguments{command,        "--keep-going", "--port",    inverter.devicePath(),
                              "--timeout-ms", "300",          "--retries", "0"};
        if (command == QLatin1String("read"))
            arguments << "--station"
                      << "01"
                      << "-o" << file;
        else
            arguments << "--stations"
                      << "01"
                      << "--dir" << dir;
        const Run run = cli(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith(message.replace(QLatin1String("%1"), file)),
                 qPrintable(run.err));
        // The file must equal the station's table with the left-out cells absent. A row with a
        // blank or zero value for them would fail the comparison, since nobody could tell it from
        // a value that was read.
        SimulatedInverter::Values expected = m_seeded;
        for (const auto& cell : leftOut)
            expected.remove(cell);
        QCOMPARE(valuesOfFile(file), expected);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"station-01.mdb"});
    }

    // What --keep-going does not pass over: a station that does not answer its first request is
    // given up at once. A damaged reply of the station asked costs its parameter alone.
    void keepGoingGivesUpWhatCannotBeTrusted()
    {
        // The NAK applies to both stations on the line, so 01 and 03 each lose Pr.50 and are
        // listed as incomplete. Station 02 is not on the line at all and is listed as failed.
        SimulatedInverter bus({"--nak", "0:50"},
                              SimulatedInverter::Stations{{"01", {}}, {"03", {}}});
        // The folder is not made here: the backup has to create it.
        const QString dir = m_dir.filePath(QStringLiteral("keep-going-absent"));
        const Run backup = cli({"backup", "--keep-going", "--port", bus.devicePath(), "--stations",
                                "01,02,03", "--dir", dir, "--timeout-ms", "300"});
        QCOMPARE(backup.exitCode, 1);
        QVERIFY2(backup.err.contains(QStringLiteral(
                     "tandrel-cli: station 02, selecting link range 0: no reply within 300 ms; "
                     "station skipped\n")),
                 qPrintable(backup.err));
        QVERIFY2(backup.err.endsWith(QStringLiteral(
                     "tandrel-cli: 2 of 3 stations backed up; failed: 02; with parameters left "
                     "out: 01, 03\n")),
                 qPrintable(backup.err));
        // One request in all: the selection that got no reply is not repeated, and no parameter is
        // asked for after it. Otherwise each absent station would cost a timeout for every
        // parameter.
        QCOMPARE(requestsTo(bus, QStringLiteral("02")), 1);
        QCOMPARE(QDir(dir).entryList(QDir::Files),
                 QStringList({"station-01.mdb", "station-03.mdb"}));

        // Each setting must hit one reply of a read. A read takes 201 requests, so with a step of
        // 150 only the 150th is hit; a step of 100 would damage two and the expected count of one
        // would be wrong.
        for (const QStringList& damage :
             {QStringList{"--corrupt-sum", "2:171"}, QStringList{"--garble-every", "150"}}) {
            SimulatedInverter damaged(damage);
            const QString file = m_dir.filePath(QStringLiteral("keep-going-damaged.mdb"));
            // Both passes write to the same path. Without this, a second read that wrote nothing
            // could pass on the file of the first.
            QFile::remove(file);
            const Run read = cli({"read", "--keep-going", "--port", damaged.devicePath(),
                                  "--station", "01", "-o", file, "--retries", "0"});
            QCOMPARE(read.exitCode, 1);
            QVERIFY2(read.err.contains(QStringLiteral("with 1 of 195 parameters left out")),
                     qPrintable(read.err));
            QCOMPARE(valuesOfFile(file).size(), qsizetype(194));
        }
    }

    // A signal while writes go out: the exchange in flight finishes, at most one more frame goes
    // out, and the command says how far it got and exits with 128 + the signal's number.
    void aSignalStopsACommandAndSaysWhatItLeft_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("message"); // %1 the parameters written before the signal
        // The number of parameters is known only after the run, so %1 stays open here and is
        // filled in just before the comparison.
        const QString written = QStringLiteral(
            "tandrel-cli: stopped: %1 of 195 parameters written to station 01; the drive now holds "
            "a mix of old and new values\n");
        QTest::newRow("write, SIGINT") << "write" << SIGINT << written;
        QTest::newRow("write, SIGTERM") << "write" << SIGTERM << written;
        QTest::newRow("write, SIGHUP") << "write" << SIGHUP << written;
        QTest::newRow("restore, SIGINT")
            << "restore" << SIGINT
            << written
                   + QStringLiteral("tandrel-cli: 0 of 2 stations restored; failed: 01; left "
                                    "with a mix of old and new values: 01; not begun: 02\n");
        QTest::newRow("read, SIGINT")
            << "read" << SIGINT
            << "tandrel-cli: stopped: %1 of 195 parameters read from station 01; no file written\n";
        QTest::newRow("backup, SIGTERM")
            << "backup" << SIGTERM
            << "tandrel-cli: stopped: station 01 not backed up (%1 of 195 parameters read from "
               "station 01)\ntandrel-cli: 0 of 2 stations backed up; failed: 01; not begun: 02\n";
    }
    void aSignalStopsACommandAndSaysWhatItLeft()
    {
        QFETCH(QString, command);
        QFETCH(int, signal);
        QFETCH(QString, message);
        const QString dir = caseFolder(QStringLiteral("signal-"));
        const QString file = dir + QStringLiteral("/station-01.mdb");
        const SimulatedInverter::Values values = otherValues(m_seeded);
        const bool writes =
            command == QLatin1String("write") || command == QLatin1String("restore");
        // Only the writing commands need source files. For read and backup the folder must start
        // empty, because at the end it is checked to hold nothing.
        if (writes) {
            writeFile(file, values);
            writeFile(dir + QStringLiteral("/station-02.mdb"), values);
        }
        // The delay keeps the command busy until the signal arrives. After 40 of 195 writes, 155
        // are still to come, and at 10 ms each they take at least 1.5 s.
        SimulatedInverter bus({"--reply-delay", "10"},
                              SimulatedInverter::Stations{{"01", {}}, {"02", {}}});
        QStringList arguments{command, "--port", bus.devicePath()};
        if (command == QLatin1String("write"))
            arguments << file << "--station"
                      << "01";
        else if (command == QLatin1String("read"))
            arguments << "--station"
                      << "01"
                      << "-o" << file;
        else if (command == QLatin1String("backup"))
            arguments << "--stations"
                      << "01,02"
                      << "--dir" << dir;
        else
            arguments << "--dir" << dir;

        QProcess process;
        startCli(process, arguments);
        constexpr qsizetype kBeforeSignal = 40;
        QVERIFY(writes ? awaitRequests(bus, kBeforeSignal, writesIn)
                       : awaitRequests(bus, kBeforeSignal, allRequests));
        // Counted again because the simulator may have received more than 40 by now. The
        // difference to the count after the exit is what the limit of one more frame applies to.
        const qsizetype before = writes ? parameterWrites(bus) : requestsReceived(bus).size();
        QCOMPARE(::kill(static_cast<pid_t>(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(10000));
        // A normal exit with 128 plus the number, such as 130 for SIGINT or 143 for SIGTERM, shows
        // that the program caught the signal and ended by itself. A process killed by the signal
        // would be reported as a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 128 + signal);
        const qsizetype after = writes ? parameterWrites(bus) : requestsReceived(bus).size();
        QVERIFY2(after - before <= 1,
                 qPrintable(QStringLiteral("%1 frames after the signal").arg(after - before)));

        const QString err = QString::fromUtf8(process.readAllStandardError());
        const SimulatedInverter::Stations tables = bus.finishAll();
        if (writes) {
            // Every write that went out was acknowledged and done, and the message counts them.
            QCOMPARE(err, message.arg(after));
            // Three figures must agree: the number in the message, the writes in the log and the
            // cells of station 01 that changed. This works because each value in the file differs
            // from the one the station started with.
            const SimulatedInverter::Values& station01 = tables["01"];
            qsizetype changed = 0;
            for (auto it = station01.cbegin(); it != station01.cend(); ++it)
                changed += it.value() != m_seeded.value(it.key());
            QCOMPARE(changed, after);
            SimulatedInverter::Values untouched = m_seeded;
            untouched[{1, 117}] = QStringLiteral("0002"); // its station number
            QCOMPARE(tables["02"], untouched);
        } else {
            // 201 requests a read, six of them selecting link ranges.
            const QStringList requests = requestsReceived(bus);
            // A request beginning with 01FF selects a link range and brings no value. Without
            // those, a full read leaves 201 - 6 = 195, one request for each parameter, and this is
            // the number the message reports.
            const auto read = std::count_if(requests.begin(), requests.end(), [](const QString& r) {
                return !r.startsWith(QLatin1String("<ENQ>01FF"));
            });
            QCOMPARE(err, message.arg(read));
            QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }

    // A hang-up that the caller ignores, as nohup does, stays ignored: the read goes on to its
    // end and writes its file.
    void anIgnoredHangUpStaysIgnored()
    {
        const QString dir = caseFolder(QStringLiteral("nohup"));
        const QString file = dir + QStringLiteral("/read.mdb");
        // At 5 ms a reply, the 181 requests that remain after the first 20 take about 0.9 s, so
        // the hang-up arrives while the read is still running.
        SimulatedInverter inverter({"--reply-delay", "5"});
        QProcess process;
        // The modifier runs in the child between fork and exec, so it has to be set before the
        // start. An ignored signal stays ignored across exec, which is how nohup hands the setting
        // on; a program that installs its handler without looking would undo it.
        process.setChildProcessModifier([] { std::signal(SIGHUP, SIG_IGN); });
        startCli(process, {"read", "--port", inverter.devicePath(), "--station", "01", "-o", file});
        QVERIFY(awaitRequests(inverter, 20, allRequests));
        QCOMPARE(::kill(static_cast<pid_t>(process.processId()), SIGHUP), 0);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(valuesOfFile(file), m_seeded);
    }

    // A FIFO as the log is refused at once, with or without a reader, before the first frame:
    // without one, the open would wait for a reader, and every frame behind a slow one.
    void aFifoAsTheLogIsRefusedWithoutWaiting()
    {
        const QString dir = caseFolder(QStringLiteral("fifo-log"));
        const QString fifo = dir + QStringLiteral("/frames.log");
        // Nothing opens the other end. Opening such a FIFO for writing in the ordinary way blocks
        // until a reader comes, so a program that did so would still be waiting when the time is
        // checked.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        SimulatedInverter inverter({});
        QElapsedTimer took;
        took.start();
        const Run run = cli({"read", "--port", inverter.devicePath(), "--station", "01", "-o",
                             dir + QStringLiteral("/read.mdb"), "--log", fifo});
        QVERIFY2(took.elapsed() < 5000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(
            run.err.startsWith(
                QStringLiteral("tandrel-cli: cannot write the log %1: it is a FIFO").arg(fifo)),
            qPrintable(run.err));
        QCOMPARE(requestsReceived(inverter), QStringList());
    }

    // A scan stops between two stations and says how far it got.
    void aSignalStopsAScan()
    {
        SimulatedInverter bus({}, SimulatedInverter::Stations{{"01", {}}});
        QProcess process;
        startCli(process, {"scan", "--port", bus.devicePath(), "--stations", "00-31",
                           "--timeout-ms", "100"});
        // The scan asks each station once, beginning with 00. When the fifth request goes out,
        // station 01 has already been asked and has answered, so the output must hold exactly that
        // one station.
        QVERIFY(awaitRequests(bus, 5, allRequests));
        const qsizetype before = requestsReceived(bus).size();
        QCOMPARE(::kill(static_cast<pid_t>(process.processId()), SIGINT), 0);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 130);
        const qsizetype after = requestsReceived(bus).size();
        QVERIFY(after - before <= 1);
        QCOMPARE(process.readAllStandardOutput(), QByteArray("01\n"));
        // With one request for each station, the number of requests in the log is also the number
        // of stations asked. The range 00 to 31 gives the total of 32.
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 QStringLiteral("tandrel-cli: stopped after asking %1 of 32 stations; 1 answered\n")
                     .arg(after));
    }

    // A second signal ends the command at once, by that signal, and leaves no file behind.
    void aSecondSignalEndsTheCommandAtOnce()
    {
        const QString dir = m_dir.filePath(QStringLiteral("second-signal"));
        QVERIFY(QDir().mkpath(dir));
        // Each answer comes 1.5 s late: the first signal alone would end the command only when
        // the answer in flight has come.
        SimulatedInverter inverter({"--reply-delay", "1500"});
        // The timeout of 2000 ms given below is longer than this delay, so the program waits for a
        // reply that is on its way and does not give up on it.
        QProcess process;
        startCli(process, {"read", "--port", inverter.devicePath(), "--station", "01", "-o",
                           dir + QStringLiteral("/read.mdb"), "--timeout-ms", "2000"});
        // The second request goes out after the first answer, so from here the program is waiting
        // for up to 1.5 s.
        QVERIFY(awaitRequests(inverter, 2, allRequests));
        const auto pid = static_cast<pid_t>(process.processId());
        QCOMPARE(::kill(pid, SIGINT), 0);
        // Gives the program time to take the first signal. Two signals of the same number sent in
        // a row can merge into one while the first is pending, and the second would then be lost.
        QTest::qWait(50);
        QElapsedTimer ended;
        ended.start();
        QCOMPARE(::kill(pid, SIGINT), 0);
        QVERIFY(process.waitForFinished(10000));
        // The limit separates the two endings: the answer in flight is due about 1.4 s after this
        // point, so an end within 1 s cannot have waited for it.
        QVERIFY2(ended.elapsed() < 1000, qPrintable(QString::number(ended.elapsed())));
        // QProcess reports a process ended by a signal as a crash. The first signal alone would
        // have given a normal exit with status 130.
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A NAK in the middle of a write or a restore says how many parameters were written; the
    // restore goes on with the next station and names the one left mixed.
    void aFailureInTheMiddleOfAWriteSaysHowFarItGot()
    {
        const QString dir = m_dir.filePath(QStringLiteral("nak-in-the-middle"));
        QVERIFY(QDir().mkpath(dir));
        writeFile(dir + QStringLiteral("/station-01.mdb"), otherValues(m_seeded));
        // This file has one cell and no Pr.117, so the NAK set up below cannot touch station 03
        // and its restore succeeds.
        writeFile(dir + QStringLiteral("/station-03.mdb"), {{{0, 4}, "1771"}});
        SimulatedInverter bus({"--nak", "1:117"},
                              SimulatedInverter::Stations{{"01", {}}, {"03", {}}});
        const Run write = cli({"write", dir + QStringLiteral("/station-01.mdb"), "--port",
                               bus.devicePath(), "--station", "01"});
        QCOMPARE(write.exitCode, 3);
        const QString nak = QStringLiteral(
            "tandrel-cli: station 01, Pr.117 (link range 1, 局番): the inverter refused the "
            "request (NAK, error code C)\n");
        // The log counts the refused write as well, so one is taken off to get those that were
        // carried out. The count must be taken before the restore, which adds its own writes to
        // the same log.
        const qsizetype before117 = parameterWrites(bus) - 1;
        const QString written = QStringLiteral("tandrel-cli: %1 of 195 parameters written to "
                                               "station 01; the drive now holds a mix of old and "
                                               "new values\n")
                                    .arg(before117);
        QCOMPARE(write.err, nak + written);

        const Run restore = cli({"restore", "--port", bus.devicePath(), "--dir", dir});
        QCOMPARE(restore.exitCode, 1);
        // The restore sends the same file to station 01 and stops at the same parameter, so both
        // messages are expected unchanged. The exit status is 1 here and not 3, because another
        // station was restored.
        QCOMPARE(restore.err,
                 nak + written
                     + QStringLiteral("station 03: 1 parameter written from %1/station-03.mdb\n"
                                      "tandrel-cli: 1 of 2 stations restored; failed: 01; left "
                                      "with a mix of old and new values: 01\n")
                           .arg(dir));
        QCOMPARE(bus.finishAll()["03"][qMakePair(0, 4)], QStringLiteral("1771"));
    }

private:
    // A new folder for the running case of a data-driven test.
    QString caseFolder(const QString& prefix)
    {
        // The row's name makes the folder's name unique, so no row sees the files of another. In a
        // test without rows the tag is null and adds nothing, and the prefix alone is the name.
        const QString folder = m_dir.filePath(prefix + QTest::currentDataTag());
        return QDir().mkpath(folder) ? folder : QString();
    }

    // Shared by all the tests and removed with its contents when the object is destroyed. Tests
    // that use fixed names in it must not choose the same ones.
    QTemporaryDir m_dir;
    // The values a simulated station starts with, filled once in initTestCase. Tests change copies
    // of it, since the later ones still compare against it.
    SimulatedInverter::Values m_seeded;
};

// The class is declared in this source file and not in a header, so the moc output has to be
// included below it for its slots to be found.
QTEST_MAIN(CliLineOfDrivesTest)
#include "tst_cli_line_of_drives.moc"
