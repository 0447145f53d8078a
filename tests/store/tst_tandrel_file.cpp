// The command-line companion build/tandrel-file, run as a process.

#include "file_tool_run.h"
#include "param_file_test_data.h"
#include "support/damaged_file.h"

#include "store/param_file_format.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

// Builds the line the tool is expected to print for one reference row: a null becomes an empty
// field, the parameter number stays bare, any other text is quoted. So null, 4 and x give ,4,"x".
// Quotes inside a text are not doubled here, so it fits only rows without them.
QString csvLine(const QStringList& tableTexts)
{
    QStringList fields;
    for (int field = 0; field < tableTexts.size(); ++field) {
        const QString& text = tableTexts[field];
        fields << (text == kNull                     ? QString()
                   : field == param_file::kParameter ? text
                                                     : QLatin1Char('"') + text + QLatin1Char('"'));
    }
    return fields.join(QLatin1Char(',')) + QLatin1Char('\n');
}

// The eight table fields and, last, number, which the table does not have: it is the value in
// decimal, so that 0064 stands beside 0100.
const QString kHeader = QStringLiteral("機能,ﾊﾟﾗﾒｰﾀ,名称,読出,書込,ﾘﾝｸﾊﾟﾗﾒｰﾀ,局番,設定値,number\n");

