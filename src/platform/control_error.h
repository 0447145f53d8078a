#pragma once

#include <QString>

namespace tandrel {

// A numbered failure raised by a control (the port, a list), worded by the control itself.
struct ControlError {
    int number;
    QString description;
};

} // namespace tandrel
