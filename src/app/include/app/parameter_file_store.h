#pragma once

#include "model/value_table.h"
#include "platform/api/file_dialog.h"
#include "platform/api/view.h"

#include <QString>

// The window's save and open of the value table, with the file dialog.

namespace tandrel {

class ParameterFileStore {
public:
    ParameterFileStore(View& view, FileDialog& dialog, ValueTable& values);

    // Asks for a file name, then writes the value table there with the station typed in.
    void save();
    // Asks for an existing file and loads its values into the table, listing them in the log.
    // A file refused for any reason leaves the table and the log exactly as they were.
    void open();

private:
    QString askSaveFileName();
    void saveTo(const QString& path);

    View& m_view;
    FileDialog& m_dialog;
    ValueTable& m_values;
};

} // namespace tandrel
