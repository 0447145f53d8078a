#pragma once

#include "platform/api/comm_port.h"

#include <QString>

namespace tandrel {

// A line error the port reported (LineEvent::Break, FramingError, ...) in the operator's words.
QString lineErrorText(LineEvent error);

} // namespace tandrel
