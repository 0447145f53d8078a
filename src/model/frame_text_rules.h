#pragma once

#include "model/value_rules.h"

#include <QString>
#include <QStringView>

#include <optional>

// The station and request texts the window takes from its ID and 送信ﾃﾞｰﾀ boxes go into a request
// frame as they are. A control character in either (CR, LF, ENQ, ...) would end that frame early
// and start another request of its own, which the inverter would carry out, so such a text is
// refused and nothing is sent.

namespace tandrel {

inline const QString kStationUnusable = QStringLiteral("ID番号に使えない文字があります。");
inline const QString kRequestUnusable = QStringLiteral("送信ﾃﾞｰﾀに使えない文字があります。");

// Why the texts cannot go into a frame, the station judged first; or nothing.
inline std::optional<QString> frameTextRefusal(QStringView station, QStringView request)
{
    if (holdsControlCharacter(station))
        return kStationUnusable;
    if (holdsControlCharacter(request))
        return kRequestUnusable;
    return std::nullopt;
}

} // namespace tandrel
