#pragma once

#include "link/request_frame.h"
#include "support/window_on_fakes.h"

#include <QHash>
#include <QStringList>
#include <QTest>

#include <functional>

namespace tandrel::testing {

// An inverter behind the fake port. It keeps the link range last selected, answers a read with a
// value made from that range and the code, keeps what a write sends, and records every request
// text (the frame without ENQ, station, sum check and CR LF).
class FakeInverter {
public:
    QStringList requests;
    QHash<QString, QString> written; // "<range>:<read code>" -> data
    // Runs as a request arrives, before its answer is queued; a test clicks from here.
    std::function<void(const QString& request)> onRequest;
    int answersLeft = -1;           // falls silent when it reaches 0; -1 never
    bool refusesWrites = false;     // answers writes with NAK and keeps nothing
    QStringList answeredWithWrongSum; // read requests whose data reply carries a wrong sum check
    QStringList refusedReads;         // read requests answered with NAK
    // Read requests answered first with this line, then with their reply.
    QHash<QString, QString> lineBefore;

    explicit FakeInverter(FakeCommPort& port) : m_port(port)
    {
        port.onOutput = [this](const QString& frame) { answer(frame); };
    }

    static QString valueFor(int linkRange, int code)
    {
        return QString::asprintf("%04X", 0x1000 + linkRange * 0x100 + code);
    }
    static QString key(int linkRange, int code)
    {
        return QStringLiteral("%1:%2").arg(linkRange).arg(code);
    }

private:
    static constexpr int kStationLength = 2;
    static constexpr int kWriteBit = 0x80;

    void answer(const QString& frame)
    {
        const QString request =
            frame.mid(1 + kStationLength, frame.size() - 1 - kStationLength - 4);
        requests << request;
        if (onRequest)
            onRequest(request);
        if (answersLeft == 0)
            return;
        if (answersLeft > 0)
            --answersLeft;

        const QString station = frame.mid(1, kStationLength);
        const QString ack = QChar(0x06) + station + QStringLiteral("\r\n");
        const int code = request.left(2).toInt(nullptr, 16);
        if (request.startsWith(QLatin1String("FF"))) {
            m_range = request.mid(2).toInt();
            m_port.receive(ack);
        } else if (code >= kWriteBit) {
            if (refusesWrites) {
                m_port.receive(QChar(0x15) + station + QStringLiteral("1\r\n"));
                return;
            }
            written[key(m_range, code - kWriteBit)] = request.mid(2);
            m_port.receive(ack);
        } else if (refusedReads.contains(request)) {
            m_port.receive(QChar(0x15) + station + QStringLiteral("B\r\n"));
        } else {
            if (lineBefore.contains(request))
                m_port.receive(lineBefore[request]);
            // Split in two chunks, as a real line delivers them.
            m_port.receive(QChar(0x02) + station);
            const QString value = valueFor(m_range, code);
            const QString sum = answeredWithWrongSum.contains(request)
                                    ? QStringLiteral("XX")
                                    : sumCheck(station, value);
            m_port.receive(value + QChar(0x03) + sum + QStringLiteral("\r\n"));
        }
    }

    FakeCommPort& m_port;
    int m_range = 0;
};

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
