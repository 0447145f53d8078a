#include "platform/qt/qt_file_dialog.h"

#include "platform/api/control_error.h"
#include "platform/qt/user_settings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

namespace tandrel {

namespace {

// The extension of the filter's first pattern: "mdb" of "Access ﾌｧｲﾙ(*.mdb)|*.mdb".
QString firstExtension(const QString& filter)
{
    const QString pattern = filter.section(QLatin1Char('|'), 1, 1).section(QLatin1Char(';'), 0, 0);
    const QString extension = pattern.mid(2);
    return pattern.startsWith(QLatin1String("*.")) && !extension.isEmpty()
                   && !extension.contains(QLatin1Char('*')) && !extension.contains(QLatin1Char('?'))
               ? extension
               : QString();
}

// The first of the folders that exists: the one shown last in this run, the one saved from an
// earlier run, the user's documents, the home folder.
QString startFolder(const QString& shownLast)
{
    const QStringList candidates{
        shownLast, openUserSettings()->value(setting::kDialogFolder).toString(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
    for (const QString& folder : candidates) {
        if (!folder.isEmpty() && QDir(folder).exists())
            return folder;
    }
    return QDir::homePath();
}

// The save dialog asks before it replaces a file the operator did not name as it stands: one
// whose extension the dialog added to the typed name ("set1" typed, set1.mdb there). A name
// chosen as it stands is taken without a question, as the control this stands in for does.
class DialogAskingBeforeReplace : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QString added = existingFileWithAddedSuffix();
        if (!added.isEmpty() && !replaceConfirmed(added))
            return;
        QFileDialog::accept();
    }

private:
    // The chosen file when it exists and its name is not the one typed: the dialog added the
    // extension, and its list then selects that file by itself. Qt's own dialog only: a native
    // one shows no typed name.
    QString existingFileWithAddedSuffix() const
    {
        const auto* typed = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QStringList chosen = selectedFiles();
        if (!typed || chosen.size() != 1)
            return {};
        const QFileInfo file(chosen.constFirst());
        const bool added = file.fileName() != QFileInfo(typed->text()).fileName();
        return added && file.exists() && !file.isDir() ? chosen.constFirst() : QString();
    }

    // The question Qt's own dialog asks before it replaces a file, in Japanese whatever texts
    // are installed; "いいえ" keeps the file and the dialog.
    bool replaceConfirmed(const QString& path)
    {
        QMessageBox question(QMessageBox::Warning, windowTitle(),
                             QStringLiteral("%1 は既に存在します。\n置き換えますか?")
                                 .arg(QFileInfo(path).fileName()),
                             QMessageBox::Yes | QMessageBox::No, this);
        question.setDefaultButton(QMessageBox::No);
        question.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
        question.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
        return question.exec() == QMessageBox::Yes;
    }
};

} // namespace

QtFileDialog::QtFileDialog(QWidget* parent) : m_parent(parent) {}

void QtFileDialog::setFileName(const QString& fileName)
{
    m_fileName = fileName;
}
QString QtFileDialog::fileName() const
{
    return m_fileName;
}
void QtFileDialog::setDialogTitle(const QString& title)
{
    m_title = title;
}
void QtFileDialog::setCancelError(bool cancelError)
{
    m_cancelError = cancelError;
}
void QtFileDialog::setFilter(const QString& filter)
{
    m_filter = filter;
}
void QtFileDialog::showSave()
{
    show(Mode::Save);
}
void QtFileDialog::showOpen()
{
    show(Mode::Open);
}

QStringList QtFileDialog::nameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& patterns = parts[i + 1];
        // QFileDialog takes the patterns from the last brackets of the text, separated by spaces.
        const QString bracketed = QLatin1Char('(') + patterns + QLatin1Char(')');
        const QString spaced = QLatin1Char('(')
                               + QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' '))
                               + QLatin1Char(')');
        if (description.endsWith(bracketed))
            filters << description.chopped(bracketed.size()) + spaced;
        else
            filters << description + QLatin1Char(' ') + spaced;
    }
    return filters;
}

void QtFileDialog::show(Mode mode)
{
    DialogAskingBeforeReplace dialog(m_parent, m_title);
    dialog.setAcceptMode(mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = nameFilters(m_filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (mode == Mode::Save)
        dialog.setDefaultSuffix(firstExtension(m_filter));
    dialog.setDirectory(startFolder(m_directory));
    if (!m_fileName.isEmpty())
        dialog.selectFile(m_fileName);

    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    m_directory = dialog.directory().absolutePath();
    m_fileName = chosen ? dialog.selectedFiles().constFirst() : QString();
    if (chosen)
        openUserSettings()->setValue(setting::kDialogFolder, QFileInfo(m_fileName).absolutePath());
    if (!chosen && m_cancelError)
        throw ControlError{ControlFault::Cancelled};
}

} // namespace tandrel
