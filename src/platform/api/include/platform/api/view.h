#pragma once

#include "platform/api/control_error.h"

#include <QString>

// The window as the rest of the program sees it: the controls that other code touches, and the
// operations on them. The Qt implementation lives in platform/qt; tests use a fake.

namespace tandrel {

// The controls other code touches. The widgets keep their own object names (the text boxes "ID",
// "txtSendData", "txtRecieveData", "High", ...; the buttons "cmdSendData", "Command2", ...); these
// enumerators name what each control is for.
enum class TextBox {
    Station,    // "ID": the station number the requests are addressed to
    Request,    // "txtSendData": the request text of the next frame
    ReceiveLog, // "txtRecieveData": one line per reply, and the values an open loads
    HighSpeed,  // the five boxes of the quick panel
    LowSpeed,
    InchingSpeed,
    AccelerationTime,
    DecelerationTime,
};

enum class Button {
    SendRequest,
    ReadAll,
    WriteAll,
    StopTransfer,
    ClearLog,          // the send/receive frame
    ApplyPortSettings, // the port settings frame
    WriteQuick,
    ClearQuick, // the quick panel
    Open,
    Save,
    Exit // outside the frames
};

enum class Frame { SendReceive, PortSettings, QuickPanel, Notes };

// The lists of the port settings frame: the members of the control array "Combo2", by index.
enum class PortSetting { Port, Baud, Parity, DataBits, StopBits, LineEnd };
inline constexpr int kPortSettingCount = 6;

enum class MsgIcon { None, Warning };

inline const QString kAppTitle = QStringLiteral("Tandrel");

// What the window reports to its owner. Every call runs on the user-interface thread.
class ViewEvents {
public:
    virtual ~ViewEvents() = default;
    virtual void buttonClicked(Button button) = 0;
    // A list of the port settings got a selection, by the user or by the program.
    virtual void portSettingChosen(PortSetting setting) = 0;
    // A list of the port settings is about to open its entries to the user.
    virtual void choicesOpening(PortSetting setting) = 0;
    // The close box was used.
    virtual void windowClosing() = 0;
};

class View {
public:
    virtual ~View() = default;

    virtual void setEvents(ViewEvents* events) = 0;

    virtual QString text(TextBox box) const = 0;
    virtual void setText(TextBox box, const QString& text) = 0;
    // Puts the text directly behind the log's text; adds no line break, moves neither caret nor
    // view.
    virtual void appendLog(const QString& text) = 0;
    virtual void clearLog() = 0;
    virtual void setFocus(TextBox box) = 0;

    virtual void setButtonEnabled(Button button, bool enabled) = 0;
    // Replaces the button's caption.
    virtual void setButtonCaption(Button button, const QString& caption) = 0;
    // A disabled frame stops input to everything inside it without touching the controls' own
    // state.
    virtual void setFrameEnabled(Frame frame, bool enabled) = 0;

    virtual void addChoice(PortSetting setting, const QString& text) = 0;
    virtual void setChoiceIndex(PortSetting setting,
                                int index) = 0;             // throws ControlError when out of range
    virtual int choiceIndex(PortSetting setting) const = 0; // -1 when none is selected
    virtual QString choiceText(PortSetting setting) const = 0; // empty when none is selected
    virtual void selectChoice(PortSetting setting,
                              const QString& text) = 0; // throws ControlError when absent
    virtual void focusChoice(PortSetting setting) = 0;
    // The text shown while the pointer rests on the list's entry `index` (empty: none).
    virtual void setChoiceToolTip(PortSetting setting, int index, const QString& text) = 0;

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
