#include "text_output.h"

#include "store/file_replacement.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <stdexcept>

namespace tandrel {

std::optional<QString> writeOutput(const QByteArray& bytes, const QString& path)
{
    if (path.isEmpty()) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size()
            || !out.flush())
            return out.errorString();
        return std::nullopt;
    }
    try {
        ensureReplaceable(path);
    } catch (const std::runtime_error& refusal) {
        return QString::fromUtf8(refusal.what());
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace tandrel
