#pragma once

#include "app/frm_tandrel.h"
#include "support/fake_comm_port.h"
#include "support/fake_file_dialog.h"
#include "support/fake_view.h"

#include <QString>

namespace tandrel::testing {

// The window on fake adapters with its port open and station 01 typed in.
struct LinkRig {
    FakeView view;
    FakeCommPort port;
    FakeFileDialog dialog;
    frmTandrel form{view, port, dialog};

    LinkRig()
    {
        port.setPortOpen(true);
        view.setText(TextBox::ID, QStringLiteral("01"));
    }
};

// Reply lines as the inverter sends them (the reply's own sum check is not looked at).
inline QString dataLine(const QString& field)
{
    return QChar(0x02) + QStringLiteral("01") + field + QChar(0x03) + QStringLiteral("00\r\n");
}
inline QString ackLine()
{
    return QChar(0x06) + QStringLiteral("01\r\n");
}

} // namespace tandrel::testing
