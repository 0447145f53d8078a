#include "store/file_replacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tandrel {

namespace {

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

// The data of the new version must be on disk before the rename makes it the file; otherwise a
// crash just after the rename could leave an empty file under the old name.
void syncToDisk([[maybe_unused]] const QString& path)
{
#ifdef Q_OS_UNIX
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0)
        fail(QStringLiteral("cannot flush %1 to disk").arg(path));
#endif
}

} // namespace

FileReplacement::FileReplacement(const QString& target)
{
    const QFileInfo info(target);
    // A link is replaced at the file it points to, so that the link stays.
    m_target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QFileInfo targetInfo(m_target);
    if (targetInfo.isDir())
        fail(QStringLiteral("%1 is a folder").arg(m_target));
    // A file without any write permission is read-only for everyone, the administrator included:
    // the rename would replace it where the folder is writable.
    constexpr QFile::Permissions kAnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (targetInfo.exists() && (!targetInfo.isWritable() || !(targetInfo.permissions() & kAnyWrite)))
        fail(QStringLiteral("%1 is read-only").arg(m_target));

    m_temporary.setFileTemplate(targetInfo.absoluteDir().filePath(targetInfo.fileName() + QStringLiteral(".XXXXXX")));
    if (!m_temporary.open())
        fail(QStringLiteral("cannot create a file in %1: %2").arg(targetInfo.absolutePath(), m_temporary.errorString()));
    // The new version gets the old file's permissions; a new file those of a file made by hand.
    m_temporary.setPermissions(targetInfo.exists() ? targetInfo.permissions()
                                                   : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                         | QFile::ReadOther);
    // Closed but kept, so that the writer can open it by name (also where an open file is locked).
    m_temporary.close();
}

QString FileReplacement::temporaryPath() const
{
    return m_temporary.fileName();
}

void FileReplacement::commit()
{
    syncToDisk(m_temporary.fileName());
    std::error_code error;
    std::filesystem::rename(fsPath(m_temporary.fileName()), fsPath(m_target), error);
    if (error)
        fail(QStringLiteral("cannot replace %1: %2").arg(m_target, QString::fromStdString(error.message())));
    m_temporary.setAutoRemove(false);
}

} // namespace tandrel
