// A parameter set in its three forms: the form told by the name, the json read back as the rows
// it was written from, and a target that holds the same rows left untouched.

#include "param_file_test_data.h"

#include "param_file_json.h"
#include "param_file_json_import.h"
#include "param_set_file.h"

#include "parameter_description/parameter_description.h"
#include "store/param_file_format.h"
#include "store/param_file_reader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

// The test columns keep their cells as QVariant, so the optional has to be a known metatype before
// addColumn and QFETCH use it. The macro specialises a Qt template and must stand outside any
// namespace.
Q_DECLARE_METATYPE(std::optional<tandrel::SetFileForm>)

namespace {

QList<QStringList> rowsAsTexts(const std::vector<jet::Row>& rows)
{
    QList<QStringList> texts;
    for (const jet::Row& row : rows)
        texts << rowTexts(row);
    return texts;
}

// The rows of the Access-made fixture, in the fields' order.
std::vector<jet::Row> fixtureRows()
{
    const ParamFileRead read = readParamFile(fixture(QStringLiteral("paramfile/full-read.mdb")));
    // An unreadable fixture gives no rows instead of a failure. Two empty lists would compare
    // equal, which is why jsonReadsBackTheRowsItWasWrittenFrom checks for rows before it compares.
    return read.content ? rowsInFieldOrder(read.content->table) : std::vector<jet::Row>{};
}

} // namespace

