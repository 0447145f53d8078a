// build/tandrel-file export and import, run as a process: a parameter file as text and back.

#include "file_tool_run.h"
#include "param_file_test_data.h"

#include "english/param_file_english.h"
#include "store/param_file_format.h"
#include "store/param_file_reader.h"
#include "support/external_readers.h"
#include "support/node_kind.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

// Replaces the file with exactly these bytes and aborts the whole program on failure: a QVERIFY in
// a helper would only return from the helper and let the test go on without its input. The file is
// closed when the function ends, so the tool can read it at once.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The eight columns as UTF-8 bytes, without the number column that export adds: import does
// without it, so the inputs built by hand leave it out.
const QByteArray kHeader = "機能,ﾊﾟﾗﾒｰﾀ,名称,読出,書込,ﾘﾝｸﾊﾟﾗﾒｰﾀ,局番,設定値\n";
// A row the window's save could have written, for the bad inputs to differ from.
const QByteArray kGoodRow =
    "\"基本機能\",4,\"3速設定(高速)\",\"04\",\"84\",\"0\",\"01\",\"1770\"\n";

} // namespace

// The tests run export and import through runTool and judge exit code and outputs; the two refusal
// tests also judge what is left in the folder. cleanup runs after every test and every data row,
// so fixed names such as set.csv can be reused and a listing shows the files of one run alone. For
// export and import, 2 is the exit code for bad input as well as for wrong usage.
class TandrelFileTextTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    QStringList filesInFolder() const
    {
        // Neither QDir::System nor QDir::Hidden is asked for, so a FIFO or a dot file is not
        // listed. The names come sorted, QDir's default, and the expected lists are written in
        // that order.
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

private slots:
    void cleanup()
    {
        // The folder is removed and made again at the same path, as m_dir goes on holding that
        // path. Leftovers would break the next row: QFile::copy does not overwrite existing.mdb,
        // and mkdir fails for a folder that exists.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
    }

    // Export of an Access-made file and import of that csv give a sound file whose rows the
    // independent readers see as in the original, nulls and order included; the csv is what show
    // prints, and exporting the new file gives it again. A byte-order mark and CR LF line ends
    // change nothing.
    void importOfExportGivesTheSameRows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("windowsText");
        QTest::newRow("uncompressed") << "paramfile/full-read.mdb" << false;
        QTest::newRow("compressed") << "paramfile/full-read-compressed.mdb" << false;
        QTest::newRow("with BOM and CR LF") << "paramfile/full-read.mdb" << true;
    }
    void importOfExportGivesTheSameRows()
    {
        QFETCH(QString, file);
        QFETCH(bool, windowsText);
        const QString original = fixture(file);
        const QString csv = path(QStringLiteral("set.csv"));
        const QString imported = path(QStringLiteral("imported.mdb"));

        const Run exported =
            runTool({QStringLiteral("export"), original, QStringLiteral("-o"), csv});
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.out, QString());
        QCOMPARE(exported.err, QString());
        const QByteArray text = fileBytes(csv);
        // show, and export without -o, have to print the very text that export wrote to the file,
        // so one reference serves all three.
        QCOMPARE(QString::fromUtf8(text), runTool({QStringLiteral("show"), original}).out);
        QCOMPARE(runTool({QStringLiteral("export"), original}).out, QString::fromUtf8(text));
        // replace works in place, hence the copy: text keeps its plain line ends for the
        // comparison with the export of the imported file.
        if (windowsText)
            writeFile(csv, "\xEF\xBB\xBF" + QByteArray(text).replace("\n", "\r\n"));

        const Run built = runTool({QStringLiteral("import"), csv, QStringLiteral("-o"), imported});
        QCOMPARE(built.exitCode, 0);
        QCOMPARE(built.err, QString());

        const Run verified = runTool({QStringLiteral("verify"), imported});
        QVERIFY2(verified.exitCode == 0, qPrintable(verified.out));
        QCOMPARE(runTool({QStringLiteral("export"), imported}).out, QString::fromUtf8(text));
        // The external readers do not use this program's own Jet code, so a mistake shared by its
        // writer and reader would still show. They report trouble by throwing, and an exception
        // must not leave a test function, so it is turned into a failure here.
        try {
            QCOMPARE(test::mdbExport(imported, param_file::kTable),
                     test::mdbExport(original, param_file::kTable));
            const test::MdbReaderTable reread = test::mdbReaderTable(imported, param_file::kTable);
            const test::MdbReaderTable reference =
                test::mdbReaderTable(original, param_file::kTable);
            QCOMPARE(reread.rowCount, reference.rowCount);
            QCOMPARE(reread.rows, reference.rows);
        } catch (const test::ExternalReaderError& error) {
            QFAIL(error.what());
        }
    }

    // What the CSV form allows beyond what export writes: columns in another order, unquoted
    // texts, blank lines; an empty text stays apart from a null, quotes, commas and line breaks
    // inside a quoted text are kept.
    void importReadsWhatTheCsvFormAllows()
    {
        const QString csv = path(QStringLiteral("set.csv"));
        const QString imported = path(QStringLiteral("imported.mdb"));
        // The values are found by column name, not position: 0BB8 stands first here and last in
        // the table. In the first row the empty 機能 is a null and the quoted empty 読出 a text of no
        // characters. The header ends in CR LF and the rows in LF, while the CR LF inside the
        // quoted name belongs to the name. The second row keeps the space in " 3" and a negative
        // number.
        writeFile(csv, "設定値,ﾊﾟﾗﾒｰﾀ,ﾘﾝｸﾊﾟﾗﾒｰﾀ,局番,機能,名称,読出,書込\r\n"
                       "0BB8,37,0,01,,\"a \"\"b\"\", c\r\nd\",\"\",25\n"
                       "\n"
                       "\"\",-5,\" 3\",,\"\",,,\n");

        const Run run = runTool({QStringLiteral("import"), csv, QStringLiteral("-o"), imported});

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        const ParamFileRead read = readParamFile(imported);
        QVERIFY2(read.content, qPrintable(english::openRefusalText(read.refusal)));
        const QList<QStringList> expected = {
            {kNull, "37", "a \"b\", c\r\nd", "", "25", "0", "01", "0BB8"},
            {"", "-5", kNull, kNull, kNull, " 3", kNull, ""},
        };
        QCOMPARE(tableTexts(read.content->table), expected);
    }

    // A csv that is not one names its line and exits 2; no file is made and an existing one is
    // left as it was.
    void importRefusesABadCsvNamingItsLine_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("fault");
        const QByteArray noStation = "機能,ﾊﾟﾗﾒｰﾀ,名称,読出,書込,ﾘﾝｸﾊﾟﾗﾒｰﾀ,設定値\n";
        QTest::newRow("a missing column") << noStation << 1 << "the column \"局番\" is missing";
        QTest::newRow("an unknown column") << QByteArray(kHeader).replace("名称", "Name") << 1
                                           << "the column \"Name\" is no field";
        QTest::newRow("a column twice") << QByteArray(kHeader).replace("名称", "機能") << 1
                                        << "the column \"機能\" appears twice";
        QTest::newRow("an empty file") << QByteArray() << 1 << "no header line";
        QTest::newRow("a field too few")
            << kHeader + kGoodRow + "\"基本機能\",5,\"\",\"\",\"0\",\"01\",\"0001\"\n"
            << 3 << "7 fields, the header has 8";
        QTest::newRow("a number that is not one")
            << kHeader + kGoodRow + QByteArray(kGoodRow).replace(",4,", ",4x,") << 3
            << "ﾊﾟﾗﾒｰﾀ is \"4x\", not a whole number";
        QTest::newRow("a number with a fraction")
            << kHeader + QByteArray(kGoodRow).replace(",4,", ",4.5,") << 2
            << "ﾊﾟﾗﾒｰﾀ is \"4.5\", not a whole number";
        QTest::newRow("no number") << kHeader + QByteArray(kGoodRow).replace(",4,", ",,") << 2
                                   << "ﾊﾟﾗﾒｰﾀ is empty, not a whole number";
        QTest::newRow("a number beyond a long")
            << kHeader + QByteArray(kGoodRow).replace(",4,", ",2147483648,") << 2
            << "not a whole number from -2147483648 to 2147483647";
        QTest::newRow("a link range that is no number")
            << kHeader + QByteArray(kGoodRow).replace("\"0\"", "\"L\"") << 2
            << "ﾘﾝｸﾊﾟﾗﾒｰﾀ is \"L\", not a number";
        QTest::newRow("a value longer than its field")
            << kHeader + kGoodRow + kGoodRow + QByteArray(kGoodRow).replace("1770", "1770000") << 4
            << "設定値 has 7 characters, the file holds at most 6";
        QTest::newRow("a name longer than its field")
            << kHeader + QByteArray(kGoodRow).replace("3速設定(高速)", QByteArray(51, 'n')) << 2
            << "名称 has 51 characters, the file holds at most 50";
        // The tab is refused and shown as \x09, so that the message itself carries no control
        // character; the 0 after it is the value's last digit.
        QTest::newRow("a value with a control character")
            << kHeader + QByteArray(kGoodRow).replace("1770", "17\t0") << 2
            << "設定値 \"17\\x090\" holds a control character";
        // Judged as the open judges it: the open would load the value of this row.
        QTest::newRow("a value in lower case")
            << kHeader + kGoodRow + QByteArray(kGoodRow).replace("1770", "17e0") << 3
            << "設定値 \"17e0\" is not four upper-case hexadecimal digits";
        // The quote opened before 基本機能 runs over the commas, and the next three pairs of quotes
        // each read as one quote within the text. The quote before 0 is then alone and closes the
        // field, with 0 following it: hence text after the closing quote of field 1, not an
        // unclosed field.
        QTest::newRow("a quote left open")
            << kHeader + kGoodRow + "\"基本機能,5,\"\",\"\",\"\",\"0\",\"01\",\"0001\n" + kGoodRow
            << 3 << "field 1 has text after its closing quote";
        // The field runs on to the end of the input, yet the line named is the one where its quote
        // was opened.
        QTest::newRow("a quote never closed") << kHeader + kGoodRow + "\"基本機能,5\n"
                                              << 3 << "a quoted field is not closed";
        QTest::newRow("a quote inside a field")
            << kHeader + QByteArray(kGoodRow).replace("\"04\"", "0\"4") << 2
            << "a quote inside an unquoted field";
        // FF and FE occur in no valid UTF-8 text; the line of the bad bytes has to be named
        // nevertheless.
        QTest::newRow("not UTF-8")
            << kHeader + kGoodRow + QByteArray(kGoodRow).replace("1770", "\xFF\xFE") << 3
            << "is not UTF-8 text";
    }
    void importRefusesABadCsvNamingItsLine()
    {
        QFETCH(QByteArray, csv);
        QFETCH(int, line);
        QFETCH(QString, fault);
        const QString input = path(QStringLiteral("set.csv"));
        writeFile(input, csv);
        const QString existing = path(QStringLiteral("existing.mdb"));
        QVERIFY(QFile::copy(fixture(QStringLiteral("paramfile/full-read.mdb")), existing));

        // Each input is tried against a target that does not exist and one that does: the first
        // must not appear, the second must keep its bytes.
        for (const QString& output : {path(QStringLiteral("new.mdb")), existing}) {
            const Run run =
                runTool({QStringLiteral("import"), input, QStringLiteral("-o"), output});

            QCOMPARE(run.exitCode, 2);
            QCOMPARE(run.out, QString());
            const QString expected =
                QStringLiteral("tandrel-file: %1, line %2: ").arg(input).arg(line);
            QVERIFY2(run.err.startsWith(expected) && run.err.contains(fault), qPrintable(run.err));
            QCOMPARE(run.err.count(u'\n'), 1);
        }
        QCOMPARE(fileBytes(existing),
                 fileBytes(fixture(QStringLiteral("paramfile/full-read.mdb"))));
        QCOMPARE(filesInFolder(),
                 (QStringList{QStringLiteral("existing.mdb"), QStringLiteral("set.csv")}));
    }

    // The JSON form of an Access-made file: the station, and per row in the file's order its
    // fields as stored and the value as the receive log shows it.
    void exportAsJsonHoldsTheRowsAndTheLoggedNumbers()
    {
        const Run run =
            runTool({QStringLiteral("export"), fixture(QStringLiteral("paramfile/full-read.mdb")),
                     QStringLiteral("--format"), QStringLiteral("json")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        QJsonParseError error;
        const QJsonObject document = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // QJsonObject gives its keys sorted, so the expected lists are alphabetical and say
        // nothing of the order in the output.
        QCOMPARE(document.keys(), (QStringList{"parameters", "station"}));
        QCOMPARE(document.value("station").toString(), QStringLiteral("01"));

        const QJsonArray parameters = document.value("parameters").toArray();
        const QList<ReferenceRow> reference = fullReadRows();
        QCOMPARE(parameters.size(), reference.size());
        // An empty column in the reference rows stands for a null in the table, which the json
        // gives as null and not as an empty text.
        auto text = [](const QString& column) {
            return column.isEmpty() ? QJsonValue() : QJsonValue(column);
        };
        QHash<QString, QString> decimals;
        for (qsizetype i = 0; i < reference.size(); ++i) {
            const QJsonObject parameter = parameters[i].toObject();
            const ReferenceRow& row = reference[i];
            // All nine keys are there in every parameter, with null for what has no value. station
            // is absent because the rows share the document's station.
            QCOMPARE(parameter.keys(),
                     (QStringList{"decimal", "group", "linkRange", "name", "number", "readCode",
                                  "value", "valueNumber", "writeCode"}));
            QCOMPARE(parameter.value("valueNumber"), parameter.value("decimal"));
            QCOMPARE(parameter.value("number"), QJsonValue(row.number));
            QCOMPARE(parameter.value("linkRange"), QJsonValue(QString::number(row.linkRange)));
            QCOMPARE(parameter.value("value"), QJsonValue(row.value));
            QCOMPARE(parameter.value("group"), text(row.columns[4]));
            QCOMPARE(parameter.value("name"), text(row.columns[5]));
            QCOMPARE(parameter.value("readCode"), text(row.columns[6]));
            QCOMPARE(parameter.value("writeCode"), text(row.columns[7]));
            // A number can occur in several link ranges with different values, so the key joins
            // both, as in 176/2.
            decimals.insert(QStringLiteral("%1/%2").arg(row.number).arg(row.linkRange),
                            parameter.value("decimal").toString());
        }
        // 1E84 is 7812, shown with six digits for Pr.37 in link range 0; 001E is 30.
        QCOMPARE(decimals.value("37/0"), QStringLiteral("007812"));
        QCOMPARE(decimals.value("176/2"), QStringLiteral("0030"));
    }

    // Rows the window never writes: another station, no value, the "not set" value, Pr.37 in
    // another link range, a field the table lacks.
    void exportAsJsonOfUnusualRows()
    {
        const QString file = path(QStringLiteral("unusual.mdb"));
        jet::NewDatabase database;
        std::vector<jet::FieldDef> fields = param_file::fields();
        // Without the name field the row below has seven values; their order must match the fields
        // that are left.
        fields.erase(fields.begin() + param_file::kName);
        jet::NewTable& table = database.createTable(param_file::kTable, fields);
        auto row = [](int number, const char* linkRange, const char* station, jet::Value value) {
            return jet::Row{
                QString(),       std::int32_t{number},           jet::Null{},
                jet::Null{},     QString::fromLatin1(linkRange), QString::fromLatin1(station),
                std::move(value)};
        };
        // FFFF comes out as 9999, not as 65535.
        table.append(row(4, "0", "02", QStringLiteral("FFFF")));
        // The six digits seen for Pr.37 in link range 0 do not apply in link range 1: 0BB8 is 3000
        // and shown with four.
        table.append(row(37, "1", "02", QStringLiteral("0BB8")));
        table.append(row(5, "0", "03", jet::Null{}));
        table.append(row(6, "0", "02", QString()));
        database.write(file);

        const Run run = runTool(
            {QStringLiteral("export"), file, QStringLiteral("--format"), QStringLiteral("json")});

        QCOMPARE(run.exitCode, 0);
        const QJsonObject document = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(document.value("station"), QJsonValue("02"));
        const QJsonArray parameters = document.value("parameters").toArray();
        QCOMPARE(parameters.size(), 4);
        // For a key that is absent, value gives Undefined, which is not equal to a null
        // QJsonValue. The comparisons with QJsonValue() below thus show that the key is written
        // with null, even for the name, a field this table lacks.
        auto field = [&parameters](int i, const char* key) {
            return parameters[i].toObject().value(QLatin1String(key));
        };
        QCOMPARE(field(0, "decimal"), QJsonValue("9999"));
        QCOMPARE(field(0, "group"), QJsonValue(""));
        QCOMPARE(field(0, "name"), QJsonValue());
        QCOMPARE(field(0, "readCode"), QJsonValue());
        QCOMPARE(field(1, "decimal"), QJsonValue("3000"));
        // Just a row of a station other than the document's carries the key, such as the third
        // with 03.
        QVERIFY(!parameters[1].toObject().contains("station"));
        QCOMPARE(field(2, "station"), QJsonValue("03"));
        QCOMPARE(field(2, "value"), QJsonValue());
        QCOMPARE(field(2, "decimal"), QJsonValue());
        // An empty value stays an empty text, but like a null it has no decimal.
        QCOMPARE(field(3, "value"), QJsonValue(""));
        QCOMPARE(field(3, "decimal"), QJsonValue());
    }

    // Outside text reaches no terminal raw: in the csv of show and export an ESC, an OSC
    // sequence or a C1 control is written escaped, in json as a \u escape that reads back as
    // it was; Japanese stays as it is, and a file name with a % is named as it is.
    void outsideTextIsEscapedOnEveryOutput()
    {
        // The %2 would be taken for a place marker if the name went through QString::arg as part
        // of a pattern.
        const QString file = path(QStringLiteral("c%2d.mdb"));
        // ESC opens the sequence and BEL ends it; the C1 control in name is the single character
        // 009B, which some terminals take for ESC and [.
        const QString group = QStringLiteral("基本\x1b]0;title\x07");
        const QString name = QStringLiteral("ﾄﾙｸ\u009b31m日本語");
        jet::NewDatabase database;
        jet::NewTable& table = database.createTable(param_file::kTable, param_file::fields());
        table.append({group, std::int32_t{0}, name, jet::Null{}, jet::Null{}, QStringLiteral("0"),
                      QStringLiteral("01"), QStringLiteral("0064")});
        database.write(file);
        const QString shown =
            QStringLiteral("\"基本\\x1b]0;title\\x07\",0,\"ﾄﾙｸ\\u009b31m日本語\",,,"
                           "\"0\",\"01\",\"0064\",\"0100\"\n");

        for (const QString& command : {QStringLiteral("show"), QStringLiteral("export")}) {
            const Run run = runTool({command, file});
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.out,
                     QString::fromUtf8(kHeader).replace("設定値\n", "設定値,number\n") + shown);
        }
        const Run json = runTool(
            {QStringLiteral("export"), file, QStringLiteral("--format"), QStringLiteral("json")});
        QCOMPARE(json.exitCode, 0);
        QVERIFY2(!json.out.contains(QChar(0x1B)) && !json.out.contains(QChar(0x9B)),
                 qPrintable(json.out));
        const QJsonObject row = QJsonDocument::fromJson(json.out.toUtf8())
                                    .object()
                                    .value("parameters")
                                    .toArray()[0]
                                    .toObject();
        QCOMPARE(row.value("group").toString(), group);
        QCOMPARE(row.value("name").toString(), name);

        const QString csv = path(QStringLiteral("c%2d.csv"));
        writeFile(csv, kHeader + QByteArray(kGoodRow).replace("1770", "17e0"));
        const Run import =
            runTool({QStringLiteral("import"), csv, QStringLiteral("-o"), path("out.mdb")});
        QCOMPARE(import.exitCode, 2);
        // The line number is written into the pattern: a second arg would replace the %2 that the
        // file's name has brought in.
        QVERIFY2(import.err.startsWith(QStringLiteral("tandrel-file: %1, line 2: ").arg(csv)),
                 qPrintable(import.err));
    }

    // Wrong usage and files that cannot be read or written: a message naming the option or the
    // file, exit 2, and nothing written or replaced.
    void exportAndImportRefuseWrongUsageAndFaults_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("err");
        const QString good = fixture(QStringLiteral("paramfile/full-read.mdb"));
        const QString noTable = fixture(QStringLiteral("jet4/empty-v2000.mdb"));
        QTest::newRow("no file") << QStringList{"export"} << "export: no input file given";
        QTest::newRow("two files")
            << QStringList{"export", good, good} << "export: one input file only";
        QTest::newRow("an unknown option")
            << QStringList{"export", good, "--pretty"} << "export: unknown option --pretty";
        QTest::newRow("an unknown format") << QStringList{"export", good, "--format", "xml"}
                                           << "export: --format xml: the formats are csv and json";
        QTest::newRow("no format")
            << QStringList{"export", good, "--format"} << "export: --format needs csv or json";
        QTest::newRow("no output name")
            << QStringList{"export", good, "-o"} << "export: -o needs a file name";
        QTest::newRow("two outputs")
            << QStringList{"export", good, "-o", "@a", "-o", "@b"} << "export: -o is given twice";
        QTest::newRow("no such file")
            << QStringList{"export", "/no/such.mdb", "-o", "@out"} << "/no/such.mdb: no such file";
        QTest::newRow("a file the window refuses")
            << QStringList{"export", noTable, "-o", "@out"}
            << noTable + ": not a parameter file the window can open";
        QTest::newRow("export into a folder") << QStringList{"export", good, "-o", "@folder"}
                                              << "@folder: cannot be written: it is a folder";
        // An ordinary open of a FIFO for writing waits until a reader opens it, and none does
        // here, so the tool has to find out the kind of file first.
        QTest::newRow("export into a FIFO") << QStringList{"export", good, "-o", "@fifo"}
                                            << "@fifo: cannot be written: not a regular file";
        // The folder is writable, so a rename over the file would succeed there; the refusal has
        // to come from the file's own permission.
        QTest::newRow("export over a read-only file")
            << QStringList{"export", good, "-o", "@read-only"}
            << "@read-only: cannot be written: writing is not permitted";
        QTest::newRow("import without output")
            << QStringList{"import", "@in.csv"} << "import: -o FILE.mdb is needed";
        QTest::newRow("import with a format")
            << QStringList{"import", "@in.csv", "--format", "csv", "-o", "@out"}
            << "import: unknown option --format";
        QTest::newRow("import of no such file")
            << QStringList{"import", "/no/such.csv", "-o", "@out"} << "/no/such.csv: no such file";
        QTest::newRow("import into a folder") << QStringList{"import", "@in.csv", "-o", "@folder"}
                                              << "@folder: cannot be written: it is a folder";
        QTest::newRow("import into a FIFO") << QStringList{"import", "@in.csv", "-o", "@fifo"}
                                            << "@fifo: cannot be written: not a regular file";
        QTest::newRow("import over a read-only file")
            << QStringList{"import", "@in.csv", "-o", "@read-only"}
            << "@read-only: cannot be written: writing is not permitted";
        QTest::newRow("import into a missing folder")
            << QStringList{"import", "@in.csv", "-o", "@missing/out.mdb"}
            << "@missing/out.mdb: cannot be written: ";
    }
    void exportAndImportRefuseWrongUsageAndFaults()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, err);
        // "@name" stands for a file of the test's folder.
        const QString folder = m_dir.path() + QLatin1Char('/');
        for (QString& argument : arguments)
            argument.replace(QLatin1Char('@'), folder);
        err.replace(QLatin1Char('@'), folder);
        // All files are set up for every row, whether its arguments name them or not, so that the
        // checks at the end are the same for each.
        writeFile(path(QStringLiteral("in.csv")), kHeader + kGoodRow);
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
        const QString readOnly = path(QStringLiteral("read-only"));
        writeFile(readOnly, "kept");
        QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup));
        const QString fifo = path(QStringLiteral("fifo"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);

        const Run run = runTool(arguments);

        // Even a missing input file gives 2 here, where check and verify give 1.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(QStringLiteral("tandrel-file: ") + err), qPrintable(run.err));
        QCOMPARE(run.err.count(u'\n'), 1);
        // No file named out may be in the list. The FIFO is not in it because filesInFolder does
        // not list such files; nodeKind looks at it instead and shows that no regular file has
        // taken its place.
        QCOMPARE(filesInFolder(), (QStringList{QStringLiteral("folder"), QStringLiteral("in.csv"),
                                               readOnly.section('/', -1)}));
        QCOMPARE(nodeKind(fifo), mode_t(S_IFIFO));
        QVERIFY(QDir(path(QStringLiteral("folder"))).isEmpty());
        QCOMPARE(fileBytes(readOnly), QByteArray("kept"));
    }
};

QTEST_GUILESS_MAIN(TandrelFileTextTest)
#include "tst_tandrel_file_text.moc"
