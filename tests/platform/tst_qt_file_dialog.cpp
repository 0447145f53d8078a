// The file dialog adapter over a real QFileDialog, answered from inside its modal loop.

#include "platform/api/control_error.h"
#include "platform/qt/qt_file_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace tandrel;

Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// What the shown dialog looked like.
struct Shown {
    QString title;
    QStringList nameFilters;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
    bool confirmsOverwrite = true;
    QString defaultSuffix;
    bool askedAQuestion = false;
    QString folder;
    QString question; // its text and its buttons' captions, when one was asked
    QStringList questionButtons;
};

enum class Choice { Selected, Typed };

// Runs show() while answering the dialog it opens: choose `file` (selected, or its name typed in
// its folder as the operator does), or cancel when it is empty; a question the dialog asks is
// answered with `reply`.
Shown answer(const std::function<void()>& show, const QString& file,
             QMessageBox::StandardButton reply = QMessageBox::No, Choice choice = Choice::Selected)
{
    Shown shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = {dialog->windowTitle(),
                 dialog->nameFilters(),
                 dialog->acceptMode(),
                 dialog->fileMode(),
                 !dialog->testOption(QFileDialog::DontConfirmOverwrite),
                 dialog->defaultSuffix(),
                 false,
                 dialog->directory().absolutePath(),
                 QString(),
                 QStringList()};
        if (file.isEmpty()) {
            dialog->reject();
            return;
        }
        if (choice == Choice::Selected) {
            dialog->selectFile(file);
        } else {
            dialog->setDirectory(QFileInfo(file).absolutePath());
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Typed with the focus in the box, the list's selection of the file it names leaves
            // the typed text alone, as it does for the operator.
            dialog->activateWindow();
            if (!edit || !QTest::qWaitForWindowActive(dialog)) {
                dialog->reject(); // nothing typed: the test sees no choice
                return;
            }
            edit->setFocus();
            QTest::keyClicks(edit, QFileInfo(file).fileName());
        }
        // A question would open inside accept(), as a child of the dialog; note it and answer.
        QTimer::singleShot(0, dialog, [&shown, dialog, reply] {
            if (auto* question = dialog->findChild<QMessageBox*>()) {
                shown.askedAQuestion = true;
                shown.question = question->text();
                for (QAbstractButton* button : question->buttons())
                    shown.questionButtons << button->text();
                shown.questionButtons.sort();
                question->button(reply)->click();
            }
        });
        static_cast<QDialog*>(dialog)
            ->accept(); // QFileDialog::accept() checks the name as a click on its button does
        if (dialog->isVisible()) // the choice was not taken
            dialog->reject();
    });
    show();
    return shown;
}

} // namespace

class QtFileDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_documents;

    QString makeFolder(const QString& name)
    {
        const QString folder = m_dir.filePath(name);
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    // The settings file and the documents folder of a user of our own, in the test's folder.
    void initTestCase()
    {
        const QString config = makeFolder(QStringLiteral("config"));
        m_documents = makeFolder(QStringLiteral("documents"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        QFile userDirs(config + QStringLiteral("/user-dirs.dirs"));
        QVERIFY(userDirs.open(QIODevice::WriteOnly));
        userDirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(m_documents) + "\"\n");
    }

    void theFilterBecomesNameFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("nameFilters");
        QTest::newRow("patterns already in the text")
            << "Access ﾌｧｲﾙ(*.mdb)|*.mdb" << QStringList{"Access ﾌｧｲﾙ(*.mdb)"};
        QTest::newRow("patterns added") << "Text|*.txt;*.csv" << QStringList{"Text (*.txt *.csv)"};
        QTest::newRow("two pairs") << "A(*.a)|*.a|B|*.b" << QStringList{"A(*.a)", "B (*.b)"};
        QTest::newRow("none") << "" << QStringList{};
    }
    void theFilterBecomesNameFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, nameFilters);
        QCOMPARE(QtFileDialog::nameFilters(filter), nameFilters);
    }

    // Saving over an existing file asks nothing.
    void saveChoosesAnExistingFileWithoutAQuestion()
    {
        const QString existing = m_dir.filePath(QStringLiteral("params.mdb"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QtFileDialog adapter;
        adapter.setFileName(QString());
        adapter.setDialogTitle(QStringLiteral("保存"));
        adapter.setCancelError(false);
        adapter.setFilter(QStringLiteral("Access ﾌｧｲﾙ(*.mdb)|*.mdb"));

        const Shown shown = answer([&] { adapter.showSave(); }, existing);

        QCOMPARE(shown.title, QStringLiteral("保存"));
        QCOMPARE(shown.nameFilters, QStringList{QStringLiteral("Access ﾌｧｲﾙ(*.mdb)")});
        QCOMPARE(shown.acceptMode, QFileDialog::AcceptSave);
        QVERIFY(!shown.confirmsOverwrite);
        QVERIFY(!shown.askedAQuestion);
        QCOMPARE(adapter.fileName(), existing);
    }

    // A name typed without an extension gets the filter's, so that the open dialog's filter
    // shows the file; a name with one is kept as typed.
    void saveAddsTheExtensionToANameWithoutOne_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        // clang-format off
        QTest::newRow("no extension") << "drive01" << "drive01.mdb";
        QTest::newRow("the filter's") << "drive01.mdb" << "drive01.mdb";
        QTest::newRow("another") << "drive01.bak" << "drive01.bak";
        // clang-format on
    }
    void saveAddsTheExtensionToANameWithoutOne()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QtFileDialog adapter;
        adapter.setFilter(QStringLiteral("Access ﾌｧｲﾙ(*.mdb)|*.mdb"));
        const Shown shown = answer([&] { adapter.showSave(); }, m_dir.filePath(typed));
        QCOMPARE(shown.defaultSuffix, QStringLiteral("mdb"));
        QCOMPARE(adapter.fileName(), m_dir.filePath(saved));

        const Shown opened = answer([&] { adapter.showOpen(); }, m_dir.filePath(typed));
        QCOMPARE(opened.defaultSuffix, QString());
        QCOMPARE(adapter.fileName(), m_dir.filePath(typed));
    }

    // A typed name that becomes an existing file's only by the extension added is asked about:
    // "いいえ" keeps the file and the dialog open, "はい" takes it.
    void aNameThatBecomesAnExistingFileIsAskedAbout_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("reply");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("いいえ") << QMessageBox::No << QString();
        QTest::newRow("はい") << QMessageBox::Yes << QStringLiteral("set1.mdb");
    }
    void aNameThatBecomesAnExistingFileIsAskedAbout()
    {
        QFETCH(QMessageBox::StandardButton, reply);
        QFETCH(QString, chosen);
        QFile file(m_dir.filePath(QStringLiteral("set1.mdb")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
        file.close();
        QtFileDialog adapter;
        adapter.setDialogTitle(QStringLiteral("保存"));
        adapter.setFilter(QStringLiteral("Access ﾌｧｲﾙ(*.mdb)|*.mdb"));

        const Shown shown = answer([&] { adapter.showSave(); },
                                   m_dir.filePath(QStringLiteral("set1")), reply, Choice::Typed);

        QVERIFY(shown.askedAQuestion);
        QCOMPARE(shown.question, QStringLiteral("set1.mdb は既に存在します。\n置き換えますか?"));
        QCOMPARE(shown.questionButtons, QStringList({"いいえ", "はい"}));
        // After "いいえ" the dialog was still open; the test cancelled it.
        QCOMPARE(adapter.fileName(), chosen.isEmpty() ? QString() : m_dir.filePath(chosen));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("kept"));
    }

    // The first time in the documents folder; then, in this run and the next (a new adapter),
    // where the last file was chosen; in the documents folder again once that folder is gone.
    void theDialogsStartInTheFolderUsedLast()
    {
        // The cases before chose files too: this one starts as a first run does.
        QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tandrel/Tandrel.ini");
        const QString filter = QStringLiteral("Access ﾌｧｲﾙ(*.mdb)|*.mdb");
        QtFileDialog first;
        first.setFilter(filter);
        const QString site = makeFolder(QStringLiteral("site"));
        QCOMPARE(answer([&] { first.showSave(); }, site + "/drive01.mdb").folder, m_documents);
        QCOMPARE(answer([&] { first.showOpen(); }, QString()).folder, site);

        QtFileDialog nextRun;
        nextRun.setFilter(filter);
        QCOMPARE(answer([&] { nextRun.showOpen(); }, QString()).folder, site);

        QVERIFY(QDir(site).removeRecursively());
        QtFileDialog afterwards;
        QCOMPARE(answer([&] { afterwards.showOpen(); }, QString()).folder, m_documents);
    }

    // A settings file that cannot be read or written (here a folder stands in its place) changes
    // nothing else: the dialog opens in the documents folder and the choice is taken.
    void aBrokenSettingsFileChangesNothingElse()
    {
        const QString settings = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tandrel/Tandrel.ini";
        QFile::remove(settings);
        QVERIFY(QDir().mkpath(settings));
        const QString site = makeFolder(QStringLiteral("broken-site"));
        QtFileDialog adapter;
        adapter.setFilter(QStringLiteral("Access ﾌｧｲﾙ(*.mdb)|*.mdb"));
        QCOMPARE(answer([&] { adapter.showSave(); }, site + "/drive02").folder, m_documents);
        QCOMPARE(adapter.fileName(), site + "/drive02.mdb");
        QVERIFY(QDir(settings).removeRecursively());
    }

    // The open dialog takes a name that does not exist; the caller tells the user.
    void openTakesANameThatDoesNotExist()
    {
        const QString missing = m_dir.filePath(QStringLiteral("missing.mdb"));
        QtFileDialog adapter;
        adapter.setDialogTitle(QStringLiteral("開く"));

        const Shown shown = answer([&] { adapter.showOpen(); }, missing);

        QCOMPARE(shown.title, QStringLiteral("開く"));
        QCOMPARE(shown.acceptMode, QFileDialog::AcceptOpen);
        QCOMPARE(shown.fileMode, QFileDialog::AnyFile);
        QCOMPARE(adapter.fileName(), missing);
    }

    void aCancelEmptiesTheNameOrRaisesTheCancelError()
    {
        QtFileDialog adapter;
        adapter.setFileName(QStringLiteral("before.mdb"));
        answer([&] { adapter.showOpen(); }, QString());
        QCOMPARE(adapter.fileName(), QString());

        adapter.setCancelError(true);
        std::optional<ControlFault> fault;
        answer(
            [&] {
                try {
                    adapter.showSave();
                } catch (const ControlError& error) {
                    fault = error.fault;
                }
            },
            QString());
        QCOMPARE(fault, ControlFault::Cancelled);
    }
};

QTEST_MAIN(QtFileDialogTest)
#include "tst_qt_file_dialog.moc"
