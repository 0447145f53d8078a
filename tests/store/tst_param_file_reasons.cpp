// The reasons of the parameter file's reader and writer: the system errors they stand for, and
// the words of each front end for them, the window's Japanese and the command-line tools' English.

#include "app/param_file_text.h"
#include "english/param_file_english.h"
#include "store/file_replacement.h"

#include <QTest>

#include <cerrno>
#include <cstring>
#include <variant>
#include <vector>

using namespace tandrel;

namespace {

using Reason = ParamFileRefusal::Reason;

// The alternative held in `reason` decides which pair of functions the test calls: the refusal
// texts for a ParamFileRefusal, the save texts for a SaveFailure. `window` and `commandLine` are
// the complete expected messages, line breaks included.
struct WordedReason {
    const char* name;
    std::variant<ParamFileRefusal, SaveFailure> reason;
    QString window;
    QString commandLine;
};

// The first line of the window's message for a refused open. Each expected refusal text below
// begins with it, and the reason follows on the second line.
const QString kCannotOpen = QStringLiteral("ファイルを読み込めません。\r\n");
// Used for the FileFailure entries alone. An unsavable value has a heading of its own, and a row
// refused by the engine gives the bare words without a line break, so neither is built from this
// constant.
const QString kSaveError = QStringLiteral("エラー発生\r\n");

// Both the data function and the test index this one list, so an index made by the first names the
// same entry in the second.
const std::vector<WordedReason>& wordedReasons()
{
    using namespace param_file;
    // Built on the first call and kept until the program ends, so references into it and the
    // `name` pointers stay valid. An entry that concerns no single field carries kFieldCount, and
    // one that concerns no row carries row 0. Where a row is given, the number appears unchanged
    // in both texts: DamagedRow with 3 gives "3 行目" and "row 3".
    static const std::vector<WordedReason> kReasons = {
        {"not a Jet database",
         ParamFileRefusal{Reason::NotJet, kFieldCount, 0, QStringLiteral("x.mdb: too short")},
         kCannotOpen + QStringLiteral("Jet データベースとして読めません（x.mdb: too short）。"),
         QStringLiteral("not readable as a Jet database: x.mdb: too short")},
        {"no table", ParamFileRefusal{Reason::NoTable, kFieldCount, 0, {}},
         kCannotOpen + QStringLiteral("テーブル「設定値」がありません。"),
         QStringLiteral("no table \"設定値\"")},
        {"missing field", ParamFileRefusal{Reason::MissingField, kLinkRange, 0, {}},
         kCannotOpen + QStringLiteral("フィールド「ﾘﾝｸﾊﾟﾗﾒｰﾀ」がありません。"),
         QStringLiteral("no field \"ﾘﾝｸﾊﾟﾗﾒｰﾀ\"")},
        {"value field not text", ParamFileRefusal{Reason::FieldNotText, kValue, 0, {}},
         kCannotOpen + QStringLiteral("フィールド「設定値」が文字列型ではありません。"),
         QStringLiteral("the field \"設定値\" is not a text field")},
        {"damaged row", ParamFileRefusal{Reason::DamagedRow, kFieldCount, 3, {}},
         kCannotOpen + QStringLiteral("3 行目が壊れています。"),
         QStringLiteral("row 3 is damaged")},
        {"not a number", ParamFileRefusal{Reason::NotANumber, kParameter, 2, {}},
         kCannotOpen + QStringLiteral("2 行目の「ﾊﾟﾗﾒｰﾀ」が数値ではありません。"),
         QStringLiteral("row 2: \"ﾊﾟﾗﾒｰﾀ\" is not a number")},
        {"control character in a row",
         ParamFileRefusal{Reason::NotAValue,
                          kValue,
                          12,
                          {},
                          ValueFault::ControlCharacter,
                          QStringLiteral("00\r\n")},
         kCannotOpen + QStringLiteral("12 行目の「設定値」に制御文字があります。"),
         QStringLiteral("row 12: the value \"00\r\n\" holds a control character")},
        {"no value in a row",
         ParamFileRefusal{Reason::NotAValue,
                          kValue,
                          4,
                          {},
                          ValueFault::NotFourHexDigits,
                          QStringLiteral("0g64")},
         kCannotOpen + QStringLiteral("4 行目の「設定値」が 4 桁の 16 進数ではありません。"),
         QStringLiteral("row 4: the value \"0g64\" is not four upper-case hexadecimal digits")},
        {"damaged file",
         ParamFileRefusal{
             Reason::Damaged, kFieldCount, 0, QStringLiteral("page 7: bad"), {}, {}, 2},
         kCannotOpen + QStringLiteral("ファイルが壊れています（page 7: bad）。"),
         QStringLiteral("the file is damaged: the engine's check finds 2 faults (tandrel-file "
                        "verify lists them), the first: page 7: bad")},
        {"value too long", SaveFailure{UnsavableValue{7, 0, ValueFault::TooLong}},
         QStringLiteral("保存できません。\r\nPr.7（ﾘﾝｸﾊﾟﾗﾒｰﾀ 0）の設定値: 6 文字を超えています。"),
         QStringLiteral("Pr.7 (link range 0): the value is longer than 6 characters")},
        {"control character in a value",
         SaveFailure{UnsavableValue{900, 4, ValueFault::ControlCharacter}},
         QStringLiteral("保存できません。\r\nPr.900（ﾘﾝｸﾊﾟﾗﾒｰﾀ 4）の設定値: 制御文字があります。"),
         QStringLiteral("Pr.900 (link range 4): the value holds a control character")},
        // As the window has always said it: the engine's reason stays out of its message.
        {"row refused by the engine",
         SaveFailure{FileNotBuilt{QStringLiteral("field \"局番\" takes at most 2 characters")}},
         QStringLiteral("エラー発生"), QStringLiteral("field \"局番\" takes at most 2 characters")},
        {"folder", SaveFailure{FileFailure{FileFault::Folder, {}}},
         kSaveError + QStringLiteral("通常のファイルではありません。"),
         QStringLiteral("it is a folder")},
        {"no regular file", SaveFailure{FileFailure{FileFault::NotRegularFile, {}}},
         kSaveError + QStringLiteral("通常のファイルではありません。"),
         QStringLiteral("not a regular file (a FIFO, a device or a socket is never replaced)")},
        {"full disk", SaveFailure{fileFailureOf(ENOSPC)},
         kSaveError + QStringLiteral("ディスクの空き容量がありません。"),
         QStringLiteral("no space left on the disk")},
        {"not permitted", SaveFailure{fileFailureOf(EACCES)},
         kSaveError + QStringLiteral("書き込みが許可されていません。"),
         QStringLiteral("writing is not permitted")},
        {"read-only file system", SaveFailure{fileFailureOf(EROFS)},
         kSaveError + QStringLiteral("読み取り専用のファイルシステムです。"),
         QStringLiteral("the file system is read-only")},
        {"name too long", SaveFailure{fileFailureOf(ENAMETOOLONG)},
         kSaveError + QStringLiteral("ファイル名が長すぎます。"),
         QStringLiteral("the file name is too long")},
        {"another system error",
         SaveFailure{FileFailure{FileFault::SystemError, QStringLiteral("Input/output error")}},
         kSaveError + QStringLiteral("Input/output error"), QStringLiteral("Input/output error")},
    };
    return kReasons;
}

} // namespace

