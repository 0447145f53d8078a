#pragma once

#include <QString>

namespace tandrel {

// A line error notification of the port (comm_event::kBreak, kFrame, ...) in the operator's words.
QString lineErrorText(int commEvent);

} // namespace tandrel
