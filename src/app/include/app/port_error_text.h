#pragma once

#include "platform/api/control_error.h"
#include "platform/api/port_error.h"

#include <QString>

// The window's words for the refusals of the port and of its own controls: each as the numbered
// error of the communications control that the window has always shown, and the reports that
// name those numbers.

namespace tandrel {

struct NumberedError {
    int number;
    QString description;
    // The device the port tried to open; the reports of 8002 and 8005 name it.
    QString device = {};
};

// The number of the error that asks for another port number.
inline constexpr int kInvalidPortNumber = 8002;

NumberedError numberedError(PortFault fault);
// With the device the port tried, when the error names one.
NumberedError numberedError(const PortError& error);
NumberedError numberedError(ControlFault fault);

// The description and the number, as every report of such an error shows them:
// "ポートが開いていないと、この操作は無効です。ErrNo.=8018".
QString numberedErrorText(const NumberedError& error);

// Why the port failed under an exchange or a request: the lost device in words of its own, any
// other fault as its numbered error.
QString portFailureText(PortFault fault);

// Whether start-up goes on after the error: 8005, 8002 and 8015 let the operator choose another
// port.
bool startupMayContinue(const NumberedError& error);
// The report of a failing step of start-up, which names the three errors that let it go on.
QString startupErrorText(const NumberedError& error);
// The report of a failing step of applying the port settings.
QString settingErrorText(const NumberedError& error);

} // namespace tandrel
