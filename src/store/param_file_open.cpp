// The open: the click of Command3.

#include "app/frm_tandrel.h"
#include "store/param_file_dialog.h"
#include "store/param_file_reader.h"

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

// The file is read and checked whole before anything is applied, so a file refused for any
// reason leaves the value table and the log exactly as they were.
void frmTandrel::Command3_Click()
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
        m_view.msgBox(QStringLiteral("ファイルを読み込めません。\r\n") + read.refusal);
        return;
    }
    QString lines;
    for (const LoadedCell& cell : read.content->cells) {
        ParamData.set(cell.number, cell.linkRange, cell.value);
        lines += loadedLine(cell);
    }
    if (!lines.isEmpty())
        m_view.appendLog(lines);
}

} // namespace tandrel
