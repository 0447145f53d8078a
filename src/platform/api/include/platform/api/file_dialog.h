#pragma once

#include <QString>

// The file dialog control: the properties and calls the save and the open use.

namespace tandrel {

class FileDialog {
public:
    virtual ~FileDialog() = default;

    virtual void setFileName(const QString& fileName) = 0;
    virtual QString fileName() const = 0;
    virtual void setDialogTitle(const QString& title) = 0;
    virtual void setCancelError(bool cancelError) = 0;
    // "Description|pattern" pairs joined by "|", e.g. "Access ﾌｧｲﾙ(*.mdb)|*.mdb".
    virtual void setFilter(const QString& filter) = 0;
    // Modal; afterwards fileName() holds the choice, or is empty after a cancel.
    virtual void showSave() = 0;
    virtual void showOpen() = 0;
};

} // namespace tandrel
