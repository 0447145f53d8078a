#pragma once

#include <QString>

// Why the port refused an operation or stopped working. The adapter tells apart what its
// platform lets it tell apart; each front end words the reason for its own user.

namespace tandrel {

enum class PortFault {
    InvalidPortNumber, // no port has that number
    NoSuchDevice,      // the port's device is not there, or could not be opened for no other reason
    NoPermission,      // the device is there but this user may not open it
    InUse,             // another program holds the device
    AlreadyOpen,       // the operation needs the port closed
    InvalidSettings,   // line settings that the port never takes
    SettingsRefused,   // line settings that the device refuses
    NotOpen,           // the operation needs an open port
    DeviceIo,          // the device refused to be written
    // The device went away under the open port; the port says so with LineEvent::DeviceLost
    // rather than by throwing.
    DeviceLost,
};

// Thrown by the port.
struct PortError {
    PortFault fault;
    // The device the port tried to open, when the fault came from opening it.
    QString device = {};
};

} // namespace tandrel
