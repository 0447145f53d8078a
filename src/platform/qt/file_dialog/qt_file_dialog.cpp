#include "platform/qt/qt_file_dialog.h"

#include "platform/api/control_error.h"
#include "platform/qt/user_settings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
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
    QFileDialog dialog(m_parent, m_title);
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
