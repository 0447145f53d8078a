#pragma once

#include <QSettings>

#include <memory>

namespace tandrel {

// The user's settings file, kept between runs: Tandrel/Tandrel.ini in the user's configuration
// folder (~/.config on Linux, or $XDG_CONFIG_HOME; %APPDATA% on Windows). A file that cannot be
// read or written reads as empty and keeps nothing; it stops nothing else.
std::unique_ptr<QSettings> openUserSettings();

// Whether opening a port asks its driver for low latency: yes, unless the settings file says
// "lowLatency=false" in [ports].
bool lowLatencyWanted();

namespace setting {
// The device of "Com<n>", e.g. "ports/com1=/dev/serial/by-id/usb-...".
QString portDevice(int number);
// The folder the file dialogs showed last.
inline const QString kDialogFolder = QStringLiteral("dialogs/folder");
} // namespace setting

} // namespace tandrel
