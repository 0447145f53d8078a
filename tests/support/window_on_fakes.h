#pragma once

#include "app/window_controller.h"
#include "support/fake_comm_port.h"
#include "support/fake_file_dialog.h"
#include "support/fake_view.h"
#include "support/test_reply_timeout.h"
#include "support/typed_request.h"

#include <QStringList>

namespace tandrel::testing {

// The window on fake adapters.
struct WindowOnFakes {
    FakeView view;
    FakeCommPort port;
    FakeFileDialog dialog;
    WindowController window{view, port, dialog, kTestReplyTimeout};

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const FakeView::Message& message : view.messages)
            texts << message.text;
        return texts;
    }

    ExchangeResult exchangeTypedRequest(AwaitedReply awaited = AwaitedReply::Anything)
    {
        return testing::exchangeTypedRequest(window, view, awaited);
    }
    ReplyTarget replyTarget() const { return window.link().replyTarget(); }
};

// The window on fake adapters, ready to send: its port open and station 01 typed in.
struct ReadyWindowOnFakes : WindowOnFakes {
    ReadyWindowOnFakes()
    {
        port.setPortOpen(true);
        view.setText(TextBox::Station, QStringLiteral("01"));
    }
};

} // namespace tandrel::testing
