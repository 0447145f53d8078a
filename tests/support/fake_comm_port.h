#pragma once

#include "platform/api/comm_port.h"

#include <QHash>
#include <QList>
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
    QStringList frames;                  // every output, in order
    QList<LineSettings> settingsHistory; // every accepted setting
    PortNotifications watched;           // what the watcher asked for
    int openCount = 0;

    // --- failures to raise ---
    std::optional<PortFault> failOpen;
    std::optional<PortFault> failCommPort;
    std::optional<PortFault> failSettings;
    std::optional<PortFault> failOutput;
    // Settings as read back; by default those last set.
    std::optional<LineSettings> settingsReadBack;

    // Called for every output; a test answers from here (e.g. with receive()).
    std::function<void(const QString& frame)> onOutput;

    // Delivers a chunk of received characters with the next turn of the event loop; the watcher
    // is told of them when it asked to be.
    void receive(const QString& chunk)
    {
        QTimer::singleShot(0, &m_context, [this, chunk] {
            m_input += chunk;
            notify(LineEvent::CharactersReceived);
        });
    }
    // Raises a line event with the next turn of the event loop.
    void raiseEvent(LineEvent event)
    {
        QTimer::singleShot(0, &m_context, [this, event] { notify(event); });
    }
    // The device goes away: the port closes and reports it once, as a real one does.
    void loseDevice()
    {
        QTimer::singleShot(0, &m_context, [this] {
            m_open = false;
            notify(LineEvent::DeviceLost);
        });
    }
    // Whether an output is followed by the notification that it has left the port.
    bool sendEvents = true;

    // The device behind each port number; "/dev/fake<n>" for any other.
    QHash<int, PortDevice> devices;

    // --- CommPort ---
    PortDevice deviceOf(int number) const override
    {
        return devices.value(number, PortDevice{QStringLiteral("/dev/fake%1").arg(number)});
    }
    void setCommPort(int number) override
    {
        if (m_open)
            throw PortError{PortFault::AlreadyOpen};
        if (failCommPort)
            throw PortError{*failCommPort};
        m_commPort = number;
    }
    int commPort() const override { return m_commPort; }
    void setLineSettings(const LineSettings& settings) override
    {
        if (failSettings)
            throw PortError{*failSettings};
        m_settings = settings;
        settingsHistory << settings;
    }
    LineSettings lineSettings() const override { return settingsReadBack.value_or(m_settings); }
    void setPortOpen(bool open) override
    {
        if (open && failOpen)
            throw PortError{*failOpen, deviceOf(m_commPort).path};
        if (open && !m_open)
            ++openCount;
        m_open = open;
    }
    bool portOpen() const override { return m_open; }
    void output(const QString& text) override
    {
        if (!m_open)
            throw PortError{PortFault::NotOpen};
        if (failOutput)
            throw PortError{*failOutput};
        frames << text;
        if (sendEvents && watched.outputDrained)
            raiseEvent(LineEvent::OutputDrained);
        if (onOutput)
            onOutput(text);
    }
    QString input() override
    {
        QString taken;
        taken.swap(m_input);
        return taken;
    }
    void watch(std::function<void(LineEvent)> handler, PortNotifications wanted) override
    {
        m_handler = std::move(handler);
        watched = wanted;
    }

private:
    void notify(LineEvent event)
    {
        if (event == LineEvent::CharactersReceived && !receiveNoticeDue())
            return;
        if (m_handler)
            m_handler(event);
    }

    // As the real port does, counting characters for bytes.
    bool receiveNoticeDue() const
    {
        if (watched.receiveThreshold <= 0 || m_input.size() < watched.receiveThreshold)
            return false;
        return watched.wholeLinesUpTo <= 0 || m_input.size() >= watched.wholeLinesUpTo
               || m_input.contains(QLatin1Char('\n'));
    }

    int m_commPort = 1;
    LineSettings m_settings;
    bool m_open = false;
    QString m_input;
    std::function<void(LineEvent)> m_handler;
    // Notifications still pending when the port goes away go with it.
    QObject m_context;
};

} // namespace tandrel::testing