// Qt Test runs the private slots in order and calls a test once per row of its _data slot. The
// tests share m_dir, which is not emptied between them, so each writes under file names of its
// own; aNameOfNoFormIsRefused even relies on its name being absent at the start.
class ParamSetFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void theNameTellsTheForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<SetFileForm>>("form");
        QTest::newRow("mdb") << "a/set.mdb" << std::optional(SetFileForm::Mdb);
        QTest::newRow("upper case") << "SET.CSV" << std::optional(SetFileForm::Csv);
        QTest::newRow("json") << "set.Json" << std::optional(SetFileForm::Json);
        QTest::newRow("another") << "set.txt" << std::optional<SetFileForm>();
        QTest::newRow("none") << "set" << std::optional<SetFileForm>();
        QTest::newRow("a form before another") << "set.mdb.bak" << std::optional<SetFileForm>();
    }
    void theNameTellsTheForm()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<SetFileForm>, form);
        QCOMPARE(setFileFormOf(name), form);
    }

    // Every field of every row of an Access-made file comes back from its json as stored.
    void jsonReadsBackTheRowsItWasWrittenFrom()
    {
        const std::vector<jet::Row> rows = fixtureRows();
        QVERIFY(!rows.empty());
        const JsonImport back = paramFileRowsFromJson(
            paramFileJson({param_file::kTable, param_file::fields(), rows}, nullptr));
        QCOMPARE(back.fault, QString());
        QCOMPARE(rowsAsTexts(back.rows), rowsAsTexts(rows));
    }

    // Each expected fault is the beginning of the message, as the test compares with startsWith;
    // whatever follows "no JSON at byte 1: " is thus left open. Parameters are counted from 1: in
    // the list of 7 and 1.5 the first passes and parameter 2 is named.
    void jsonThatCannotBeUsedIsNamed_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("fault");
        QTest::newRow("no json") << QByteArray("station,01") << "no JSON at byte 1: ";
        QTest::newRow("no list") << QByteArray("{\"station\": \"01\"}")
                                 << "no object with a \"parameters\" list";
        QTest::newRow("no object")
            << QByteArray("{\"parameters\": [1]}") << "parameter 1: no object";
        QTest::newRow("a number that is no whole number")
            << QByteArray("{\"parameters\": [{\"number\": 7}, {\"number\": 1.5}]}")
            << "parameter 2: its number is no whole number";
        QTest::newRow("a number as text") << QByteArray("{\"parameters\": [{\"number\": \"7\"}]}")
                                          << "parameter 1: its number is no whole number";
        QTest::newRow("a value as a number") << QByteArray("{\"parameters\": [{\"value\": 100}]}")
                                             << "parameter 1: its value is no text";
        // 51 characters, one more than the field's 50, so the limit is tested at its edge.
        QTest::newRow("a name too long")
            << QByteArray("{\"parameters\": [{\"name\": \"") + QByteArray(51, 'x') + "\"}]}"
            << "parameter 1: its name has 51 characters, more than the 50 its field holds";
    }
    void jsonThatCannotBeUsedIsNamed()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, fault);
        const JsonImport read = paramFileRowsFromJson(json);
        QVERIFY2(read.fault.startsWith(fault), qPrintable(read.fault));
        // A fault leaves no rows at all, even when the parameters before the faulty one were good.
        QVERIFY(read.rows.empty());
    }

    // Written again with the same rows, a file keeps its bytes and time stamp; with a value
    // changed, or over a file that cannot be read, it is written.
    void aFileOfTheSameRowsIsLeftAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("mdb") << "same.mdb";
        QTest::newRow("csv") << "same.csv";
        QTest::newRow("json") << "same.json";
    }
    void aFileOfTheSameRowsIsLeftAlone()
    {
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name);
        std::vector<jet::Row> rows = fixtureRows();
        // The target first holds bytes that are a set in none of the three forms, so the first
        // write must replace them. It is closed before writeSetFile runs, as QFile may hold the
        // bytes in its buffer until then.
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("no set") > 0);
        damaged.close();
        const SetFileWrite first = writeSetFile(path, rows, nullptr);
        QCOMPARE(first.failure, QString());
        QVERIFY(!first.unchanged);
        QCOMPARE(rowsAsTexts(rowsInFieldOrder(readSetFile(path, nullptr).content->table)),
                 rowsAsTexts(rows));
        const QByteArray bytes = fileBytes(path);
        const QDateTime stamp = QFileInfo(path).lastModified();
        QTest::qWait(20); // so that a rewrite would show in the time stamp

        const SetFileWrite again = writeSetFile(path, rows, nullptr);
        QCOMPARE(again.failure, QString());
        QVERIFY(again.unchanged);
        QCOMPARE(fileBytes(path), bytes);
        // Equal bytes alone would also come from a rewrite of the same rows; the unchanged time
        // stamp shows that nothing was written.
        QCOMPARE(QFileInfo(path).lastModified(), stamp);

        // The rows are in the fields' order, so kValue indexes the value directly. One changed
        // field in one row is enough to make the file differ.
        rows.front()[param_file::kValue] = QStringLiteral("0123");
        const SetFileWrite changed = writeSetFile(path, rows, nullptr);
        QCOMPARE(changed.failure, QString());
        QVERIFY(!changed.unchanged);
        QVERIFY(fileBytes(path) != bytes);
    }

    // With a description, a json's value outside its limits is named as a csv's is, for a
    // command that writes the set to refuse.
    void aJsonValueOutsideItsLimitsIsNamed()
    {
        // Gives the built-in entry limits of 0 and 90.00 by editing its csv line. Stored values
        // are hexadecimal, here in steps of 0.01 Hz: the fixture's 2516 is 9494, hence 94.94 Hz,
        // above 90.00.
        const DescriptionRead described = readParameterDescription(
            parameterDescriptionCsv(builtInDescription())
                .replace("(高速),Hz,0.01,,,,,", "(高速),Hz,0.01,,0,90.00,,"),
            QStringLiteral("parameters.csv"));
        QVERIFY(described.description);
        const QString path = m_dir.filePath(QStringLiteral("limits.json"));
        QCOMPARE(writeSetFile(path, fixtureRows(), nullptr).failure, QString());

        const SetFileRead read = readSetFile(path, &*described.description);
        QVERIFY(read.content);
        QCOMPARE(read.outsideLimits,
                 QStringList{path
                             + QStringLiteral(": Pr.4 (link range 0, 3速設定(高速)): 2516 "
                                              "(94.94 Hz) is outside its limits, 0.00 Hz to "
                                              "90.00 Hz")});
        QCOMPARE(readSetFile(path, nullptr).outsideLimits, QStringList());
    }

    void aNameOfNoFormIsRefused()
    {
        const QString path = m_dir.filePath(QStringLiteral("set.txt"));
        QCOMPARE(writeSetFile(path, fixtureRows(), nullptr).failure,
                 path + QStringLiteral(": a parameter set is named .mdb, .csv or .json"));
        QVERIFY(!QFileInfo::exists(path));
        // With the file present, the read cannot fail for want of it and must refuse the name, in
        // the same words as the write. The write gets no rows here, so its refusal does not depend
        // on them.
        QFile other(path);
        QVERIFY(other.open(QIODevice::WriteOnly) && other.write("x") > 0);
        other.close();
        QCOMPARE(readSetFile(path, nullptr).failure, writeSetFile(path, {}, nullptr).failure);
        // The folder's name has none of the three endings either, yet the message is about the
        // folder: that is told first.
        QCOMPARE(readSetFile(m_dir.path(), nullptr).failure,
                 m_dir.path() + QStringLiteral(": a folder, not a parameter file"));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(ParamSetFileTest)
#include "tst_param_set_file.moc"
