#pragma once

#include <QSettings>

#include <memory>

namespace tandrel {

// The user's settings file, kept between runs: Tandrel/Tandrel.ini in the user's configuration
// folder (~/.config on Linux, or $XDG_CONFIG_HOME; %APPDATA% on Windows). A file that cannot be
// read or written reads as empty and keeps nothing; it stops nothing else.
std::unique_ptr<QSettings> openUserSettings();

namespace setting {
// The device of "Com<n>", e.g. "ports/com1=/dev/serial/by-id/usb-...".
QString portDevice(int number);
// Whether opening a port asks its driver for low latency: "ports/lowLatency=false" turns it off.
inline const QString kLowLatency = QStringLiteral("ports/lowLatency");
// The folder the file dialogs showed last.
inline const QString kDialogFolder = QStringLiteral("dialogs/folder");
} // namespace setting

} // namespace tandrel
