#pragma once

#include "app/frm_tandrel.h"
#include "support/fake_comm_port.h"
#include "support/fake_file_dialog.h"
#include "support/fake_view.h"

#include <QStringList>

namespace tandrel::testing {

// The window on fake adapters.
struct FakeForm {
    FakeView view;
    FakeCommPort port;
    FakeFileDialog dialog;
    frmTandrel form{view, port, dialog};

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const FakeView::Message& message : view.messages)
            texts << message.text;
        return texts;
    }
};

// The window on fake adapters, ready to send: its port open and station 01 typed in.
struct ReadyFakeForm : FakeForm {
    ReadyFakeForm()
    {
        port.setPortOpen(true);
        view.setText(TextBox::Station, QStringLiteral("01"));
    }
};

} // namespace tandrel::testing
