#pragma once

// Low latency on a serial device: its driver hands on what it has received at once, rather than
// when its buffer fills or a timer runs out (a USB adapter holds a short reply back up to 16 ms by
// default). Linux only; elsewhere, and where the driver refuses (a pseudo-terminal, many built-in
// UARTs), nothing changes.

#ifdef __linux__
#include <linux/serial.h>

#include <functional>
#include <utility>
#endif

namespace tandrel {

#ifdef __linux__
// The driver's calls that read and write its serial flags (TIOCGSERIAL, TIOCSSERIAL), each true
// when the driver took it: the system's, unless a test stands in for the driver.
struct SerialInfoCalls {
    std::function<bool(int descriptor, serial_struct& info)> read;
    std::function<bool(int descriptor, const serial_struct& info)> write;
};
SerialInfoCalls systemSerialInfoCalls();
#endif

class SerialLowLatency {
public:
#ifdef __linux__
    explicit SerialLowLatency(SerialInfoCalls calls = systemSerialInfoCalls())
        : m_calls(std::move(calls))
    {
    }
#endif

    // Asks the driver of the open `descriptor` for low latency, its other flags kept. True when
    // the flag is on afterwards; on a refusal the device is as it was.
    bool request(int descriptor);
    // Puts the flag back as request() found it, while the descriptor is still open; once done,
    // or when request() changed nothing, it does nothing.
    void restore();
    // True from a request() that turned it on until restore().
    bool on() const
    {
        return m_on;
    }

private:
    bool m_on = false;
#ifdef __linux__
    SerialInfoCalls m_calls;
    int m_changed = -1; // the descriptor whose flag request() turned on
#endif
};

} // namespace tandrel
