#pragma once

#include <QString>
#include <QTemporaryFile>

namespace tandrel {

// A new version of a file, written beside it under a temporary name and put in its place by one
// rename once complete and on disk. Until then the file keeps its old content; a version that is
// never committed is removed, so a failed or interrupted write leaves neither a partial file nor
// a stray one in the folder.
class FileReplacement {
public:
    // Reserves the temporary file. Throws std::runtime_error when the target is a folder or a
    // read-only file, or when no file can be made in its folder.
    explicit FileReplacement(const QString& target);

    // Where the new version is to be written; it exists, empty and closed.
    QString temporaryPath() const;

    // Flushes the new version to disk and renames it over the target. Throws std::runtime_error
    // when that fails; the target then keeps its old content.
    void commit();

private:
    QString m_target;
    QTemporaryFile m_temporary;
};

} // namespace tandrel
