// The open of a parameter file into the value table and the receive log, through the window on
// fake adapters.

#include "param_file_test_data.h"
#include "support/cell_texts.h"

#include "store/param_file_format.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

// Opens parameter files by a click on the Open button of a window on fakes, and compares the
// filled cells, the receive log and the messages with what the file should give. UsedWindow
// prepares cells, boxes and a log line beforehand, so a change to anything else shows. Good files
// come from the fixtures with their reference rows; special ones are built by writeParamFile, or
// from raw bytes, in a temporary folder. The expected state is always built on one taken before
// the open, since that already holds the prepared cells.
const QString kEarlierLog = QStringLiteral("earlier line\r\n");

// A window with some state that an open must leave alone.
struct UsedWindow : Window {
    UsedWindow()
    {
        // The arguments are number, link range and text. Neither cell belongs to a row that these
        // tests load, so both must still read "KEEP" after an open.
        window.values().set(500, 0, QStringLiteral("KEEP"));
        window.values().set(0, 1, QStringLiteral("KEEP"));
        view.setText(TextBox::Station, QStringLiteral("09"));
        for (const TextBox box : {TextBox::HighSpeed, TextBox::LowSpeed, TextBox::InchingSpeed,
                                  TextBox::AccelerationTime, TextBox::DecelerationTime})
            view.setText(box, QStringLiteral("quick"));
        view.appendLog(kEarlierLog);
    }

    void open(const QStringList& answers)
    {
        // The dialog hands the answers out in order and counts as cancelled once they are used up.
        // The tests check results right after the click, so the open must be finished when it
        // returns.
        dialog.answers = answers;
        view.click(Button::Open);
    }

    // Everything an open may touch, as text.
    QStringList state() const { return filledCells(window.values()); }
    // A failed QCOMPARE leaves only this helper, but Qt Test still records the test as failed.
    void verifyUntouchedBoxes() const
    {
        QCOMPARE(view.text(TextBox::Station), QStringLiteral("09"));
        for (const TextBox box : {TextBox::HighSpeed, TextBox::LowSpeed, TextBox::InchingSpeed,
                                  TextBox::AccelerationTime, TextBox::DecelerationTime})
            QCOMPARE(view.text(box), QStringLiteral("quick"));
    }
};

// A row of a crafted parameter file: only the fields the open reads.
struct CraftedRow {
    // Link range and value can hold a text or null, as the faulty files need. The number is an
    // integer in every crafted row.
    jet::Value linkRange;
    std::int32_t number;
    jet::Value value;
};

// The fields of a parameter file, with room in "ﾘﾝｸﾊﾟﾗﾒｰﾀ" for texts such as "3.0" that another
// writer might have put there.
std::vector<jet::FieldDef> craftedFields()
{
    // This is a copy, so the wider field stays within these tests. The param_file constants serve
    // as positions in it.
    std::vector<jet::FieldDef> fields = param_file::fields();
    fields[param_file::kLinkRange].size = 10;
    return fields;
}

// A caller may pass its own fields to leave one out.
void writeParamFile(const QString& path, const std::vector<CraftedRow>& rows,
                    const std::vector<jet::FieldDef>& fields = craftedFields())
{
    jet::NewDatabase database;
    jet::NewTable& table = database.createTable(param_file::kTable, fields);
    for (const CraftedRow& crafted : rows) {
        jet::Row row;
        // Values are matched to fields by name, not by position, because the positions after an
        // erased field move up by one. A field the open does not need is written as null.
        for (const jet::FieldDef& field : fields) {
            if (field.name == param_file::fieldName(param_file::kLinkRange))
                row.push_back(crafted.linkRange);
            else if (field.name == param_file::fieldName(param_file::kParameter))
                row.push_back(crafted.number);
            else if (field.name == param_file::fieldName(param_file::kValue))
                row.push_back(crafted.value);
            else
                row.push_back(jet::Null{});
        }
        // Rows are stored in the order given. The row number in an error text and the rule that
        // the later row wins both depend on it.
        table.append(row);
    }
    database.write(path);
}

} // namespace

class ParamFileOpenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString tempPath(const QString& name) const { return m_dir->filePath(name); }

