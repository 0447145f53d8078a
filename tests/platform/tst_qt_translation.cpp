// Qt's own texts in Japanese: the buttons of the file dialogs and message boxes.

#include "platform/qt/qt_translation.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace tandrel;

class QtTranslationTest : public QObject {
    Q_OBJECT

private slots:
    // Without the file nothing is installed and the texts stay as they were.
    void aMissingFileChangesNothing()
    {
        QVERIFY(!installJapaneseQtTexts({QStringLiteral("/nonexistent/translations")}));
        QMessageBox box;
        QCOMPARE(box.addButton(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
    }

    void theButtonsSpeakJapaneseWhateverTheLocale()
    {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_ja.qm")))
            QSKIP("qtbase_ja.qm is not installed (Debian: qt6-translations-l10n)");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The first folder that has them: none beside the test program, Qt's own.
        QVERIFY(installJapaneseQtTexts({QStringLiteral("/nonexistent/translations"), folder}));
        QMessageBox box;
        QCOMPARE(box.addButton(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
                 QStringLiteral("ファイル名(&N):"));
    }
};

QTEST_MAIN(QtTranslationTest)
#include "tst_qt_translation.moc"
