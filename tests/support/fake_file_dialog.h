#pragma once

#include "platform/api/file_dialog.h"

#include <QStringList>

namespace tandrel::testing {

// A file dialog that answers from a list prepared by the test (an empty answer is a cancel).
class FakeFileDialog : public FileDialog {
public:
    QStringList answers; // taken one per showSave()/showOpen()
    QString lastTitle;
    QString lastFilter;
    int shown = 0;

    void setFileName(const QString& fileName) override { m_fileName = fileName; }
    QString fileName() const override { return m_fileName; }
    void setDialogTitle(const QString& title) override { lastTitle = title; }
    void setCancelError(bool) override {}
    void setFilter(const QString& filter) override { lastFilter = filter; }
    void showSave() override { answer(); }
    void showOpen() override { answer(); }

private:
    void answer()
    {
        ++shown;
        m_fileName = answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString m_fileName;
};

} // namespace tandrel::testing
