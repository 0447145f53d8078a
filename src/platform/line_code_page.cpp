#include "platform/line_code_page.h"

#include <QStringEncoder>

namespace tandrel {

QByteArray toLineBytes(QStringView text)
{
    QStringEncoder encoder(kLineCodec);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    // Rare: only then character by character, to find the ones without a code.
    bytes.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder single(kLineCodec);
        const QByteArray code = single.encode(text.mid(i, length));
        bytes += single.hasError() ? QByteArray("?") : code;
        i += length - 1;
    }
    return bytes;
}

} // namespace tandrel
