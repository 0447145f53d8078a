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

    // True when exactly the five controls of the busy lock are unusable.
    bool locked() const
    {
        return lockState()
               == QStringList({"cmdSendData", "Command2", "Command3", "Frame2", "Frame3"});
    }
    bool unlocked() const { return lockState().isEmpty(); }

private:
    QStringList lockState() const
    {
        QStringList off;
        const std::pair<Button, const char*> buttons[] = {
            {Button::SendRequest, "cmdSendData"}, {Button::ReadAll, "cmdReadData"},
            {Button::WriteAll, "cmdWriteData"},   {Button::StopTransfer, "Command6"},
            {Button::ClearLog, "cmdClrData"},     {Button::Save, "Command2"},
            {Button::Open, "Command3"},           {Button::Exit, "Command1"}};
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
