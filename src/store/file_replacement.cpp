#include "store/file_replacement.h"

#include <QFileInfo>

#include <stdexcept>

namespace tandrel {

void ensureReplaceable(const QString& target)
{
    const QFileInfo info(target);
    if (info.isDir())
        throw std::runtime_error(QStringLiteral("%1 is a folder").arg(target).toStdString());
    // A file without any write permission is read-only for everyone, the administrator included,
    // although a rename could replace it wherever the folder is writable.
    constexpr QFile::Permissions kAnyWrite =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (info.exists() && (!info.isWritable() || !(info.permissions() & kAnyWrite)))
        throw std::runtime_error(QStringLiteral("%1 is read-only").arg(target).toStdString());
}

} // namespace tandrel
