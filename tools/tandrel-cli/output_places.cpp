#include "output_places.h"

#include "command_line.h"

#include "store/file_replacement.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <exception>

namespace tandrel::cli {

void checkFolderTakesFiles(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        throw UsageError{QStringLiteral("%1: no such folder").arg(folder)};
    // Permissions alone do not tell: a read-only file system, or an administrator, who may write
    // where the permissions say no.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tandrel-cli-probe-XXXXXX")));
    if (!probe.open())
        throw UsageError{QStringLiteral("%1: no file can be made in this folder (%2)")
                             .arg(folder, probe.errorString())};
}

void checkOutputFile(const QString& path)
{
    checkFolderTakesFiles(QFileInfo(path).absolutePath());
    try {
        ensureReplaceable(path);
    } catch (const std::exception&) {
        throw UsageError{path + QStringLiteral(": is a folder or cannot be replaced")};
    }
}

} // namespace tandrel::cli
