#pragma once

namespace tandrel {

// Why one of the window's controls (a list of the settings panel, the file dialog) refused an
// operation; the window words it.
enum class ControlFault {
    InvalidValue, // an index or a text the control does not hold
    Cancelled,    // the user cancelled the dialog
};

// Thrown by the controls.
struct ControlError {
    ControlFault fault;
};

} // namespace tandrel
