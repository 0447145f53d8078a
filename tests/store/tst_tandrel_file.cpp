// The command-line companion build/tandrel-file, run as a process.

#include "param_file_test_data.h"

#include "store/param_file_format.h"
#include "support/program_run.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

using Run = ProgramRun;

Run runTool(const QStringList& arguments)
{
    return runBuiltProgram(QStringLiteral("tandrel-file"), arguments);
}

QString csvLine(const QStringList& tableTexts)
{
    QStringList fields;
    for (int field = 0; field < tableTexts.size(); ++field) {
        const QString& text = tableTexts[field];
        fields << (text == kNull ? QString()
                       : field == param_file::kParameter
                       ? text
                       : QLatin1Char('"') + text + QLatin1Char('"'));
    }
    return fields.join(QLatin1Char(',')) + QLatin1Char('\n');
}

const QString kHeader = QStringLiteral("機能,ﾊﾟﾗﾒｰﾀ,名称,読出,書込,ﾘﾝｸﾊﾟﾗﾒｰﾀ,局番,設定値\n");

} // namespace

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
        QString expected = kHeader;
        for (const ReferenceRow& row : fullReadRows())
            expected += csvLine(row.tableTexts());

        const Run run = runTool({QStringLiteral("show"), fixture(file)});

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, expected);
        QCOMPARE(run.err, QString());
    }

    // Quotes and commas inside a text are quoted; an empty text differs from a null.
    void showQuotesTextsAndTellsEmptyFromNull()
    {
        const QString path = m_dir.filePath(QStringLiteral("quoting.mdb"));
        jet::NewDatabase database;
        jet::NewTable& table = database.createTable(param_file::kTable, param_file::fields());
        table.append({QString(), std::int32_t{17}, jet::Null{}, jet::Null{}, jet::Null{},
                      QStringLiteral("0"), QStringLiteral("01"), QStringLiteral("a\"b,c")});
        database.write(path);

        const Run run = runTool({QStringLiteral("show"), path});

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, kHeader + QStringLiteral("\"\",17,,,,\"0\",\"01\",\"a\"\"b,c\"\n"));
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
            << "ファイルを読み込めません。テーブル「設定値」がありません。";
        QTest::newRow("show of a refused file") << QStringList{"show", noTable} << 1 << ""
                                                << "テーブル「設定値」がありません。";
        QTest::newRow("not a database")
            << QStringList{"check", QStringLiteral(TANDREL_SOURCE_DIR "/CMakeLists.txt")} << 1 << ""
            << "Jet データベースとして読めません";
        QTest::newRow("no such file") << QStringList{"check", "/no/such/file.mdb"} << 1 << ""
                                      << "ファイルが見つかりません";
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
        QVERIFY2(out.isEmpty() ? run.out.isEmpty() : run.out.contains(out), qPrintable(run.out));
        QVERIFY2(err.isEmpty() ? run.err.isEmpty() : run.err.contains(err), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TandrelFileTest)
#include "tst_tandrel_file.moc"
