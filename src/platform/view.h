#pragma once

#include "platform/control_error.h"

#include <QString>

// The window as the rest of the program sees it: the controls that other code touches, and the
// operations on them. The Qt implementation lives in platform/qt; tests use a fake.

namespace tandrel {

enum class TextBox { ID, txtSendData, txtRecieveData, High, Low, Inting, Up, Down };

enum class Button {
    cmdSendData, cmdReadData, cmdWriteData, Command6, cmdClrData, // Frame1
    cmdSetting,                                                   // Frame2
    Command5, Command4,                                           // Frame3
    Command3, Command2, Command1                                  // outside the frames
};

enum class Frame { Frame1, Frame2, Frame3, Frame4 };

// Members of the control array Combo2, by index.
inline constexpr int kComboCount = 6;

enum class MsgIcon { None, Warning };

inline const QString kAppTitle = QStringLiteral("Tandrel");

// What the window reports to its owner. Every call runs on the user-interface thread.
class ViewEvents {
public:
    virtual ~ViewEvents() = default;
    virtual void buttonClicked(Button button) = 0;
    // A member of Combo2 got a selection, by the user or by the program.
    virtual void comboSelected(int index) = 0;
    // The close box was used.
    virtual void windowClosing() = 0;
};

class View {
public:
    virtual ~View() = default;

    virtual void setEvents(ViewEvents* events) = 0;

    virtual QString text(TextBox box) const = 0;
    virtual void setText(TextBox box, const QString& text) = 0;
    // Puts the text directly behind the log's text; adds no line break, moves neither caret nor view.
    virtual void appendLog(const QString& text) = 0;
    virtual void clearLog() = 0;
    virtual void setFocus(TextBox box) = 0;

    virtual void setButtonEnabled(Button button, bool enabled) = 0;
    // A disabled frame stops input to everything inside it without touching the controls' own state.
    virtual void setFrameEnabled(Frame frame, bool enabled) = 0;

    virtual void comboAddItem(int combo, const QString& text) = 0;
    virtual void comboSetCurrentIndex(int combo, int index) = 0;  // throws ControlError when out of range
    virtual int comboCurrentIndex(int combo) const = 0;           // -1 when none is selected
    virtual QString comboCurrentText(int combo) const = 0;        // empty when none is selected
    virtual void comboSelectText(int combo, const QString& text) = 0; // throws ControlError when absent
    virtual void comboSetFocus(int combo) = 0;

    // Modal; returns when the user dismisses it.
    virtual void msgBox(const QString& text, MsgIcon icon = MsgIcon::None,
                        const QString& title = kAppTitle) = 0;

    // Progress of a running transfer; hidden when no transfer runs.
    virtual void setProgressVisible(bool visible) = 0;
    virtual void setProgress(int done, int total) = 0;

    // Closes the window and ends the program.
    virtual void endProgram() = 0;
};

} // namespace tandrel
