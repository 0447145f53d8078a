/*
 * Refusals leave here as UsageError, so a plain return is the go-ahead for the caller.
 * checkOutputFile() first has checkFolderTakesFiles() probe the folder, then asks about the file
 * itself.
 */
#include "output_places.h"

#include "command_line.h"

#include "english/param_file_english.h"
#include "param_set_file.h"
#include "store/file_replacement.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <optional>

namespace tandrel::cli {

void checkFolderTakesFiles(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        throw UsageError{QStringLiteral("%1: no such folder").arg(folder)};
    // Permissions alone do not tell: a read-only file system, or an administrator, who may write
    // where the permissions say no.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tandrel-cli-probe-XXXXXX")));
    // open() is what really creates the file; the probe's destructor removes it again, on a return
    // as on a throw.
    if (!probe.open())
        throw UsageError{QStringLiteral("%1: no file can be made in this folder (%2)")
                             .arg(folder, probe.errorString())};
}

void checkOutputFile(const QString& path)
{
    // absolutePath() turns a bare name such as out.mdb into the current folder, so that is the
    // folder probed.
    checkFolderTakesFiles(QFileInfo(path).absolutePath());
    if (const std::optional<FileFailure> refusal = replacementRefusal(path))
        throw UsageError{
            QStringLiteral("cannot write %1: %2").arg(path, english::fileFailureText(*refusal))};
    if (!setFileFormOf(path))
        throw UsageError{unknownFormText(path)};
}

} // namespace tandrel::cli
