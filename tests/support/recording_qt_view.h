#pragma once

#include "platform/qt/qt_view.h"

#include <QPushButton>
#include <QStringList>

namespace tandrel::testing {

// The real window, which records its messages instead of waiting for a click on OK.
class RecordingQtView : public QtView {
public:
    QStringList messages;

    void click(const char* button)
    {
        if (auto* widget = findChild<QPushButton*>(QLatin1String(button)))
            widget->click();
    }

protected:
    void showMessageBox(const QString& text, MsgIcon, const QString&) override { messages << text; }
};

} // namespace tandrel::testing
