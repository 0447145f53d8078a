// The save: the click of Command2, the dialog step and the writer of the parameter file.

#include "app/common_messages.h"
#include "app/frm_tandrel.h"
#include "store/param_file_dialog.h"
#include "store/param_file_write.h"

#include <exception>

namespace tandrel {

void frmTandrel::Command2_Click()
{
    const QString path = AskSaveFileName();
    if (!path.isEmpty())
        File_Output(path);
}

// Only asks: an existing file of the chosen name stays untouched until a complete new file
// replaces it.
QString frmTandrel::AskSaveFileName()
{
    prepareParamFileDialog(m_dialog, QStringLiteral("保存"));
    m_dialog.showSave();
    const QString path = m_dialog.fileName();
    if (path.isEmpty())
        return {};
    m_dialog.setFileName(QString());
    return path;
}

void frmTandrel::File_Output(const QString& FileName)
{
    const QString station = m_view.text(TextBox::Station);
    if (station.isEmpty()) {
        m_view.msgBox(kStationRequired);
        return;
    }
    StationId = station;

    try {
        writeParamFile(FileName, ParamData, StationId);
    } catch (const std::exception&) {
        m_view.msgBox(QStringLiteral("エラー発生"));
        return;
    }
    m_view.msgBox(QStringLiteral("保存完了"));
}

} // namespace tandrel
