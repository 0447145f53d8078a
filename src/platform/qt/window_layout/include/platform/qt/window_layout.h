#pragma once

#include <QStringView>

#include <span>

// The main window's layout as data: every control with its name, kind, caption, frame and place.
// Measures are twips (1/1440 inch); a control's left and top edges count from the top-left corner
// of the frame that holds it, or from the client area's corner for a control outside the frames.

namespace tandrel::layout {

enum class ControlKind {
    Frame,            // a group box with a caption
    Label,            // fixed text sized to its caption
    TextBox,          // single-line editable text
    MultiLineTextBox, // editable text with a vertical scroll bar
    Button,
    DropDownList, // a closed list; nothing can be typed into it
    ProgressBar,  // shown only while a transfer runs; takes no focus
};

struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

struct TwipsSize {
    int width;
    int height;
};

struct ControlSpec {
    QStringView name; // the control's name; members of an array carry their index, "Combo2(0)"
    ControlKind kind;
    QStringView caption; // fixed text of a label, button or frame; empty for the others
    QStringView frame;   // name of the frame that holds the control; empty for the client area
    TwipsRect rect;
};

QStringView windowName();
QStringView windowCaption();
TwipsSize clientArea();

// Every control; a frame comes before the controls it holds.
std::span<const ControlSpec> controls();

// The order in which Tab moves the focus; from the last it wraps to the first.
std::span<const QStringView> tabOrder();

// The control that has the focus when the window opens.
QStringView startFocus();

// Font families in order of preference; the first installed one is used, at fontPointSize().
std::span<const QStringView> fontFamilies();
int fontPointSize();

// A measure in twips as pixels at the given dots per inch.
int twipsToPixels(int twips, double dotsPerInch);

} // namespace tandrel::layout
