#pragma once

#include "link/request_frame.h"

#include <QChar>
#include <QString>

namespace tandrel::testing {

// Reply lines as the inverter sends them; a reply's sum check is computed like a request's.
inline QString dataLine(const QString& field, const QString& station = QStringLiteral("01"))
{
    return QChar(0x02) + station + field + QChar(0x03) + sumCheck(station, field)
           + QStringLiteral("\r\n");
}
inline QString ackLine(const QString& station = QStringLiteral("01"))
{
    return QChar(0x06) + station + QStringLiteral("\r\n");
}

} // namespace tandrel::testing
