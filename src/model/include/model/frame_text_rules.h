#pragma once

#include "model/value_rules.h"

#include <QStringView>

#include <optional>

// The station and request texts typed by an operator go into a request frame as they are. A
// control character in either (CR, LF, ENQ, ...) would end that frame early and start another
// request of its own, which the inverter would carry out, so such a text is refused and nothing
// is sent.

namespace tandrel {

enum class FrameTextFault {
    Station, // the station text holds a control character
    Request, // the request text does
};

// Why the texts cannot go into a frame, the station judged first; or nothing.
inline std::optional<FrameTextFault> frameTextFault(QStringView station, QStringView request)
{
    if (holdsControlCharacter(station))
        return FrameTextFault::Station;
    if (holdsControlCharacter(request))
        return FrameTextFault::Request;
    return std::nullopt;
}

} // namespace tandrel
