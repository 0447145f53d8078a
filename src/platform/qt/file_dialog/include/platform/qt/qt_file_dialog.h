#pragma once

#include "platform/api/file_dialog.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace tandrel {

// The file dialog control over QFileDialog. Each show opens a modal dialog in the folder used
// last, kept in the settings file across runs (the first time, and when that folder is gone, in
// the user's documents folder). The save dialog adds the extension of the filter's first pattern
// to a name typed without one ("drive01" is saved as drive01.mdb; "drive01.bak" stays as typed).
// Like the control it stands in for, it never asks before an existing file is chosen for saving
// by its name, but a name that becomes an existing file's only by the extension added is asked
// about ("set1.mdb は既に存在します。置き換えますか?"; "いいえ" goes back to the dialog). The open
// dialog accepts a name that does not exist (the caller checks and says so).
class QtFileDialog : public FileDialog {
public:
    // parent: the window the dialog is modal to (may be null).
    explicit QtFileDialog(QWidget* parent = nullptr);

    void setFileName(const QString& fileName) override;
    QString fileName() const override;
    void setDialogTitle(const QString& title) override;
    void setCancelError(bool cancelError) override;
    void setFilter(const QString& filter) override;
    // Both throw ControlError (Cancelled) after a cancel when CancelError is set.
    void showSave() override;
    void showOpen() override;

    // The control's filter ("Description|*.a;*.b|...") as QFileDialog name filters: a description
    // that already ends in its patterns in brackets is shown as it is, "Access ﾌｧｲﾙ(*.mdb)".
    static QStringList nameFilters(const QString& filter);

private:
    enum class Mode { Save, Open };
    void show(Mode mode);

    QWidget* m_parent;
    QString m_fileName;
    QString m_title;
    QString m_filter;
    bool m_cancelError = false;
    QString m_directory;
};

} // namespace tandrel
