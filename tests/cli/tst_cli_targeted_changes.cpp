// tandrel-cli changing a few parameters on a line of drives: get and set of named parameters
// (their numbers in the described unit) with only the frames they need, a write of only what
// differs, a dry run of a restore, and a parameter a drive refuses left as it was with
// --keep-going while the others are written; one request typed by hand, once or at an interval.
// The program runs against the inverter simulator; its frame log tells what went out on the line.

#include "cli_programs.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace tandrel;
using namespace tandrel::testing;

// Runs the built command line program against a simulator started afresh in each test, then
// compares its exit code and printed text with what the simulated drives received and hold at the
// end. The set-up must come first: it fills the members holding the start values, the file to
// write and the parameter description, which the tests read but never change. Tests with a _data
// function run once per row; their rows carry the placeholders %f, %d and %p, which the test body
// replaces with real paths. Requests are counted while a simulator still runs, and the final
// values are taken last.
class CliTargetedChangesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the tests. A failure here keeps them from running, so a
    // missing simulator gives one clear message instead of a failure in each test.
    void initTestCase()
    {
        // These are also the values a simulator holds when it is started without values of its
        // own, so tests can use m_seeded as the expected state in both cases. The file written
        // here holds otherValues(m_seeded).
        m_seeded = seededWithFileToWrite(m_dir, m_file);
        QVERIFY2(!m_seeded.isEmpty(), kNoSimulator);
        // The upper limit is 12000 steps of 0.01 Hz, 2EE0 in hexadecimal. The row "outside the
        // limits" below uses 2EE1, one step more, so changing the limit here means changing that
        // row too.
        m_description = writeLimitedDescription(m_dir.filePath(QStringLiteral("parameters.csv")),
                                                QStringLiteral("3速設定(高速)"),
                                                QStringLiteral("0"), QStringLiteral("120.00"));
    }

    // A drive variant that lacks Pr.50 refuses it with a NAK: with --keep-going it is named and
    // left as it was, every other parameter is written (and read back with --verify), exit 1.
    void keepGoingPassesOverARefusedParameter_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("message");
        // Only %1 is filled in by arg(); a %d in the text joined on afterwards is left for the
        // test body, which knows the directory.
        const QString refused = QStringLiteral(
            "tandrel-cli: station %1, Pr.50 (link range 0): the inverter refused the request (NAK, "
            "error code C); left as it was\n");
        QTest::newRow("write")
            << QStringList{"write", "%f", "--station", "01"}
            << refused.arg("01")
                   + "tandrel-cli: station 01: 194 of 195 parameters written; 1 refused, left as "
                     "it was\n";
        // The texts are compared whole, so the prefix matters: with --verify the count line comes
        // without the program name and the result of the reading back carries it.
        QTest::newRow("write --verify")
            << QStringList{"write", "%f", "--station", "01", "--verify"}
            << refused.arg("01")
                   + "station 01: 194 of 195 parameters written; 1 refused, left as it was\n"
                     "tandrel-cli: station 01: every parameter written reads back equal\n";
        // Both stations refuse Pr.50 here, so the refusal is reported once for each, and the
        // closing line adds them up to 2 parameters refused. The run goes on to station 02
        // although 01 had a refusal.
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
        // The rows share this directory. mkpath() also succeeds when it exists already, and each
        // row writes the two station files again.
        const QString dir = m_dir.filePath(QStringLiteral("backup"));
        QVERIFY(QDir().mkpath(dir));
        for (const char* station : {"01", "02"})
            writeFile(dir + QStringLiteral("/station-%1.mdb").arg(QLatin1String(station)),
                      otherValues(m_seeded));
        // The loop takes references, so the fetched list itself is changed. The message needs only
        // %d replaced, further down, because no expected text names the file of %f.
        for (QString& argument : command)
            argument.replace(QLatin1String("%f"), m_file).replace(QLatin1String("%d"), dir);
        // "0:50" is link range 0 and number 50, the same pair as the key {0, 50} below. The option
        // holds for both stations of the bus.
        SimulatedInverter bus({"--nak", "0:50"},
                              SimulatedInverter::Stations{{"01", {}}, {"02", {}}});
        // The << operator appends to command itself, which is why the later look at
        // command.first() still finds the subcommand.
        const ProgramRun run = cli(command << "--keep-going"
                                           << "--port" << bus.devicePath() << "--timeout-ms"
                                           << "300");
        // A refusal that was passed over is not a full success, so the exit code is 1 although the
        // other 194 values were written.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, message.replace(QLatin1String("%d"), dir));
        // The expected state is the file's content except for Pr.50, which must still have its
        // start value. This catches both a refused value that got through and a neighbour that was
        // skipped.
        SimulatedInverter::Values expected = otherValues(m_seeded);
        expected[{0, 50}] = m_seeded.value({0, 50});
        const SimulatedInverter::Stations after = bus.finishAll();
        QCOMPARE(after.value("01"), expected);
        // The write rows address station 01 only; restore takes its stations from the two files.
        if (command.first() == QLatin1String("restore"))
            QCOMPARE(after.value("02"), expected);
    }

    // One row per station and parameter, in each format; the range selections and reads these
    // parameters need and no more: two ranges, so four frames a station.
    void getPrintsARowPerStationAndParameter()
    {
        // Station 02 gets its own value for Pr.7, so a row printed under the wrong station would
        // show: 01 answers 01F4 (500), 02 answers 0123 (291).
        SimulatedInverter bus({},
                              SimulatedInverter::Stations{{"01", {}}, {"02", {{{0, 7}, "0123"}}}});
        const ProgramRun csv = cli({"get", "--port", bus.devicePath(), "--stations", "01,02", "7",
                                    "922", "--format", "csv"});
        QCOMPARE(csv.exitCode, 0);
        QCOMPARE(csv.out, QStringLiteral("station,parameter,link range,name,hex,number\n"
                                         "01,7,0,\"加速時間\",01F4,0500\n"
                                         "01,922,9,\"内蔵周波数設定ﾎﾞﾘｭｰﾑﾊﾞｲｱｽ\",0000,0000\n"
                                         "02,7,0,\"加速時間\",0123,0291\n"
                                         "02,922,9,\"内蔵周波数設定ﾎﾞﾘｭｰﾑﾊﾞｲｱｽ\",0000,0000\n"));
        // Two stations with two range selections and two reads each make 8. The count must be
        // taken here, before the later runs add their own requests to the same simulator.
        QCOMPARE(requestsReceived(bus).size(), 8);

        const ProgramRun text =
            cli({"get", "--port", bus.devicePath(), "--stations", "02", "7", "--quiet"});
        QCOMPARE(text.out, QStringLiteral("02\tPr.7 (link range 0, 加速時間)\t0123\t0291\n"));
        // The description gives the number its scale and unit: 0123 is 291 steps of 0.01 s, so
        // 2.91 s. Without it the bare step count is printed with four digits, 0291.
        const ProgramRun described = cli({"get", "--port", bus.devicePath(), "--stations", "02",
                                          "7", "--quiet", "--parameters", m_description});
        QCOMPARE(described.out,
                 QStringLiteral("02\tPr.7 (link range 0, 加速時間)\t0123\t2.91 s\n"));
        const ProgramRun json =
            cli({"get", "--port", bus.devicePath(), "--stations", "01", "922", "--format", "json"});
        // Output that is no JSON array gives an empty array here, and the size check then ends the
        // test before rows[0] is used.
        const QJsonArray rows = QJsonDocument::fromJson(json.out.toUtf8()).array();
        QCOMPARE(rows.size(), 1);
        // toInt() gives 0 for a JSON string, so this also checks that the parameter and its link
        // range are written as JSON numbers, while hex stays a string that keeps its leading
        // zeros.
        QCOMPARE(rows[0].toObject()["parameter"].toInt(), 922);
        QCOMPARE(rows[0].toObject()["link_range"].toInt(), 9);
        QCOMPARE(rows[0].toObject()["hex"].toString(), QStringLiteral("0000"));
    }

    // set of two parameters of one range on eight stations with --verify: a selection, two
    // writes and two reads a station, and only those two values change.
    void setWritesTheNamedParametersOnEachStation()
    {
        SimulatedInverter::Stations stations;
        // Station numbers are two digits, padded with a zero: 1 becomes "01", as the range 01-08
        // on the command line expects.
        for (int n = 1; n <= 8; ++n)
            stations[QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))] = m_seeded;
        SimulatedInverter bus({}, stations);
        const ProgramRun run = cli({"set", "--port", bus.devicePath(), "--stations", "01-08",
                                    "7=0123", "8=0456", "--verify"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(
            run.err.startsWith("station 01: 2 parameters written, every one reads back equal\n"),
            qPrintable(run.err));
        QVERIFY(run.err.endsWith("8 of 8 stations written\n"));
        // Five requests for each of the eight stations make 40. The range selected for the writes
        // still holds for the reading back, so a second selection would break this count.
        QCOMPARE(requestsReceived(bus).size(), 8 * (1 + 2 + 2));
        SimulatedInverter::Values expected = m_seeded;
        expected[{0, 7}] = QStringLiteral("0123");
        expected[{0, 8}] = QStringLiteral("0456");
        for (const SimulatedInverter::Values& values : bus.finishAll())
            QCOMPARE(values, expected);
    }

    // A value that is no four hexadecimal digits is a number: in the described unit, in steps
    // where the description gives no scale, as the receive log shows it without a description.
    void setTakesANumberForAValue_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("linkRange");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("sent");
        const QStringList described{"--parameters", "%p"};
        // 60.00 Hz in steps of 0.01 Hz is 6000, which is 1770 in hexadecimal.
        QTest::newRow("scaled") << (QStringList{"4=60.00"} + described) << 0 << 4 << "1770";
        QTest::newRow("scaled, with its unit")
            << (QStringList{"4=60 Hz"} + described) << 0 << 4 << "1770";
        // Four hexadecimal digits are taken as the raw value even with a description: 0060 is 96
        // steps, so 0.96 Hz and not 60 Hz.
        QTest::newRow("hex, described") << (QStringList{"4=0060"} + described) << 0 << 4 << "0060";
        QTest::newRow("described without a scale")
            << (QStringList{"922=12"} + described) << 9 << 922 << "000C";
        // Three digits are no raw value, so 500 is read as a decimal number and becomes 01F4.
        QTest::newRow("no description") << QStringList{"7=500"} << 0 << 7 << "01F4";
        // A negative number goes out as 16-bit two's complement, so -1 is FFFF.
        QTest::newRow("no description, negative") << QStringList{"7=-1"} << 0 << 7 << "FFFF";
    }
    void setTakesANumberForAValue()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, linkRange);
        QFETCH(int, number);
        QFETCH(QString, sent);
        arguments.replaceInStrings(QStringLiteral("%p"), m_description);
        SimulatedInverter inverter({});
        const ProgramRun run = cli(
            QStringList{"set", "--port", inverter.devicePath(), "--stations", "01"} << arguments);
        QCOMPARE(run.exitCode, 0);
        SimulatedInverter::Values expected = m_seeded;
        // The whole set of values is compared, so the test also fails if set changes a parameter
        // that was not named.
        expected[{linkRange, number}] = sent;
        QCOMPARE(inverter.finish(), expected);
    }

    // Bad input is refused before the line is opened: exit 2, nothing sent.
    void badInputSendsNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // set takes only numbers the catalogue lists, though a file being written may hold others:
        // Pr.50 is written from the file in the --keep-going test.
        QTest::newRow("no catalogue row")
            << QStringList{"set", "--stations", "01", "50=0012"}
            << "tandrel-cli: \"50\" is no parameter number of the catalogue (e.g. 7 or 922)\n";
        QTest::newRow("no value") << QStringList{"set", "--stations", "01", "7=1.5"}
                                  << "tandrel-cli: Pr.7: \"1.5\" is no value: four upper-case "
                                     "hexadecimal digits, e.g. 01F4, or a number (\"1.5\" is not "
                                     "a whole number)\n";
        // 60.005 Hz would be 6000.5 steps. The value is refused, not rounded to a neighbouring
        // step.
        QTest::newRow("between steps")
            << QStringList{"set", "--stations", "01", "4=60.005", "--parameters", "%p"}
            << "tandrel-cli: Pr.4: \"60.005\" is no value: four upper-case hexadecimal digits, "
               "e.g. 01F4, or a number (60.005 is not a whole number of steps of 0.01 Hz)\n";
        // 7=0001 is fine by itself and stands first, yet it is not sent either: the values are all
        // checked before the first request.
        QTest::newRow("outside the limits")
            << QStringList{"set", "--stations", "01-02", "7=0001", "4=120.01", "--parameters", "%p"}
            << "tandrel-cli: station 01-02, Pr.4 (link range 0, 3速設定(高速)): 2EE1 (120.01 Hz) "
               "is "
               "outside its limits, 0.00 Hz to 120.00 Hz; nothing sent\n";
        // Hexadecimal digits count only in upper case, and 01f4 is no decimal number either, so
        // neither reading fits.
        QTest::newRow("lower case") << QStringList{"set", "--stations", "01", "7=01f4"}
                                    << "tandrel-cli: Pr.7: \"01f4\" is no value";
        QTest::newRow("no equals sign") << QStringList{"set", "--stations", "01", "7"}
                                        << "tandrel-cli: \"7\" is no PARAM=VALUE";
        QTest::newRow("station list")
            << QStringList{"get", "--stations", "01,32", "7"} << "tandrel-cli: --stations ";
        QTest::newRow("named twice") << QStringList{"get", "--stations", "01", "7", "7"}
                                     << "tandrel-cli: Pr.7 is named twice\n";
        QTest::newRow("verify with dry run")
            << QStringList{"set", "--stations", "01", "7=0001", "--verify", "--dry-run"}
            << "tandrel-cli: --verify and --dry-run exclude each other\n";
        QTest::newRow("restore, verify with dry run")
            << QStringList{"restore", "--dir", "%d", "--verify", "--dry-run"}
            << "tandrel-cli: --verify and --dry-run exclude each other\n";
        QTest::newRow("format") << QStringList{"get", "--stations", "01", "7", "--format", "xml"}
                                << "tandrel-cli: --format needs text, csv or json, not \"xml\"\n";
    }
    void badInputSendsNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        for (QString& argument : arguments)
            argument.replace(QLatin1String("%d"), m_dir.path())
                .replace(QLatin1String("%p"), m_description);
        SimulatedInverter inverter({});
        const ProgramRun run = cli(arguments << "--port" << inverter.devicePath());
        QCOMPARE(run.exitCode, 2);
        // Only the beginning is compared, so rows such as "station list" can give just the part of
        // the message that matters.
        QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
        // The simulator runs although nothing should reach it; only so can a request sent by
        // mistake be seen.
        QCOMPARE(requestsReceived(inverter), QStringList());
    }

    // --changed-only reads each station first and writes only the parameter that differs there;
    // restore --dry-run lists it per station and writes nothing.
    void onlyWhatDiffersIsWritten()
    {
        const QString dir = m_dir.filePath(QStringLiteral("changed"));
        QVERIFY(QDir().mkpath(dir));
        SimulatedInverter::Stations stations;
        for (const char* station : {"01", "02"}) {
            writeFile(dir + QStringLiteral("/station-%1.mdb").arg(QLatin1String(station)),
                      m_seeded);
            SimulatedInverter::Values differing = m_seeded;
            differing[{0, 7}] = QStringLiteral("0123");
            stations[QLatin1String(station)] = differing;
        }
        SimulatedInverter bus({}, stations);
        const ProgramRun dryRun =
            cli({"restore", "--dir", dir, "--dry-run", "--port", bus.devicePath()});
        // Exit 1 says that differences were found. In the output A is the drive's value, 0123, and
        // B the file's, 01F4, the one a restore would write.
        QCOMPARE(dryRun.exitCode, 1);
        QCOMPARE(dryRun.out,
                 QStringLiteral("station 01, Pr.7 (link range 0, 加速時間): A 0123 (0291), "
                                "B 01F4 (0500)\n"
                                "station 02, Pr.7 (link range 0, 加速時間): A 0123 (0291), "
                                "B 01F4 (0500)\n"));
        QVERIFY2(dryRun.err.endsWith("tandrel-cli: 2 of 2 stations compared; with values that "
                                     "would change: 01, 02\n"),
                 qPrintable(dryRun.err));
        // The dry run does send requests, because it has to read the drives, so only the parameter
        // writes are counted here.
        QCOMPARE(parameterWrites(bus), 0);

        const ProgramRun changed = cli(
            {"restore", "--dir", dir, "--changed-only", "--verify", "--port", bus.devicePath()});
        QCOMPARE(changed.exitCode, 0);
        QVERIFY2(changed.err.contains(
                     QStringLiteral(
                         "station 01: 1 of 195 parameters differ\nstation 01: 1 parameter written "
                         "from %1/station-01.mdb, every one reads back equal\n")
                         .arg(dir)),
                 qPrintable(changed.err));
        QVERIFY(changed.err.endsWith("2 of 2 stations restored; 2 of 390 parameters differed\n"));
        // The count covers both runs on this bus: none from the dry run and one per station from
        // the restore.
        QCOMPARE(parameterWrites(bus), 2);
        for (const SimulatedInverter::Values& values : bus.finishAll())
            QCOMPARE(values, m_seeded);
    }

    // write --changed-only sends the one parameter that differs, and reads back that one.
    void writeChangedOnlySendsWhatDiffers()
    {
        const QString file = m_dir.filePath(QStringLiteral("one-differs.mdb"));
        SimulatedInverter::Values values = m_seeded;
        // Pr.991 is number 91 of link range 9, but the key keeps the full parameter number, as the
        // description rows do with 922.
        values[{9, 991}] = QStringLiteral("0001");
        writeFile(file, values);
        SimulatedInverter inverter({}, m_seeded);
        const ProgramRun run = cli({"write", file, "--port", inverter.devicePath(), "--station",
                                    "01", "--changed-only", "--verify"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QStringLiteral("station 01: 1 of 195 parameters differ\n"
                                         "station 01: 1 parameter written\n"
                                         "station 01: every parameter written reads back equal\n"));
        QCOMPARE(parameterWrites(inverter), 1);
        // Range 9 selected by the read before and by the write, not by the read back.
        const QStringList requests = requestsReceived(inverter);
        // 01FF09 is station 01, the range selection code FF and range 09. The anchor ^ keeps the
        // pattern to the start of a request.
        QCOMPARE(requests.filter(QRegularExpression(QStringLiteral("^<ENQ>01FF09"))).size(), 2);
        // The read beforehand takes 201 requests: 195 parameters and 6 range selections. Then come
        // 2 for the write, its selection and the value, and 1 for reading it back, 204 in all.
        QCOMPARE(requests.size(), 201 + 2 + 1);
        QCOMPARE(inverter.finish(), values);
    }

    // send prints the reply line and what it says; poll a row a round, until its count or a
    // signal, which ends it after the exchange in flight.
    void sendAndPollShowTheReplies()
    {
        SimulatedInverter inverter({"--nak", "0:8"});
        const ProgramRun read =
            cli({"send", "--port", inverter.devicePath(), "--station", "01", "07"});
        QCOMPARE(read.exitCode, 0);
        // In the reply 01 is the station, 01F4 the data and 3C the sum check: the character codes
        // of 0101F4 add up to 13C in hexadecimal, of which the last two digits are sent.
        QCOMPARE(read.out, QStringLiteral("<STX>0101F4<ETX>3C<CR><LF>\ndata 01F4 (500)\n"));
        const ProgramRun refused =
            cli({"send", "--port", inverter.devicePath(), "--station", "01", "08"});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.out.endsWith("the inverter refused the request (NAK, error code C)\n"),
                 qPrintable(refused.out));
        // Earlier requests stay in the list, so the count is kept to show that the refused input
        // below adds none.
        const qsizetype sent = requestsReceived(inverter).size();
        // A carriage return inside the request is wrong usage, exit 2, and is caught before
        // anything is sent.
        const ProgramRun control =
            cli({"send", "--port", inverter.devicePath(), "--station", "01", "07\r"});
        QCOMPARE(control.exitCode, 2);
        QCOMPARE(requestsReceived(inverter).size(), sent);

        const ProgramRun polled =
            cli({"poll", "--port", inverter.devicePath(), "--station", "01", "07", "08",
                 "--interval", "0.05", "--count", "3", "--format", "csv"});
        QCOMPARE(polled.exitCode, 0);
        const QStringList rows = polled.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One header row and three rounds.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0], QStringLiteral("time,07 data,07 number,08 data,08 number"));
        // The time at the start of the row changes from run to run, so only the end is compared. A
        // refused request shows NAK C as its data and leaves its number empty, hence the last
        // comma. Unlike send, poll carries on after a refusal and exits 0.
        QVERIFY2(rows[3].endsWith(QStringLiteral(",01F4,500,NAK C,")), qPrintable(rows[3]));

        // Without --count the program does not end by itself, so it is started directly here: the
        // test must go on while it runs in order to send the signal.
        QProcess endless;
        endless.start(QStringLiteral(TANDREL_BUILD_DIR "/tandrel-cli"),
                      {"poll", "--port", inverter.devicePath(), "--station", "01", "07",
                       "--interval", "0.05"});
        // The first output shows that polling has begun. A signal sent earlier could hit the
        // program while it is still starting.
        QVERIFY(endless.waitForReadyRead(5000));
        QCOMPARE(::kill(pid_t(endless.processId()), SIGTERM), 0);
        QVERIFY(endless.waitForFinished(5000));
        // The program ends by itself with the shell's code for a signal, 128 + 15 = 143.
        QCOMPARE(endless.exitCode(), 128 + SIGTERM);
    }

private:
    // Shared by all tests and removed with the test object, so each test uses file and directory
    // names of its own.
    QTemporaryDir m_dir;
    SimulatedInverter::Values m_seeded;
    QString m_file;
    QString m_description; // Pr.4 limited to 0 to 120.00 Hz
};

QTEST_MAIN(CliTargetedChangesTest)
#include "tst_cli_targeted_changes.moc"
