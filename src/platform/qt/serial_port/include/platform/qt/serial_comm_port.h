#pragma once

#include "platform/api/comm_port.h"
#include "platform/api/line_code_page.h"
#include "platform/qt/serial_line_errors.h"
#include "platform/qt/serial_low_latency.h"

#include <QObject>
#include <QSerialPort>

#include <deque>
#include <optional>

namespace tandrel {

// The communications port over QSerialPort. Port n is the device that portDevice(n) chooses
// (port_device.h): the environment variable TANDREL_COM<n> (any path, a pseudo-terminal too),
// the device saved for it in the settings file, the n-th serial device, or /dev/ttyS<n-1> (COM<n>
// on Windows). Notifications come from Qt's event loop on the thread that owns the object, one
// per turn of the loop; received characters are told of once, however many reads of the device
// brought them.
class SerialCommPort : public QObject, public CommPort {
    Q_OBJECT
public:
    explicit SerialCommPort(QObject* parent = nullptr);
    ~SerialCommPort() override;

    PortDevice deviceOf(int number) const override;
    void setCommPort(int number) override;
    int commPort() const override { return m_commPort; }
    void setLineSettings(const LineSettings& settings) override;
    LineSettings lineSettings() const override { return m_settings; }
    void setPortOpen(bool open) override;
    bool portOpen() const override { return m_serial.isOpen(); }
    void output(const QString& text) override;
    QString input() override;
    void watch(std::function<void(LineEvent)> handler, PortNotifications wanted) override;

    // The device that port `number` stands for.
    static QString devicePath(int number);
    // Opens `path` in place of the device of the port number (empty: the port number's again),
    // for callers that are given a device rather than a number.
    void setDevice(const QString& path) { m_device = path; }
    // Whether opening asks the driver for low latency (serial_low_latency.h); on unless turned
    // off. Takes effect at the next open.
    void setLowLatencyWanted(bool wanted) { m_lowLatencyWanted = wanted; }
    bool lowLatencyWanted() const { return m_lowLatencyWanted; }
    // True while the open port has low latency.
    bool lowLatency() const { return m_lowLatency.on(); }

private:
    bool apply(const LineSettings& settings);
    void close();
    void dataArrived();
    bool receiveNoticeDue() const;
    void outputWritten();
    void serialError(QSerialPort::SerialPortError error);
    void checkLineErrors();
    void post(LineEvent event);
    void deliverNext();

    QSerialPort m_serial;
    int m_commPort = 1;
    QString m_device;
    LineSettings m_settings;
    PortNotifications m_wanted;
    bool m_pseudoTerminal = false;
    LineDecoder m_decoder; // keeps a double-byte character split between two reads
    QByteArray m_readBuffer;
    std::optional<LineErrorCounts> m_errorCounts;
    bool m_lowLatencyWanted = true;
    SerialLowLatency m_lowLatency;

    std::deque<LineEvent> m_pending;
    bool m_deliveryScheduled = false;
    bool m_receivePending = false;
    std::function<void(LineEvent)> m_handler;
};

} // namespace tandrel