// Two tables of cases: the first checks how a system error becomes a fault, the second how a
// reason becomes words. The second builds some of its failures with fileFailureOf, so a wrong
// mapping there shows up in both.
class ParamFileReasonsTest : public QObject {
    Q_OBJECT

private slots:
    // The failure of a step of the save is named by its system error.
    void systemErrorsStandForTheirFaults_data()
    {
        // The column names are looked up as strings at run time: "error" must match the variable
        // in QFETCH, and "fault" the name given to QTEST.
        QTest::addColumn<int>("error");
        QTest::addColumn<FileFault>("fault");
        QTest::newRow("ENOSPC") << ENOSPC << FileFault::NoSpace;
        // EACCES and EPERM are different errors with one meaning for the user, so both must end in
        // the same fault.
        QTest::newRow("EACCES") << EACCES << FileFault::NotPermitted;
        QTest::newRow("EPERM") << EPERM << FileFault::NotPermitted;
        QTest::newRow("EROFS") << EROFS << FileFault::ReadOnlyFileSystem;
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << FileFault::NameTooLong;
        // An error without a fault of its own becomes SystemError; the system's text is then what
        // tells the user the cause.
        QTest::newRow("EIO") << EIO << FileFault::SystemError;
#ifdef EDQUOT // POSIX's, not Windows'
        // An exhausted quota is expected as SystemError, not as NoSpace, so the user reads the
        // system's words and not the message about a full disk.
        QTest::newRow("EDQUOT") << EDQUOT << FileFault::SystemError;
#endif
    }
    void systemErrorsStandForTheirFaults()
    {
        QFETCH(int, error);
        // The error is handed over as an argument, so the test need not provoke it or set errno.
        const FileFailure failure = fileFailureOf(error);
        QTEST(failure.fault, "fault");
        // Compared with strerror and not with a literal, because the text depends on the platform
        // and the locale. It is expected for the errors with a named fault too, not just for
        // SystemError.
        QCOMPARE(failure.systemText, QString::fromLocal8Bit(std::strerror(error)));
    }

    void eachFrontEndWordsTheReasons_data()
    {
        // Only the index travels through the test table, since a column's type must be known to
        // Qt's meta-type system and WordedReason is not registered there.
        QTest::addColumn<std::size_t>("index");
        for (std::size_t i = 0; i < wordedReasons().size(); ++i)
            QTest::newRow(wordedReasons()[i].name) << i;
    }
    void eachFrontEndWordsTheReasons()
    {
        QFETCH(std::size_t, index);
        const WordedReason& worded = wordedReasons()[index];
        // get_if gives null when the variant holds the other alternative, which leads on to the
        // save branch.
        if (const auto* refusal = std::get_if<ParamFileRefusal>(&worded.reason)) {
            QCOMPARE(openRefusalMessage(*refusal), worded.window);
            QCOMPARE(english::openRefusalText(*refusal), worded.commandLine);
            // Needed before the std::get below, which would throw std::bad_variant_access for an
            // entry that holds a refusal.
            return;
        }
        const SaveFailure& failure = std::get<SaveFailure>(worded.reason);
        // A failed QCOMPARE returns from the function, so a wrong window text hides the result for
        // the command line of the same entry.
        QCOMPARE(saveFailureMessage(failure), worded.window);
        QCOMPARE(english::saveFailureText(failure), worded.commandLine);
    }
};

Q_DECLARE_METATYPE(tandrel::FileFault)

QTEST_GUILESS_MAIN(ParamFileReasonsTest)
#include "tst_param_file_reasons.moc"
