#pragma once

#include <QString>
#include <QStringView>

namespace tandrel {

// The sum check of a request: the code page 932 codes of the station and request texts added up
// (a double-byte character counts lead * 256 + trail as a signed 16-bit number), low eight bits
// as two upper-case hexadecimal digits.
QString sumCheck(const QString& station, const QString& request);
// Whether `digits` are exactly that sum check.
bool isSumCheck(QStringView digits, QStringView station, QStringView request);

// ENQ, station, request, sum check, CR LF: the texts go in unchanged.
QString requestFrame(const QString& station, const QString& request);

} // namespace tandrel
