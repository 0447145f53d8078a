#pragma once

#include "support/fake_inverter.h"
#include "support/window_on_fakes.h"

#include <QStringList>
#include <QTest>

namespace tandrel::testing {

// The window on fake adapters with its port open, station 01 typed in, the inverter on the line.
struct TransferRig : ReadyWindowOnFakes {
    FakeInverter inverter{port};

    // From now on, as each request arrives: its text is in txtSendData, the busy lock holds, and
    // the progress counts it among the requests sent.
    void watchEveryRequest()
    {
        inverter.onRequest = [this, sent = 0](const QString& request) mutable {
            QCOMPARE(view.text(TextBox::Request), request);
            QVERIFY(locked());
            QVERIFY(view.progressVisible);
            QCOMPARE(view.progressDone, ++sent);
        };
    }

    // After a transfer that ran to its end with `message`, having sent `requests`.
    void verifyCompleted(const QString& message, qsizetype requests) const
    {
        QCOMPARE(messageTexts(), QStringList{message});
        QCOMPARE(view.messages.first().title, QStringLiteral("Tandrel"));
        QVERIFY(unlocked());
        QVERIFY(!view.progressVisible);
        QCOMPARE(view.progressDone, int(requests));
        QCOMPARE(view.progressTotal, int(requests));
        QCOMPARE(replyTarget().parameter, -1);
        QCOMPARE(window.transfers().station(), view.text(TextBox::Station));
    }

    // True when exactly the five controls of the busy lock and the buttons that start a transfer
    // are unusable.
    bool locked() const
    {
        return lockState()
               == QStringList({"cmdSendData", "cmdReadData", "cmdWriteData", "Command2", "Command3",
                               "Command5", "Frame2", "Frame3"});
    }
    // After a stop, until the transfer has ended: the busy lock has let go, but the one-frame
    // send and the starts are off, and so is the stop button, which says it is stopping.
    bool stopping() const
    {
        return lockState()
                   == QStringList(
                       {"cmdSendData", "cmdReadData", "cmdWriteData", "Command6", "Command5"})
               && view.captions.value(int(Button::StopTransfer)) == QStringLiteral("中止中…");
    }
    bool unlocked() const
    {
        return lockState().isEmpty()
               && view.captions.value(int(Button::StopTransfer), QStringLiteral("読書中止"))
                      == QStringLiteral("読書中止");
    }

private:
    QStringList lockState() const
    {
        QStringList off;
        const std::pair<Button, const char*> buttons[] = {{Button::SendRequest, "cmdSendData"},
                                                          {Button::ReadAll, "cmdReadData"},
                                                          {Button::WriteAll, "cmdWriteData"},
                                                          {Button::StopTransfer, "Command6"},
                                                          {Button::ClearLog, "cmdClrData"},
                                                          {Button::Save, "Command2"},
                                                          {Button::Open, "Command3"},
                                                          {Button::WriteQuick, "Command5"},
                                                          {Button::Exit, "Command1"}};
        for (const auto& [button, name] : buttons)
            if (!view.buttonEnabled(button))
                off << QLatin1String(name);
        const std::pair<Frame, const char*> frames[] = {{Frame::SendReceive, "Frame1"},
                                                        {Frame::PortSettings, "Frame2"},
                                                        {Frame::QuickPanel, "Frame3"}};
        for (const auto& [frame, name] : frames)
            if (!view.frameEnabled(frame))
                off << QLatin1String(name);
        return off;
    }
};

} // namespace tandrel::testing
