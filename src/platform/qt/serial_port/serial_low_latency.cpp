#include "platform/qt/serial_low_latency.h"

#ifdef __linux__
#include <sys/ioctl.h>
#endif

namespace tandrel {

#ifdef __linux__

SerialInfoCalls systemSerialInfoCalls()
{
    return {
        [](int descriptor, serial_struct& info) {
            return ::ioctl(descriptor, TIOCGSERIAL, &info) == 0;
        },
        [](int descriptor, const serial_struct& info) {
            return ::ioctl(descriptor, TIOCSSERIAL, &info) == 0;
        },
    };
}

bool SerialLowLatency::request(int descriptor)
{
    restore();
    serial_struct info{};
    if (descriptor < 0 || !m_calls.read(descriptor, info))
        return false;
    if ((info.flags & ASYNC_LOW_LATENCY) != 0) {
        m_on = true; // on already: nothing to put back
        return true;
    }
    info.flags |= ASYNC_LOW_LATENCY;
    if (!m_calls.write(descriptor, info))
        return false;
    m_changed = descriptor;
    // A driver may take the call and keep the flag down; only what it reports back counts.
    m_on = m_calls.read(descriptor, info) && (info.flags & ASYNC_LOW_LATENCY) != 0;
    return m_on;
}

void SerialLowLatency::restore()
{
    m_on = false;
    if (m_changed < 0)
        return;
    serial_struct info{};
    // Read afresh, so that what the driver changed meanwhile stays; a device gone refuses both.
    if (m_calls.read(m_changed, info)) {
        info.flags &= ~ASYNC_LOW_LATENCY;
        m_calls.write(m_changed, info);
    }
    m_changed = -1;
}

#else

bool SerialLowLatency::request(int)
{
    return false;
}

void SerialLowLatency::restore() {}

#endif

} // namespace tandrel
