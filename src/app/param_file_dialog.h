#pragma once

#include "platform/api/file_dialog.h"

#include <QString>

namespace tandrel {

// Readies the file dialog as the save and the open show it: no name, the given title, a cancel
// that raises nothing, Access files only.
inline void prepareParamFileDialog(FileDialog& dialog, const QString& title)
{
    dialog.setFileName(QString());
    dialog.setDialogTitle(title);
    dialog.setCancelError(false);
    dialog.setFilter(QStringLiteral("Access ﾌｧｲﾙ(*.mdb)|*.mdb"));
}

} // namespace tandrel