private slots:
    // Runs before each test and each data row. Replacing the pointer deletes the previous folder
    // with its files, so fixed names such as "faulty.mdb" never meet an older file.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // Files of another Jet writer load every row, listed by link range then number, and change
    // nothing else.
    void theReferenceFilesLoadEveryRow_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("text stored uncompressed") << "paramfile/full-read.mdb";
        QTest::newRow("text with Unicode compression") << "paramfile/full-read-compressed.mdb";
    }
    void theReferenceFilesLoadEveryRow()
    {
        QFETCH(QString, file);
        const QList<ReferenceRow> reference = fullReadRows();
        UsedWindow window;
        QStringList expected = window.state();
        // A cell is written as number/link range=text, so number 905 in range 1 starts with
        // "905/1=". Both lists are sorted before they are compared, so the order in which the
        // cells are listed does not matter.
        for (const ReferenceRow& row : reference)
            expected
                << QStringLiteral("%1/%2=%3").arg(row.number).arg(row.linkRange).arg(row.value);
        expected.sort();

        window.open({fixture(file)});

        QStringList loaded = window.state();
        loaded.sort();
        QCOMPARE(loaded, expected);
        // The earlier line stays in front: an open adds to the log and does not clear it.
        QCOMPARE(window.view.text(TextBox::ReceiveLog), kEarlierLog + loadedLog(reference));
        QVERIFY(window.view.messages.isEmpty());
        window.verifyUntouchedBoxes();
        QCOMPARE(window.dialog.lastTitle, QStringLiteral("開く"));
        QCOMPARE(window.dialog.lastFilter, QStringLiteral("Access ﾌｧｲﾙ(*.mdb)|*.mdb"));
        // The order of the log is by link range: 900..905 (range 1) before range 2.
        const QString log = window.view.text(TextBox::ReceiveLog);
        // The blanks belong to the log's line format, a blank before the number and two after it,
        // so the search does not hit digits inside a value.
        QVERIFY(log.indexOf(QStringLiteral(" 905  ")) < log.indexOf(QStringLiteral(" 160  ")));
    }

    void openingTwiceListsTheValuesTwice()
    {
        const QList<ReferenceRow> reference = fullReadRows();
        UsedWindow window;
        window.open({fixture(QStringLiteral("paramfile/full-read.mdb"))});
        const QStringList once = window.state();
        window.open({fixture(QStringLiteral("paramfile/full-read.mdb"))});

        // The second open writes the same texts into the same cells, so the table stays equal
        // while the log grows by a full second listing.
        QCOMPARE(window.state(), once);
        QCOMPARE(window.view.text(TextBox::ReceiveLog),
                 kEarlierLog + loadedLog(reference) + loadedLog(reference));
    }

    void aNameThatIsNoFileAsksAgain()
    {
        // This name exists but is a folder, and it must be turned down just like a missing one.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.mdb")));
        UsedWindow window;
        window.open({tempPath(QStringLiteral("missing.mdb")),
                     tempPath(QStringLiteral("folder.mdb")),
                     fixture(QStringLiteral("paramfile/full-read.mdb"))});

        // Two names are refused with one message each, and the third loads. The 2 added to the
        // number of rows below stands for the two prepared cells.
        QCOMPARE(window.dialog.shown, 3);
        QCOMPARE(window.messageTexts(), QStringList(2, QStringLiteral("ファイルが見つかりません")));
        QCOMPARE(window.state().size(), fullReadRows().size() + 2);
    }

    void aCancelLoadsNothing()
    {
        UsedWindow window;
        const QStringList before = window.state();
        // A name that is no file, then a cancel of the dialog shown again.
        window.open({tempPath(QStringLiteral("missing.mdb"))});

        // The one message is for the missing file; the cancel itself adds none.
        QCOMPARE(window.messageTexts(), QStringList{QStringLiteral("ファイルが見つかりません")});
        QCOMPARE(window.state(), before);
        QCOMPARE(window.view.text(TextBox::ReceiveLog), kEarlierLog);
    }

    // A file the open cannot take is refused whole with the reason: the rows before the fault
    // are not loaded either.
    void aFaultyFileIsRefusedAndChangesNothing_data()
    {
        // The kind chooses how the file is built. A kind without a branch of its own, such as "x"
        // or the empty text, is itself the link range written to the second row. Plain literals
        // are read as UTF-8 for a QString column, which the Japanese reasons need.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated to its first page") << "truncated 4096"
                                                     << "Jet データベースとして読めません";
        QTest::newRow("truncated to half") << "truncated half"
                                           << "Jet データベースとして読めません";
        QTest::newRow("random bytes") << "random"
                                      << "Jet データベースとして読めません";
        QTest::newRow("an empty file") << "truncated 0"
                                       << "Jet データベースとして読めません";
        QTest::newRow("a value with a line break") << "control"
                                                   << "2 行目の「設定値」に制御文字があります。";
        QTest::newRow("a value in lower case")
            << "lower case"
            << "2 行目の「設定値」が 4 桁の 16 進数ではありません。";
        QTest::newRow("larger than a Jet database can be") << "huge"
                                                           << "Jet データベースとして読めません";
        QTest::newRow("a Jet file without the table") << "no table"
                                                      << "テーブル「設定値」がありません。";
        QTest::newRow("no field ﾘﾝｸﾊﾟﾗﾒｰﾀ") << "no field"
                                            << "フィールド「ﾘﾝｸﾊﾟﾗﾒｰﾀ」がありません。";
        QTest::newRow("ﾘﾝｸﾊﾟﾗﾒｰﾀ not a number") << "x"
                                                << "2 行目の「ﾘﾝｸﾊﾟﾗﾒｰﾀ」が数値ではありません。";
        QTest::newRow("ﾘﾝｸﾊﾟﾗﾒｰﾀ empty text") << ""
                                              << "2 行目の「ﾘﾝｸﾊﾟﾗﾒｰﾀ」が数値ではありません。";
        QTest::newRow("ﾘﾝｸﾊﾟﾗﾒｰﾀ null") << "null"
                                        << "2 行目の「ﾘﾝｸﾊﾟﾗﾒｰﾀ」が数値ではありません。";
    }
    void aFaultyFileIsRefusedAndChangesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = tempPath(QStringLiteral("faulty.mdb"));
        const QByteArray good = fileBytes(fixture(QStringLiteral("paramfile/full-read.mdb")));
        // The file is closed when the lambda returns, so the bytes are on disk before the window
        // opens it or the "huge" case resizes it.
        auto writeBytes = [&](const QByteArray& bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        if (kind.startsWith(QLatin1String("truncated"))) {
            // The part after the blank is the size: "4096", "half" or "0". A size of 0 gives an
            // empty file.
            const QString size = kind.section(QLatin1Char(' '), 1);
            writeBytes(good.left(size == QLatin1String("half") ? good.size() / 2 : size.toInt()));
        } else if (kind == QLatin1String("random")) {
            QByteArray noise(good.size(), '\0');
            quint32 state = 12345;
            for (char& byte : noise) {
                // A simple generator with a fixed start, so every run tests the same bytes. The
                // sum wraps at 32 bits and the top 8 bits are taken: the first state is 87628868
                // and the first byte 5.
                state = state * 1664525u + 1013904223u;
                byte = char(state >> 24);
            }
            writeBytes(noise);
        } else if (kind == QLatin1String("huge")) {
            // A good header on a sparse file of 3 GiB: refused before it is loaded.
            writeBytes(good);
            QFile file(path);
            // Growing the file writes no data where the file system supports sparse files. The
            // shift needs 64 bits, as 3 GiB does not fit an int.
            QVERIFY(file.resize(qint64{3} << 30));
        } else if (kind == QLatin1String("control")) {
            // The first row is good and the fault sits in the second, so an open that filled cells
            // while still checking would leave "0064" behind.
            writeParamFile(path, {{QStringLiteral("0"), 0, QStringLiteral("0064")},
                                  {QStringLiteral("0"), 1, QStringLiteral("00\r\n01")}});
        } else if (kind == QLatin1String("lower case")) {
            writeParamFile(path, {{QStringLiteral("0"), 0, QStringLiteral("0064")},
                                  {QStringLiteral("0"), 1, QStringLiteral("0bb8")}});
        } else if (kind == QLatin1String("no table")) {
            // A readable Jet database without the table has its own reason, apart from that for an
            // unreadable file.
            writeBytes(fileBytes(fixture(QStringLiteral("jet4/empty-v2000.mdb"))));
        } else if (kind == QLatin1String("no field")) {
            std::vector<jet::FieldDef> fields = craftedFields();
            // Erasing by position works because the fields are in the order of the constants. The
            // link range given in the row below is never written, as no field asks for it.
            fields.erase(fields.begin() + param_file::kLinkRange);
            writeParamFile(path, {{QString(), 0, QStringLiteral("0064")}}, fields);
        } else {
            // An empty text and a null are different values in the file, but both must be refused
            // as not numeric.
            const jet::Value linkRange =
                kind == QLatin1String("null") ? jet::Value(jet::Null{}) : jet::Value(kind);
            writeParamFile(path, {{QStringLiteral("0"), 0, QStringLiteral("0064")},
                                  {linkRange, 1, QStringLiteral("0065")}});
        }

        UsedWindow window;
        const QStringList before = window.state();
        window.open({path});

        QCOMPARE(window.messageTexts().size(), 1);
        const QString message = window.messageTexts().constFirst();
        // Only the start is compared, so the message may go on after the reason.
        QVERIFY2(message.startsWith(QStringLiteral("ファイルを読み込めません。\r\n") + reason),
                 qPrintable(message));
        QCOMPARE(window.state(), before);
        QCOMPARE(window.view.text(TextBox::ReceiveLog), kEarlierLog);
        window.verifyUntouchedBoxes();
    }

    // The cell a row fills follows the numeric value of its link range; rows outside the value
    // table, or without a value, are passed over while the others load.
    void eachRowFillsTheCellOfItsNumericLinkRange_data()
    {
        QTest::addColumn<QString>("linkRange");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("column"); // -1: passed over
        QTest::newRow("0") << "0" << 7 << "0064" << 0;
        QTest::newRow("5, which a save never writes") << "5" << 7 << "0064" << 5;
        QTest::newRow("9") << "9" << 991 << "0064" << 9;
        QTest::newRow("blank before the digit") << " 3" << 7 << "0064" << 3;
        QTest::newRow("written as 3.0") << "3.0" << 7 << "0064" << 3;
        // Link ranges 0 to 9 are loaded, so 10 is the first one past the end, as 1000 is for the
        // numbers below.
        QTest::newRow("10: column 10 is never loaded") << "10" << 7 << "0064" << -1;
        QTest::newRow("-1") << "-1" << 7 << "0064" << -1;
        QTest::newRow("2.5, not a whole number") << "2.5" << 7 << "0064" << -1;
        QTest::newRow("number 999") << "0" << 999 << "0064" << 0;
        QTest::newRow("number 1000") << "0" << 1000 << "0064" << -1;
        QTest::newRow("number -1") << "0" << -1 << "0064" << -1;
        QTest::newRow("empty value") << "0" << 7 << "" << -1;
        // A line break refuses the whole file when its row would be loaded; in a row outside the
        // table it is not even reported.
        QTest::newRow("line break in a row passed over") << "10" << 7 << "00\r\n01" << -1;
    }
    void eachRowFillsTheCellOfItsNumericLinkRange()
    {
        QFETCH(QString, linkRange);
        QFETCH(int, number);
        QFETCH(QString, value);
        QFETCH(int, column);
        const QString path = tempPath(QStringLiteral("rows.mdb"));
        // The row under test stands between two good ones, so passing it over must not stop the
        // row behind it from loading.
        writeParamFile(path, {{QStringLiteral("1"), 117, QStringLiteral("0001")},
                              {linkRange, number, value},
                              {QStringLiteral("1"), 900, QStringLiteral("0002")}});
        // The last member stays empty because only number, link range and value are used for the
        // expected cells and log.
        QList<ReferenceRow> loadedRows = {{117, 1, QStringLiteral("0001"), {}},
                                          {900, 1, QStringLiteral("0002"), {}}};
        if (column >= 0)
            loadedRows << ReferenceRow{number, column, value, {}};
        UsedWindow window;
        QStringList expected = window.state();
        for (const ReferenceRow& row : loadedRows)
            expected
                << QStringLiteral("%1/%2=%3").arg(row.number).arg(row.linkRange).arg(row.value);
        // loadedLog sorts by link range first, so number 7 is listed before 117 when its range is
        // 0 and after 900 when it is 5.
        const QString log = kEarlierLog + loadedLog(loadedRows);
        expected.sort();

        window.open({path});

        QStringList loaded = window.state();
        loaded.sort();
        QCOMPARE(loaded, expected);
        QCOMPARE(window.view.text(TextBox::ReceiveLog), log);
        QVERIFY(window.view.messages.isEmpty());
    }

    void theLaterOfTwoRowsForOneCellWins()
    {
        const QString path = tempPath(QStringLiteral("twice.mdb"));
        // "0" and "0.0" are the same link range as numbers, so the first and third rows both name
        // cell 5/0.
        writeParamFile(path, {{QStringLiteral("0"), 5, QStringLiteral("AAAA")},
                              {QStringLiteral("0"), 6, QStringLiteral("CCCC")},
                              {QStringLiteral("0.0"), 5, QStringLiteral("BBBB")}});
        UsedWindow window;
        window.open({path});

        QCOMPARE(window.window.values().at(5, 0), QStringLiteral("BBBB"));
        // Number 5 is listed once, with the text that won, and ahead of 6 although its last row
        // comes later in the file.
        QCOMPARE(window.view.text(TextBox::ReceiveLog),
                 kEarlierLog + QStringLiteral(" 5  BBBB\r\n 6  CCCC\r\n"));
    }
};

// The view is a fake, so an application without a GUI is enough and the test needs no display.
QTEST_GUILESS_MAIN(ParamFileOpenTest)
#include "tst_param_file_open.moc"
