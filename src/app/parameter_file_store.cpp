#include "app/parameter_file_store.h"

#include "app/param_file_text.h"
#include "param_file_dialog.h"
#include "store/param_file_reader.h"
#include "store/param_file_writer.h"
#include "typed_text_messages.h"

#include <QFileInfo>

namespace tandrel {

namespace {

// The log line of one loaded value: the number with the blank of its sign, two blanks, the value.
QString loadedLine(const LoadedCell& cell)
{
    return QLatin1Char(' ') + QString::number(cell.number) + QStringLiteral("  ") + cell.value
           + QStringLiteral("\r\n");
}

} // namespace

ParameterFileStore::ParameterFileStore(View& view, FileDialog& dialog, ValueTable& values)
    : m_view(view), m_dialog(dialog), m_values(values)
{
}

void ParameterFileStore::save()
{
    const QString path = askSaveFileName();
    if (!path.isEmpty())
        saveTo(path);
}

// Only asks: an existing file of the chosen name stays untouched until a complete new file
// replaces it.
QString ParameterFileStore::askSaveFileName()
{
    prepareParamFileDialog(m_dialog, QStringLiteral("保存"));
    m_dialog.showSave();
    const QString path = m_dialog.fileName();
    if (path.isEmpty())
        return {};
    m_dialog.setFileName(QString());
    return path;
}

void ParameterFileStore::saveTo(const QString& path)
{
    const QString station = m_view.text(TextBox::Station);
    if (station.isEmpty()) {
        m_view.msgBox(kStationRequired);
        return;
    }
    if (const std::optional<SaveFailure> failure = writeParamFile(path, m_values, station)) {
        m_view.msgBox(saveFailureMessage(*failure));
        return;
    }
    m_view.msgBox(QStringLiteral("保存完了"));
}

// The file is read and checked whole before anything is applied.
void ParameterFileStore::open()
{
    QString path;
    for (;;) {
        prepareParamFileDialog(m_dialog, QStringLiteral("開く"));
        m_dialog.showOpen();
        path = m_dialog.fileName();
        if (path.isEmpty())
            return;
        if (QFileInfo(path).isFile())
            break;
        m_view.msgBox(QStringLiteral("ファイルが見つかりません"));
    }

    const ParamFileRead read = readParamFile(path);
    if (!read.content) {
        m_view.msgBox(openRefusalMessage(read.refusal));
        return;
    }
    QString lines;
    for (const LoadedCell& cell : read.content->cells) {
        m_values.set(cell.number, cell.linkRange, cell.value);
        lines += loadedLine(cell);
    }
    if (!lines.isEmpty())
        m_view.appendLog(lines);
}

} // namespace tandrel
