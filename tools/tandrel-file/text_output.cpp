/*
 * Sends finished bytes either to standard output or, through replaceFile, to a named file, and
 * turns a failure of either into text.
 */
#include "text_output.h"

#include "english/param_file_english.h"
#include "store/file_replacement.h"

#include <QFile>

#include <cstdio>

namespace tandrel {

std::optional<QString> writeOutput(const QByteArray& bytes, const QString& path)
{
    if (path.isEmpty()) {
        QFile out;
        // The flush belongs to the test: QFile buffers, so an error such as a full disk may show
        // only then.
        if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size()
            || !out.flush())
            return out.errorString();
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    if (std::optional<FileFailure> failure =
            replaceFile(path, {data, static_cast<std::size_t>(bytes.size())}))
        return english::fileFailureText(*failure);
    return std::nullopt;
}

} // namespace tandrel
