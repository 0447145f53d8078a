// The save of the value table to a parameter file, through the window on fake adapters.

#include "param_file_test_data.h"

#include "model/param_catalogue.h"
#include "support/external_readers.h"
#include "support/node_kind.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

// The first line of the window's message when the file system is the cause; the tests append the
// second line. A station that is too long gives the same words without the line break, so that
// case is written out in its own table.
const QString kSaveError = QStringLiteral("エラー発生\r\n");

// A unix socket's node at `path`, which stays when the socket is closed.
bool makeSocketNode(const QString& path)
{
    // Zeroed so that the path ends in a null byte: the memcpy below copies the name without its
    // terminator.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // `>=` and not `>`, to keep one byte for the terminator: with a sun_path of 108 bytes, as on
    // Linux, a name of 107 bytes is the longest accepted.
    if (std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // It is bind that creates the node in the file system; no listen is needed for that. The test
    // on `socket` comes first so that bind is not called with -1.
    const bool bound =
        socket >= 0
        && ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Closing the descriptor does not unlink the node. It goes when the test's temporary folder is
    // removed.
    if (socket >= 0)
        ::close(socket);
    return bound;
}

// A small tmpfs mounted on `folder` in a mount namespace of this process alone, so that nothing
// outlives the test. False where mounting is not permitted.
bool mountSmallFileSystem(const QString& folder)
{
    // Static, so the process leaves its old namespace once and later calls reuse the result, be it
    // success or refusal. Making "/" private recursively is what keeps the mounts from propagating
    // back: a new namespace starts with the propagation settings of the old one.
    static const bool ownNamespace =
        ::unshare(CLONE_NEWNS) == 0
        && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    // The first argument is a mere label, as a tmpfs has no device behind it. The folder must
    // exist already, because it serves as the mount point.
    return ownNamespace
           && ::mount("tandrel-test", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=16k")
                  == 0;
}

} // namespace

// Each test drives the window as a user would: fill cells and the station box, answer the file
// dialog, click Save. It then checks the messages shown, the file read back from disk, and what
// else lies in the folder. The two folders are made anew for every row, so no test sees another's
// files.
class ParamFileSaveTest : public QObject {
    Q_OBJECT

    const QString m_systemTemp = QDir::tempPath();
    // Assigning a new folder destroys the previous QTemporaryDir, which removes that folder with
    // its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_scratchDir;

    // The answer is queued before the click because the click runs the dialog. The path is
    // returned whether or not the save succeeded, so the caller has to check the messages or the
    // file.
    QString save(Window& window, const QString& name = QStringLiteral("params.mdb"))
    {
        const QString path = m_dir->filePath(name);
        window.dialog.answers << path;
        window.view.click(Button::Save);
        return path;
    }

    // Opens the file anew from disk, so the tests see what was written and not the window's own
    // values.
    static jet::Table savedTable(const QString& path)
    {
        return jet::Database::open(path).readTable(QStringLiteral("設定値"));
    }

    // One text per column, so that a comparison checks name, type, size and order at once and a
    // failure shows the column that differs.
    static QStringList columnTexts(const test::MdbReaderTable& table)
    {
        QStringList columns;
        for (const test::MdbReaderColumn& column : table.columns)
            columns << QStringLiteral("%1 %2 %3").arg(column.name, column.type).arg(column.size);
        return columns;
    }

    // Hidden entries are included so that a leftover with a leading dot is noticed too. Without
    // QDir::System the list leaves out FIFOs, sockets and devices; the test on such nodes checks
    // them through nodeKind.
    QStringList filesInFolder() const
    {
        return QDir(m_dir->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    // QTest runs this before each row of each test.
    void init()
    {
        // Uses the temporary path read when the test object was made. Asking QDir::tempPath() here
        // would give the scratch folder set by the previous row, and the new folders would land
        // inside it.
        const QString folderTemplate = m_systemTemp + QStringLiteral("/tst_param_file_save-XXXXXX");
        m_dir = std::make_unique<QTemporaryDir>(folderTemplate);
        // The save's scratch files go to a folder of this test, which then sees them all.
        m_scratchDir = std::make_unique<QTemporaryDir>(folderTemplate);
        // QDir::tempPath() reads TMPDIR on Unix. It has to be set before the window saves.
        qputenv("TMPDIR", m_scratchDir->path().toLocal8Bit());
    }
    // Runs after each row, so a save that leaves a scratch file behind fails its test, also where
    // the save itself was refused.
    void cleanup() { QVERIFY(QDir(m_scratchDir->path()).isEmpty()); }

    // A symbolic link is never followed, dangling or not: its target may lie anywhere. The save
    // is refused, and the link and what it names stay as they were.
    void aLinkIsRefused_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("to a file") << false;
        QTest::newRow("dangling") << true;
    }
    void aLinkIsRefused()
    {
        QFETCH(bool, dangling);
        // In the dangling case this path is only named, not created, so the link points to
        // nothing.
        const QString file = m_dir->filePath(QStringLiteral("params.mdb"));
        const QString link = m_dir->filePath(QStringLiteral("link.mdb"));
        if (!dangling)
            QVERIFY(QFile::copy(fixture(QStringLiteral("paramfile/full-read.mdb")), file));
        QVERIFY(QFile::link(file, link));
        Window window;
        window.view.setText(TextBox::Station, QStringLiteral("01"));
        save(window, QStringLiteral("link.mdb"));

        // The same message is expected for both rows: it is the link itself that is refused,
        // whatever it points to.
        QCOMPARE(window.messageTexts(),
                 QStringList{kSaveError + QStringLiteral("シンボリックリンクには保存しません。")});
        QVERIFY(QFileInfo(link).isSymLink());
        // QFileInfo::exists would be true in the dangling case if the save had written through the
        // link and created its target.
        QCOMPARE(QFileInfo::exists(file), !dangling);
        // The target still has the rows of the copied fixture. A save from this window, where no
        // value was set, would have left a table without rows.
        if (!dangling)
            QCOMPARE(savedTable(file).rows.size(), fullReadRows().size());
    }

    void theTableHasTheEightFieldsInOrder()
    {
        Window window;
        window.view.setText(TextBox::Station, QStringLiteral("01"));
        const QString path = save(window);
        QCOMPARE(jet::Database::open(path).userTables(), QStringList{QStringLiteral("設定値")});
        const jet::Table table = savedTable(path);

        QStringList fields;
        // The size is compared for text fields only; any other type is written as 0, which is why
        // the expected ﾊﾟﾗﾒｰﾀ entry ends in 0.
        for (const jet::FieldDef& field : table.fields)
            fields << QStringLiteral("%1 %2 %3")
                          .arg(field.name)
                          .arg(int(field.type))
                          .arg(field.type == jet::FieldType::Text ? field.size : 0);
        auto text = [](const char* name, int size) {
            return QStringLiteral("%1 %2 %3")
                .arg(QString::fromUtf8(name))
                .arg(int(jet::FieldType::Text))
                .arg(size);
        };
        QCOMPARE(fields, QStringList({text("機能", 20),
                                      QStringLiteral("ﾊﾟﾗﾒｰﾀ %1 0").arg(int(jet::FieldType::Long)),
                                      text("名称", 50), text("読出", 2), text("書込", 2),
                                      text("ﾘﾝｸﾊﾟﾗﾒｰﾀ", 2), text("局番", 2), text("設定値", 6)}));
        // With every cell empty the table is there without rows.
        QVERIFY(table.rows.empty());
        QCOMPARE(window.messageTexts(), QStringList{QStringLiteral("保存完了")});
    }

    // After a complete read the file holds exactly the rows an independent writer made for the
    // same values: order by catalogue range, nulls where the catalogue lists no number.
    void aFullReadSavesTheReferenceRows()
    {
        // These rows serve twice: they fill the window's cells and are the expected content of the
        // saved file.
        const QList<ReferenceRow> reference = fullReadRows();
        Window window;
        for (const ReferenceRow& row : reference)
            window.window.values().set(row.number, row.linkRange, row.value);
        // Cells outside the saved ranges and columns stay out of the file.
        window.window.values().set(5, 1, QStringLiteral("0001"));
        window.window.values().set(5, 4, QStringLiteral("0004"));
        window.window.values().set(100, 0, QStringLiteral("0100"));
        window.window.values().set(901, 9, QStringLiteral("0901"));
        window.window.values().set(5, 10, QStringLiteral("0010"));
        window.view.setText(TextBox::Station, QStringLiteral("01"));
        const QString path = save(window);

        QCOMPARE(window.messageTexts(), QStringList{QStringLiteral("保存完了")});
        // Both sides become lists of texts, rows in file order. Had one of the five extra cells
        // been saved, it would appear as an additional row and break the match.
        QCOMPARE(tableTexts(savedTable(path)), tableTexts(reference));
        // Nothing but the finished file may remain in the folder, so a temporary file beside it
        // would be noticed here.
        QCOMPARE(filesInFolder(), QStringList{QStringLiteral("params.mdb")});
    }

    // Debian's mdbtools and the npm mdb-reader see in a saved file what they see in the reference
    // file of an independent writer: the one table, its schema, and every row with its nulls.
    void independentReadersSeeTheReferenceFile()
    {
        const QString referenceFile = fixture(QStringLiteral("paramfile/full-read.mdb"));
        Window window;
        for (const ReferenceRow& row : fullReadRows())
            window.window.values().set(row.number, row.linkRange, row.value);
        window.view.setText(TextBox::Station, QStringLiteral("01"));
        const QString path = save(window);
        const QString table = QStringLiteral("設定値");

        // The external readers report trouble by throwing; the catch below turns that into a
        // failed test that carries the reader's own words.
        try {
            QCOMPARE(test::mdbVersion(path), QStringLiteral("JET4"));
            QCOMPARE(test::mdbTables(path), QStringList{table});
            // Both files go through the same reader and the outputs are compared with each other,
            // so the test does not depend on how the tool formats them.
            QCOMPARE(test::mdbSchema(path, table), test::mdbSchema(referenceFile, table));
            QCOMPARE(test::mdbExport(path, table), test::mdbExport(referenceFile, table));

            // The second reader gives columns, row count and rows separately, so a failure tells
            // which of them differs.
            const test::MdbReaderTable saved = test::mdbReaderTable(path, table);
            const test::MdbReaderTable reference = test::mdbReaderTable(referenceFile, table);
            QCOMPARE(saved.tables, QStringList{table});
            QCOMPARE(columnTexts(saved), columnTexts(reference));
            QCOMPARE(saved.rowCount, reference.rowCount);
            QCOMPARE(saved.rows, reference.rows);
        } catch (const test::ExternalReaderError& error) {
            QFAIL(error.what());
        }
    }

    // Every cell of the six ranges filled: 310 rows in walking order, 900..905 after range 3,
    // the station taken from the ID box at the moment of saving.
    void everyCellOfTheRangesGivesThreeHundredTenRows()
    {
        Window window;
        QStringList expectedOrder;
        for (const CatalogueRange& range : catalogueRanges()) {
            for (int number = range.first; number <= range.last; ++number) {
                // Each cell holds its own number as four upper-case hex digits, 160 as "00A0" and
                // 900 as "0384". A row's value can then be checked from the row alone, and a value
                // that slipped into another row is found.
                window.window.values().set(
                    number, range.linkRange,
                    QStringLiteral("%1").arg(number, 4, 16, QLatin1Char('0')).toUpper());
                expectedOrder << QStringLiteral("%1/%2").arg(number).arg(range.linkRange);
            }
        }
        // The leading zero matters: the station must come back as the text "07" and not as a
        // number.
        window.view.setText(TextBox::Station, QStringLiteral("07"));
        const jet::Table table = savedTable(save(window));

        QCOMPARE(table.rows.size(), std::size_t(310));
        QStringList order;
        for (const QStringList& row : tableTexts(table)) {
            // Index 1 is the parameter number and 5 the link range, which together give a key such
            // as "160/2"; 6 is the station and 7 the value.
            order << row[1] + QLatin1Char('/') + row[5];
            QCOMPARE(row[6], QStringLiteral("07"));
            QCOMPARE(row[7],
                     QStringLiteral("%1").arg(row[1].toInt(), 4, 16, QLatin1Char('0')).toUpper());
        }
        // Must come before the lookup below, which takes a position in the expected order as a
        // position in the saved table.
        QCOMPARE(order, expectedOrder);
        const QStringList row160 =
            rowTexts(table.rows[std::size_t(expectedOrder.indexOf(QStringLiteral("160/2")))]);
        // Columns 3 to 5 are 読出, 書込 and ﾘﾝｸﾊﾟﾗﾒｰﾀ, so this checks the two codes and the link range
        // written for parameter 160 of range 2.
        QCOMPARE(row160.mid(3, 3),
                 QStringList({QStringLiteral("00"), QStringLiteral("80"), QStringLiteral("2")}));
    }

    void anExistingFileIsReplacedWithoutAQuestion()
    {
        const QString path = m_dir->filePath(QStringLiteral("params.mdb"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Content that is no database, so a save that first tried to read the old file would fail
        // here.
        old.write("not a database");
        old.close();
        Window window;
        window.window.values().set(0, 0, QStringLiteral("0064"));
        window.view.setText(TextBox::Station, QStringLiteral("01"));
        save(window);

        // The dialog appeared once, for the file name; together with the single message this shows
        // that no question about overwriting came up.
        QCOMPARE(window.dialog.shown, 1);
        QCOMPARE(window.messageTexts(), QStringList{QStringLiteral("保存完了")});
        // One cell was filled, so one row is expected, and nothing of the old content remains.
        QCOMPARE(savedTable(path).rows.size(), std::size_t(1));
        QCOMPARE(filesInFolder(), QStringList{QStringLiteral("params.mdb")});
    }

    void theDialogAsksForAnAccessFile()
    {
        Window window;
        // A name from an earlier use of the dialog. The last check of this test expects it to be
        // gone after a completed save.
        window.dialog.setFileName(QStringLiteral("left over"));
        window.view.click(Button::Save); // cancelled: no answer prepared

        QCOMPARE(window.dialog.lastTitle, QStringLiteral("保存"));
        QCOMPARE(window.dialog.lastFilter, QStringLiteral("Access ﾌｧｲﾙ(*.mdb)|*.mdb"));
        // Cancelling is silent: no message and no file, although the station has not been entered
        // yet.
        QVERIFY(window.view.messages.isEmpty());
        QVERIFY(filesInFolder().isEmpty());

        window.view.setText(TextBox::Station, QStringLiteral("01"));
        save(window);
        QCOMPARE(window.dialog.fileName(), QString());
    }

    // A save that cannot finish leaves an existing file byte for byte and nothing beside it.
    void aRefusedSaveKeepsTheExistingFile_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty ID") << ""
                                  << "0064" << false << "ID番号が必要です。";
        // The 局番 field takes two characters, so "001" does not fit. The window shows the bare
        // error line here, without a cause.
        QTest::newRow("three-character station") << "001"
                                                 << "0064" << false << "エラー発生";
        // The reason names the parameter: the file would not open again with that value.
        QTest::newRow("seven-character value")
            << "01"
            << "1234567" << false
            << "保存できません。\r\nPr.0（ﾘﾝｸﾊﾟﾗﾒｰﾀ 0）の設定値: 6 文字を超えています。";
        // U+001A is a control character. The value has four characters, so its length is not what
        // gets it refused.
        QTest::newRow("control character in the value")
            << "01" << QStringLiteral("00\u001A0") << false
            << "保存できません。\r\nPr.0（ﾘﾝｸﾊﾟﾗﾒｰﾀ 0）の設定値: 制御文字があります。";
        // The folder stays writable, so the system would allow a rename over the file. The
        // expected message requires that the file's own permission counts.
        QTest::newRow("read-only file")
            << "01"
            << "0064" << true << "エラー発生\r\n書き込みが許可されていません。";
    }
    void aRefusedSaveKeepsTheExistingFile()
    {
        QFETCH(QString, id);
        QFETCH(QString, value);
        QFETCH(bool, readOnly);
        QFETCH(QString, message);
        const QString path = m_dir->filePath(QStringLiteral("params.mdb"));
        QVERIFY(QFile::copy(fixture(QStringLiteral("paramfile/full-read.mdb")), path));
        // Set in both cases because QFile::copy carries over the fixture's permissions: a
        // read-only fixture would make the other rows fail for the wrong reason.
        QVERIFY(QFile::setPermissions(path, readOnly ? QFile::ReadOwner
                                                     : QFile::ReadOwner | QFile::WriteOwner));
        // Taken after all preparation, so that any later difference comes from the save.
        const QByteArray before = fileBytes(path);

        Window window;
        window.window.values().set(0, 0, value);
        window.view.setText(TextBox::Station, id);
        save(window);

        QCOMPARE(window.messageTexts(), QStringList{message});
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(filesInFolder(), QStringList{QStringLiteral("params.mdb")});
    }

    // A FIFO, a device or a socket is never replaced by a file, also through a link; only the
    // message is shown.
    void aTargetThatIsNoRegularFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("throughALink");
        QTest::addColumn<QString>("cause");
        const QString noFile = QStringLiteral("通常のファイルではありません。");
        const QString aLink = QStringLiteral("シンボリックリンクには保存しません。");
        QTest::newRow("FIFO") << "fifo" << false << noFile;
        QTest::newRow("character device") << "device" << false << noFile;
        QTest::newRow("socket") << "socket" << false << noFile;
        // Through a link the expected cause is the link and not the kind of node behind it.
        QTest::newRow("link to a FIFO") << "fifo" << true << aLink;
        QTest::newRow("link to a character device") << "device" << true << aLink;
    }
    void aTargetThatIsNoRegularFileIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(bool, throughALink);
        QFETCH(QString, cause);
        QString node = m_dir->filePath(QStringLiteral("node.mdb"));
        if (kind == QLatin1String("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(node).constData(), 0600) == 0);
        else if (kind == QLatin1String("socket"))
            QVERIFY(makeSocketNode(node));
        else
            node = QStringLiteral("/dev/null");
        const mode_t before = nodeKind(node);
        // Guards the preparation: the node must exist and be something other than a regular file,
        // or the comparison at the end would prove nothing.
        QVERIFY(before != 0 && before != S_IFREG);
        QString target = node;
        if (throughALink) {
            target = m_dir->filePath(QStringLiteral("link.mdb"));
            QVERIFY(QFile::link(node, target));
        }
        const QStringList files = filesInFolder();

        Window window;
        window.window.values().set(0, 0, QStringLiteral("0064"));
        window.view.setText(TextBox::Station, QStringLiteral("01"));
        // Does not use save(), which takes a name inside the test's folder, while the target may
        // be /dev/null.
        window.dialog.answers << target;
        window.view.click(Button::Save);

        QCOMPARE(window.messageTexts(), QStringList{kSaveError + cause});
        // Had the save replaced the node by a database, its kind would now be that of a regular
        // file.
        QCOMPARE(nodeKind(node), before);
        QCOMPARE(filesInFolder(), files);
    }

    // The cause of a failing save on a second line; what was there stays as it was.
    void aSaveThatFailsSaysWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mounted"); // a file system of 16 KiB under the file's folder
        QTest::addColumn<QString>("cause");
        // 300 letters and the extension make 304 characters, more than the 255 bytes that common
        // file systems allow for a name.
        QTest::newRow("name too long") << QString(300, u'a') + QStringLiteral(".mdb") << ""
                                       << "ファイル名が長すぎます。";
        QTest::newRow("a full disk") << "disk/params.mdb"
                                     << "read-write"
                                     << "ディスクの空き容量がありません。";
        QTest::newRow("a read-only file system") << "disk/params.mdb"
                                                 << "read-only"
                                                 << "読み取り専用のファイルシステムです。";
    }
    void aSaveThatFailsSaysWhy()
    {
        QFETCH(QString, name);
        QFETCH(QString, mounted);
        QFETCH(QString, cause);
        const QString path = m_dir->filePath(name);
        const QString folder = QFileInfo(path).absolutePath();
        // Creates the "disk" folder that serves as the mount point; for the other row the folder
        // exists and the call simply succeeds.
        QVERIFY(QDir().mkpath(folder));
        // The mount must come before the old file is written, or it would hide that file. Without
        // the right to mount, the row is skipped and not failed.
        if (!mounted.isEmpty() && !mountSmallFileSystem(folder))
            QSKIP("mounting a small file system is not permitted here");
        QFile old(path);
        // With the name that is too long the open fails and no old file exists; the later
        // comparisons then check that none appeared.
        if (old.open(QIODevice::WriteOnly))
            old.write("the file saved before");
        // Must come before the remount: the kernel refuses to make a file system read-only while a
        // file on it is open for writing.
        old.close();
        // Made read-only only now, since the old file had to be written first.
        if (mounted == QLatin1String("read-only"))
            QCOMPARE(::mount(nullptr, QFile::encodeName(folder).constData(), nullptr,
                             MS_REMOUNT | MS_RDONLY, nullptr),
                     0);
        const QByteArray before = fileBytes(path);
        const QStringList filesBefore =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        Window window;
        // The rows of a full read, and not a single cell, so that the 16 KiB file system with the
        // old file on it has too little room for the new one.
        for (const ReferenceRow& row : fullReadRows())
            window.window.values().set(row.number, row.linkRange, row.value);
        window.view.setText(TextBox::Station, QStringLiteral("01"));
        save(window, name);

        QCOMPARE(window.messageTexts(), QStringList{kSaveError + cause});
        QCOMPARE(fileBytes(path), before);
        // A partly written file left behind by the failed save would show as an additional entry.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 filesBefore);
        // A folder cannot be removed while something is mounted on it, so this has to happen
        // before the temporary folder is deleted. If a check above fails first, the mount lasts
        // until the process and its namespace end.
        if (!mounted.isEmpty())
            QCOMPARE(::umount(QFile::encodeName(folder).constData()), 0);
    }

    // Another cause than those the window names is given in the system's words.
    void aFolderOrAMissingFolderGivesTheErrorMessage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cause");
        QTest::newRow("the name of a folder") << "folder.mdb"
                                              << "通常のファイルではありません。";
        // A missing folder has no wording of its own in the window, so the expected text is what
        // strerror says for ENOENT in the current locale.
        QTest::newRow("in a folder that does not exist")
            << "missing/params.mdb" << QString::fromLocal8Bit(std::strerror(ENOENT));
    }
    void aFolderOrAMissingFolderGivesTheErrorMessage()
    {
        QFETCH(QString, name);
        QFETCH(QString, cause);
        // Made for both rows, which is why the list of files at the end names it in the second row
        // too.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.mdb")));
        Window window;
        window.view.setText(TextBox::Station, QStringLiteral("01"));
        save(window, name);

        QCOMPARE(window.messageTexts(), QStringList{kSaveError + cause});
        // The save must not create the missing folder by itself.
        QCOMPARE(filesInFolder(), QStringList{QStringLiteral("folder.mdb")});
        // Also nothing was put into the folder that bears the chosen name, as a move onto a folder
        // might do.
        QVERIFY(QDir(m_dir->filePath(QStringLiteral("folder.mdb"))).isEmpty());
    }
};

QTEST_GUILESS_MAIN(ParamFileSaveTest)
#include "tst_param_file_save.moc"
