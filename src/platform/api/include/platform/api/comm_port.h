#pragma once

#include "platform/api/port_error.h"

#include <QString>

#include <functional>

// The communications port: its number, its line settings, opening and closing, output and input,
// and the events of the line. The QSerialPort implementation lives in platform/qt; tests use a
// fake or a pseudo-terminal.

namespace tandrel {

enum class Parity { None, Even, Odd, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };

// How characters are framed on the line.
struct LineSettings {
    int baud = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;

    bool operator==(const LineSettings&) const = default;
};

// What the port tells whoever watches it.
enum class LineEvent {
    CharactersReceived, // received characters wait, as many as the watcher asked for
    OutputDrained,      // everything written has left the port
    // The line errors the driver counts.
    Break,
    FramingError,
    Overrun, // the UART lost characters
    ReceiveOverflow,
    ParityError,
    // The device went away under an open port (a USB adapter pulled, the far end of a
    // pseudo-terminal closed). Raised once; the port is closed by then.
    DeviceLost,
};

// The events besides line errors and the loss of the device that a watcher asks for.
struct PortNotifications {
    int receiveThreshold = 0; // CharactersReceived once this many wait; 0: never
    // With a threshold, CharactersReceived waits besides for a line feed among the characters,
    // or for this many bytes without one, so that a line costs one notification however
    // many pieces it arrives in; 0: for nothing more. What has come of a line meanwhile waits in
    // the port and input() takes it at any time.
    int wholeLinesUpTo = 0;
    bool outputDrained = false; // OutputDrained after each output
};

// A serial device as the operator can tell it apart from others.
struct PortDevice {
    QString path;              // e.g. /dev/ttyUSB0, COM3
    QString description = {};  // of a USB adapter: the product as it names itself
    QString serialNumber = {}; // of a USB adapter
};

class CommPort {
public:
    virtual ~CommPort() = default;

    // The device that port `number` opens, as the computer stands now.
    virtual PortDevice deviceOf(int number) const = 0;

    // Setters throw PortError; a refused value leaves the old one.
    virtual void setCommPort(int number) = 0;
    virtual int commPort() const = 0;
    virtual void setLineSettings(const LineSettings& settings) = 0;
    virtual LineSettings lineSettings() const = 0;
    virtual void setPortOpen(bool open) = 0;
    virtual bool portOpen() const = 0;

    // The whole text goes on the line in order, code page 932, one byte per single-byte character.
    virtual void output(const QString& text) = 0;
    // Every waiting received character, removed from the buffer.
    virtual QString input() = 0;

    // `handler` is called on the window's thread from its event loop, once per event: the
    // events `wanted`, every line error and the loss of the device. An empty handler: none.
    virtual void watch(std::function<void(LineEvent)> handler, PortNotifications wanted) = 0;
};

} // namespace tandrel
