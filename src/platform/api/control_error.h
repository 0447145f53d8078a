#pragma once

#include <QString>

namespace tandrel {

// A numbered failure raised by a control (the port, a list), worded by the control itself.
struct ControlError {
    int number;
    QString description;
};

// The control's words and its number, as every report of such a failure shows them:
// "ポートが開いていません。ErrNo.=8018".
inline QString controlErrorText(const ControlError& error)
{
    return error.description + QStringLiteral("ErrNo.=") + QString::number(error.number);
}

} // namespace tandrel
