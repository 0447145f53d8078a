#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tandrel {

// Writes `bytes` to standard output when `path` is empty, else to the file `path`, which is
// replaced only once the new one is complete (a folder or a read-only file is never replaced).
// Gives the reason when it fails, or nothing.
std::optional<QString> writeOutput(const QByteArray& bytes, const QString& path);

} // namespace tandrel
