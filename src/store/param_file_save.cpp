// The save: the click of Command2, the dialog step and the writer of the parameter file.

#include "app/common_messages.h"
#include "app/frm_tandrel.h"
#include "platform/jet/jet.h"
#include "store/file_replacement.h"
#include "store/param_file_dialog.h"
#include "store/param_file_format.h"
#include "store/param_file_rows.h"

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

// The database is built whole in memory and replaces the chosen file only once it is complete,
// so a refused row, a full disk or a crash leaves that file as it was and no partial file behind.
void frmTandrel::File_Output(const QString& FileName)
{
    const QString station = m_view.text(TextBox::Station);
    if (station.isEmpty()) {
        m_view.msgBox(kStationRequired);
        return;
    }
    StationId = station;

    try {
        jet::NewDatabase database;
        jet::NewTable& table = database.createTable(param_file::kTable, param_file::fields());
        for (const jet::Row& row : paramFileRows(ParamData, StationId))
            table.append(row);
        ensureReplaceable(FileName);
        database.write(FileName);
    } catch (const std::exception&) {
        m_view.msgBox(QStringLiteral("エラー発生"));
        return;
    }
    m_view.msgBox(QStringLiteral("保存完了"));
}

} // namespace tandrel
