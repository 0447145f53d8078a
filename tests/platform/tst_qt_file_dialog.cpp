// The file dialog adapter over a real QFileDialog, answered from inside its modal loop.

#include "platform/api/control_error.h"
#include "platform/qt/qt_file_dialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace tandrel;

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
};

// Runs show() while answering the dialog it opens: choose `file`, or cancel when it is empty.
Shown answer(const std::function<void()>& show, const QString& file)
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
                 false};
        if (file.isEmpty()) {
            dialog->reject();
            return;
        }
        // A question would open inside accept(), as a child of the dialog; note it and say no.
        QTimer::singleShot(0, dialog, [&shown, dialog] {
            if (auto* question = dialog->findChild<QMessageBox*>()) {
                shown.askedAQuestion = true;
                question->reject();
            }
        });
        dialog->selectFile(file);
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

private slots:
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

    // Saving over an existing file asks nothing and adds no extension to the typed name.
    void saveChoosesAnExistingFileWithoutAQuestion()
    {
        const QString existing = m_dir.filePath(QStringLiteral("params"));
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
        QCOMPARE(shown.defaultSuffix, QString());
        QCOMPARE(adapter.fileName(), existing);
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
