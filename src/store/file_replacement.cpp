#include "store/file_replacement.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace tandrel {

namespace {

[[noreturn]] void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

} // namespace

FileReplacement::FileReplacement(const QString& target) : m_target(target)
{
    const QFileInfo info(target);
    if (info.isDir())
        fail(QStringLiteral("%1 is a folder").arg(target));
    // A file without any write permission is read-only for everyone, the administrator included,
    // although a rename could replace it wherever the folder is writable.
    constexpr QFile::Permissions kAnyWrite =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (info.exists() && (!info.isWritable() || !(info.permissions() & kAnyWrite)))
        fail(QStringLiteral("%1 is read-only").arg(target));

    m_scratch.setFileTemplate(QDir::temp().filePath(QStringLiteral("tandrel-save-XXXXXX.mdb")));
    if (!m_scratch.open())
        fail(QStringLiteral("no scratch file: %1").arg(m_scratch.errorString()));
    // Closed but kept, so that the writer can open it by name.
    m_scratch.close();
}

QString FileReplacement::scratchPath() const { return m_scratch.fileName(); }

void FileReplacement::commit()
{
    QFile scratch(m_scratch.fileName());
    if (!scratch.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(scratch.fileName(), scratch.errorString()));
    const QByteArray content = scratch.readAll();
    if (content.size() != scratch.size())
        fail(QStringLiteral("cannot read %1 whole").arg(scratch.fileName()));

    QSaveFile file(m_target);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        fail(QStringLiteral("cannot replace %1: %2").arg(m_target, file.errorString()));
}

} // namespace tandrel
