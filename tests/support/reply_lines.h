#pragma once

#include <QChar>
#include <QString>

namespace tandrel::testing {

// Reply lines as the inverter sends them (the reply's own sum check is not looked at).
inline QString dataLine(const QString& field)
{
    return QChar(0x02) + QStringLiteral("01") + field + QChar(0x03) + QStringLiteral("00\r\n");
}
inline QString ackLine()
{
    return QChar(0x06) + QStringLiteral("01\r\n");
}

} // namespace tandrel::testing
