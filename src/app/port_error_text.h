#pragma once

#include "platform/api/control_error.h"

#include <QString>

namespace tandrel {

// The report of a failing step of start-up, which names the three errors that let it go on.
QString startupErrorText(const ControlError& error);
// The report of a failing step of applying the port settings.
QString settingErrorText(const ControlError& error);

} // namespace tandrel
