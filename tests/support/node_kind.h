#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace tandrel::testing {

// The kind of node at `path` as stat() sees it through links (S_IFREG, S_IFIFO, ...), or 0 when
// there is none.
inline mode_t nodeKind(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

} // namespace tandrel::testing