// The csv without its last column, the number beside each value, which the reference rows lack.
QString withoutNumbers(const QString& csv)
{
    // Cuts each line at its last comma, which holds as long as no text spans lines and the last
    // column has no comma. The empty piece after the final line end has no comma; truncating it at
    // -1 leaves it empty, and the join puts the line end back.
    QStringList lines = csv.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line.truncate(line.lastIndexOf(QLatin1Char(',')));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Every test starts the tool through runTool and judges the exit code, standard output and
// standard error in Run. 0 stands for success, 1 for a file that is refused, missing or faulty, 2
// for wrong usage. The fixtures are only read; changed or newly built files go to m_dir, each
// under its own name.
class TandrelFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void showPrintsTheRowsAsCsv_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("uncompressed") << "paramfile/full-read.mdb";
        QTest::newRow("compressed") << "paramfile/full-read-compressed.mdb";
    }
    void showPrintsTheRowsAsCsv()
    {
        QFETCH(QString, file);
        QString expected = withoutNumbers(kHeader);
        // Both fixtures are held to the same reference rows, so the compressed file has to print
        // like the uncompressed one.
        for (const ReferenceRow& row : fullReadRows())
            expected += csvLine(row.tableTexts());

        const Run run = runTool({QStringLiteral("show"), fixture(file)});

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(withoutNumbers(run.out), expected);
        QCOMPARE(run.err, QString());
    }

    // Quotes and commas inside a text are quoted; an empty text differs from a null.
    void showQuotesTextsAndTellsEmptyFromNull()
    {
        const QString path = m_dir.filePath(QStringLiteral("quoting.mdb"));
        jet::NewDatabase database;
        jet::NewTable& table = database.createTable(param_file::kTable, param_file::fields());
        // The values follow the order of the fields. QString() is stored as a text of no
        // characters and prints as "", while jet::Null prints as nothing between the commas. The
        // value 0064 is 100, shown as 0100 in the last column.
        table.append({QString(), std::int32_t{17}, QStringLiteral("a\"b,c"), jet::Null{},
                      jet::Null{}, QStringLiteral("0"), QStringLiteral("01"),
                      QStringLiteral("0064")});
        database.write(path);

        const Run run = runTool({QStringLiteral("show"), path});

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out,
                 kHeader
                     + QStringLiteral("\"\",17,\"a\"\"b,c\",,,\"0\",\"01\",\"0064\",\"0100\"\n"));
    }

    void checkTellsWhetherTheWindowCanOpenTheFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString good = fixture(QStringLiteral("paramfile/full-read.mdb"));
        const QString noTable = fixture(QStringLiteral("jet4/empty-v2000.mdb"));
        QTest::newRow("a good file")
            << QStringList{"check", good} << 0 << "195 rows, 195 values to load"
            << "";
        QTest::newRow("a file without the table")
            << QStringList{"check", noTable} << 1 << ""
            << "empty-v2000.mdb: not a parameter file the window can open: no table \"設定値\"";
        QTest::newRow("show of a refused file") << QStringList{"show", noTable} << 1 << ""
                                                << "no table \"設定値\"";
        // A file that exists but is no database, to keep this refusal apart from that of a missing
        // file.
        QTest::newRow("not a database")
            << QStringList{"check", QStringLiteral(TANDREL_SOURCE_DIR "/CMakeLists.txt")} << 1 << ""
            << "not readable as a Jet database: ";
        QTest::newRow("no such file") << QStringList{"check", "/no/such/file.mdb"} << 1 << ""
                                      << "/no/such/file.mdb: no such file";
        // The usage text goes to standard error with 2 when the call is wrong, and to standard
        // output with 0 when --help asks for it.
        QTest::newRow("no arguments") << QStringList{} << 2 << ""
                                      << "usage: tandrel-file show FILE.mdb";
        QTest::newRow("unknown command") << QStringList{"dump", good} << 2 << ""
                                         << "usage:";
        QTest::newRow("two files") << QStringList{"check", good, good} << 2 << ""
                                   << "usage:";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "usage:"
                              << "";
    }
    void checkTellsWhetherTheWindowCanOpenTheFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);

        const Run run = runTool(arguments);

        QCOMPARE(run.exitCode, exitCode);
        // An empty expectation means no output at all. It needs its own branch, since contains
        // with an empty string is true for any output.
        QVERIFY2(out.isEmpty() ? run.out.isEmpty() : run.out.contains(out), qPrintable(run.out));
        QVERIFY2(err.isEmpty() ? run.err.isEmpty() : run.err.contains(err), qPrintable(run.err));
    }

    // A damaged file that still opens, with a row lost, fails the check naming the fault; show
    // prints the rows the open reads.
    void checkRefusesADamagedFileThatStillOpens()
    {
        const QString damaged = m_dir.filePath(QStringLiteral("row-lost.mdb"));
        // The copy lacks one row while the table definition still records 195, the mismatch the
        // check reports.
        QVERIFY(writeCopyWithRowDeleted(fixture(QStringLiteral("paramfile/full-read.mdb")),
                                        QStringLiteral("A5CD"), damaged));

        const Run check = runTool({QStringLiteral("check"), damaged});
        QCOMPARE(check.exitCode, 1);
        QCOMPARE(check.out, QString());
        QCOMPARE(check.err,
                 QStringLiteral("tandrel-file: %1: the file is damaged: the engine's check finds 1 "
                                "fault (tandrel-file verify lists them), the first: table "
                                "\"設定値\": the definition records 195 rows, the data pages "
                                "hold 194\n")
                     .arg(damaged));
        const Run show = runTool({QStringLiteral("show"), damaged});
        QCOMPARE(show.exitCode, 0);
        // The header line and the 194 rows left.
        QCOMPARE(show.out.count(u'\n'), 1 + 194);
    }

    // Verify prints nothing but its summary for a sound file, and one line per fault naming the
    // table and index for a damaged one.
    void verifyPrintsASummaryOrEveryFault()
    {
        const QString good = fixture(QStringLiteral("paramfile/full-read.mdb"));
        const Run clean = runTool({QStringLiteral("verify"), good});
        QCOMPARE(clean.exitCode, 0);
        QVERIFY2(clean.out.startsWith(good + QStringLiteral(": clean: ")), qPrintable(clean.out));
        QCOMPARE(clean.out.count(u'\n'), 1);
        QCOMPARE(clean.err, QString());

        // The catalog's index entry for the table, as Jet wrote it, with one key byte changed.
        QFile file(good);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        const qsizetype entry = bytes.indexOf(QByteArray::fromHex("7F8F0000017FDC09ACF2A1490100"));
        // indexOf gives -1 when the pattern is absent, and the change below would then hit byte 5
        // of the file.
        QVERIFY(entry > 0);
        // The seventh byte of the entry, DC, becomes DD. Only the key differs, so verify has
        // exactly one fault to report, giving its line and the summary.
        bytes[entry + 6] = char(0xDD);
        const QString damaged = m_dir.filePath(QStringLiteral("damaged.mdb"));
        QFile out(damaged);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // Closed before the tool runs, so that the buffered bytes have reached the file the other
        // process opens.
        out.close();

        const Run faulty = runTool({QStringLiteral("verify"), damaged});
        QCOMPARE(faulty.exitCode, 1);
        const QStringList lines = faulty.out.split(u'\n', Qt::SkipEmptyParts);
        // Checked before the two lines are indexed; QCOMPARE leaves the test when the sizes
        // differ.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(damaged
                                     + QStringLiteral(": table \"MSysObjects\", index "
                                                      "\"ParentIdName\": the entry for page")),
                 qPrintable(lines[0]));
        QVERIFY2(lines[0].endsWith(QStringLiteral(
                     "holds the key 7F 8F 00 00 01 7F DD 09 AC F2 A1 49 01 00, expected 7F 8F 00 "
                     "00 01 7F DC 09 AC F2 A1 49 01 00")),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(damaged + QStringLiteral(": 1 fault: ")),
                 qPrintable(lines[1]));

        QCOMPARE(runTool({QStringLiteral("verify"), QStringLiteral("/no/such/file.mdb")}).exitCode,
                 1);
        QCOMPARE(runTool({QStringLiteral("verify")}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TandrelFileTest)
#include "tst_tandrel_file.moc"
