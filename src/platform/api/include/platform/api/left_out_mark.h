#pragma once

#include <QString>

namespace tandrel {

// What stands in the receive log in place of the characters of a line that were left out:
// the log and the link keep only the start of a line far longer than any reply.
inline QString leftOutMark(qsizetype characters)
{
    return QStringLiteral("…（%1 文字省略）").arg(characters);
}

} // namespace tandrel
