#pragma once

#include "platform/api/comm_port.h"

#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

namespace tandrel::testing {

// A port without a line: records what the program sends, delivers what a test makes the
// "inverter" answer as notifications from the event loop, and fails on request.
class FakeCommPort : public CommPort {
public:
    // --- what the program did ---
    QStringList frames;          // every output, in order
    QStringList settingsHistory; // every accepted Settings text
    int openCount = 0;

    // --- failures to raise ---
    std::optional<ControlError> failOpen;
    std::optional<ControlError> failCommPort;
    std::optional<ControlError> failSettings;
    std::optional<ControlError> failOutput;
    // Settings as read back; by default the text last set with its parity letter in lower case.
    std::optional<QString> settingsReadBack;

    // Called for every output; a test answers from here (e.g. with receive()).
    std::function<void(const QString& frame)> onOutput;

    // Delivers a chunk of received characters with the next turn of the event loop.
    void receive(const QString& chunk)
    {
        QTimer::singleShot(0, &m_context, [this, chunk] {
            m_input += chunk;
            notify(comm_event::kReceive);
        });
    }
    // Raises a line event with the next turn of the event loop.
    void raiseEvent(int code)
    {
        QTimer::singleShot(0, &m_context, [this, code] { notify(code); });
    }
    // The device goes away: the port closes and reports it once, as a real one does.
    void loseDevice()
    {
        QTimer::singleShot(0, &m_context, [this] {
            m_open = false;
            notify(comm_event::kDeviceLost);
        });
    }
    // Whether an output is followed by the notification that it has left the port.
    bool sendEvents = true;

    // --- CommPort ---
    void setCommPort(int number) override
    {
        if (m_open)
            throw ControlError{comm_error::kPortAlreadyOpen,
                               QStringLiteral("ポートは既に開いています。")};
        if (failCommPort)
            throw *failCommPort;
        m_commPort = number;
    }
    int commPort() const override { return m_commPort; }
    void setSettings(const QString& settings) override
    {
        if (failSettings)
            throw *failSettings;
        m_settings = settings;
        settingsHistory << settings;
    }
    QString settings() const override
    {
        if (settingsReadBack)
            return *settingsReadBack;
        QStringList fields = m_settings.split(QLatin1Char(','));
        if (fields.size() > 1)
            fields[1] = fields[1].toLower();
        return fields.join(QLatin1Char(','));
    }
    void setSThreshold(int) override {}
    void setRThreshold(int) override {}
    void setPortOpen(bool open) override
    {
        if (open && failOpen)
            throw *failOpen;
        if (open && !m_open)
            ++openCount;
        m_open = open;
    }
    bool portOpen() const override { return m_open; }
    void output(const QString& text) override
    {
        if (!m_open)
            throw ControlError{comm_error::kPortNotOpen,
                               QStringLiteral("ポートが開いていません。")};
        if (failOutput)
            throw *failOutput;
        frames << text;
        if (sendEvents)
            raiseEvent(comm_event::kSend);
        if (onOutput)
            onOutput(text);
    }
    QString input() override
    {
        QString taken;
        taken.swap(m_input);
        return taken;
    }
    int commEvent() const override { return m_event; }
    void setOnComm(std::function<void()> handler) override { m_onComm = std::move(handler); }

private:
    void notify(int code)
    {
        m_event = code;
        if (m_onComm)
            m_onComm();
    }

    int m_commPort = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    bool m_open = false;
    QString m_input;
    int m_event = 0;
    std::function<void()> m_onComm;
    // Notifications still pending when the port goes away go with it.
    QObject m_context;
};

} // namespace tandrel::testing
