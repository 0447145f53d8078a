#pragma once

#include <QString>
#include <QTemporaryFile>

namespace tandrel {

// A file replaced in one step. The writer fills a scratch file in the system's temporary folder;
// commit() copies it into place through QSaveFile, which writes beside the target and renames
// over it once the data are on disk. Until then the target keeps its old content, and a save
// that fails or is interrupted leaves nothing in the target's folder.
class FileReplacement {
public:
    // Throws std::runtime_error when the target is a folder or a read-only file, or when no
    // scratch file can be made.
    explicit FileReplacement(const QString& target);

    // Where the writer puts the new content; the file exists, empty and closed.
    QString scratchPath() const;

    // Puts the new content in the target's place. Throws std::runtime_error when that fails; the
    // target then keeps its old content.
    void commit();

private:
    QString m_target;
    QTemporaryFile m_scratch;
};

} // namespace tandrel
