#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tandrel {

// Writes `bytes` to standard output when `path` is empty, else to the file `path`, which is
// replaced only once the new one is complete and only when it is a regular file (a folder, a
// FIFO, a device, a socket or a read-only file is never replaced). Gives the reason in English
// when it fails, or nothing.
std::optional<QString> writeOutput(const QByteArray& bytes, const QString& path);

} // namespace tandrel
