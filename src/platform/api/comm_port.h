#pragma once

#include "platform/api/control_error.h"

#include <QString>

#include <functional>

// The communications control: the port's number, its settings, opening and closing, output and
// input, and the notifications of the line, in the shape the window's handlers use them.
// The QSerialPort implementation lives in platform/qt; tests use a fake or a pseudo-terminal.

namespace tandrel {

namespace comm_error {
inline constexpr int kInvalidPortNumber = 8002;
inline constexpr int kPortAlreadyOpen = 8005;
inline constexpr int kSetStateFailed = 8015;
inline constexpr int kInvalidSettings = 380; // an invalid property value
inline constexpr int kPortNotOpen = 8018;    // the operation needs an open port
inline constexpr int kDeviceIo = 8020;       // the device refused to be read or written
} // namespace comm_error

// Values of CommEvent.
namespace comm_event {
inline constexpr int kSend = 1;    // the transmit buffer has drained below the send threshold
inline constexpr int kReceive = 2; // characters are waiting
inline constexpr int kBreak = 1001;
inline constexpr int kFrame = 1004;
inline constexpr int kOverrun = 1006;
inline constexpr int kRxOver = 1008;
inline constexpr int kRxParity = 1009;
inline constexpr int kTxFull = 1010;
inline constexpr int kDcb = 1011;
// Not one of the control's own codes: the device went away under an open port (a USB adapter
// pulled, the far end of a pseudo-terminal closed). Raised once; the port is closed by then.
inline constexpr int kDeviceLost = 2001;
} // namespace comm_event

class CommPort {
public:
    virtual ~CommPort() = default;

    // Setters throw ControlError; a refused value leaves the old one.
    virtual void setCommPort(int number) = 0;
    virtual int commPort() const = 0;
    virtual void setSettings(const QString& settings) = 0;
    virtual QString settings() const = 0; // parity letter in lower case
    virtual void setSThreshold(int characters) = 0;
    virtual void setRThreshold(int characters) = 0;
    virtual void setPortOpen(bool open) = 0;
    virtual bool portOpen() const = 0;

    // The whole text goes on the line in order, code page 932, one byte per single-byte character.
    virtual void output(const QString& text) = 0;
    // Every waiting received character, removed from the buffer.
    virtual QString input() = 0;
    virtual int commEvent() const = 0;

    // Raised on the window's thread from its event loop, once per notification: kReceive when at
    // least RThreshold characters wait (never with RThreshold 0), kSend when everything written
    // has left the port (never with SThreshold 0), the line errors, kDeviceLost.
    virtual void setOnComm(std::function<void()> handler) = 0;
};

} // namespace tandrel
