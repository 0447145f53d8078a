/*
 * Keeps a window's state in memory so that tests can run the program's logic without a screen.
 * Calls through the View interface change that state and leave records in public fields for a test
 * to inspect. In the other direction, the user-side methods call the ViewEvents handler directly,
 * so the program's reaction has finished by the time they return. Choosing a combo entry notifies
 * the handler too, whether the program or the test made the choice. Until setEvents() supplies a
 * handler, clicks and choices raise no events.
 */
#pragma once

#include "platform/api/view.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

namespace tandrel::testing {

// A window without widgets: records every operation and lets a test click like a user would
// (a click on a disabled button, or on one inside a disabled frame, does nothing).
class FakeView : public View {
public:
    struct Message {
        QString text;
        MsgIcon icon;
        QString title;
    };

    // --- what the program did ---
    QList<Message> messages;
    bool ended = false;
    // Shared by text boxes and combos, so it holds just the latest focus request, and is empty
    // before the first.
    QString focus; // "TextBox:<n>" or "Combo2(<n>)"
    bool progressVisible = false;
    int progressDone = 0;
    int progressTotal = 0;
    // A call is logged even when it leaves the state as it was, so repeated enables show up here.
    QStringList enableCalls;      // "Button:<n>=<0|1>" and "Frame:<n>=<0|1>", in call order
    QHash<int, QString> captions; // by Button, the captions the program set
    QHash<int, QStringList> choiceToolTips; // by PortSetting, by entry
    // Runs while a message box is "open"; a test may click from here.
    std::function<void(const Message&)> onMessage;

    // --- acting as the user ---
    void click(Button button)
    {
        if (m_events && isUsable(button))
            m_events->buttonClicked(button);
    }
    // Takes the same path as the program's own choice, so an index out of range throws
    // ControlError here as well.
    void userChoose(PortSetting setting, int index) { setChoiceIndex(setting, index); }
    void userOpenChoices(PortSetting setting)
    {
        if (m_events)
            m_events->choicesOpening(setting);
    }
    void close()
    {
        if (m_events)
            m_events->windowClosing();
    }

    bool isUsable(Button button) const
    {
        return buttonEnabled(button) && frameEnabled(frameOf(button));
    }
    // The hash holds the disabled buttons as keys, so a button that was never mentioned counts as
    // enabled.
    bool buttonEnabled(Button button) const { return !m_disabledButtons.contains(int(button)); }
    bool frameEnabled(Frame frame) const { return !m_disabledFrames.contains(int(frame)); }
    QStringList choices(PortSetting setting) const { return m_combos[int(setting)].items; }

    // Open, Save and Exit break out of the switch to Notes, so their clicks depend on the button's
    // own state as long as that frame stays enabled.
    static Frame frameOf(Button button)
    {
        switch (button) {
        case Button::SendRequest:
        case Button::ReadAll:
        case Button::WriteAll:
        case Button::StopTransfer:
        case Button::ClearLog: return Frame::SendReceive;
        case Button::ApplyPortSettings: return Frame::PortSettings;
        case Button::WriteQuick:
        case Button::ClearQuick: return Frame::QuickPanel;
        case Button::Open:
        case Button::Save:
        case Button::Exit: break;
        }
        return Frame::Notes; // outside the frames; never disabled
    }

    // --- View ---
    void setEvents(ViewEvents* events) override { m_events = events; }
    QString text(TextBox box) const override { return m_texts.value(int(box)); }
    void setText(TextBox box, const QString& text) override { m_texts[int(box)] = text; }
    // The log shares m_texts with the text boxes, so text(TextBox::ReceiveLog) returns what has
    // been appended.
    void appendLog(const QString& text) override { m_texts[int(TextBox::ReceiveLog)] += text; }
    void clearLog() override { m_texts[int(TextBox::ReceiveLog)].clear(); }
    void setFocus(TextBox box) override { focus = QStringLiteral("TextBox:%1").arg(int(box)); }
    void setButtonEnabled(Button button, bool enabled) override
    {
        enableCalls << QStringLiteral("Button:%1=%2").arg(int(button)).arg(int(enabled));
        if (enabled)
            m_disabledButtons.remove(int(button));
        else
            m_disabledButtons.insert(int(button), true);
    }
    void setButtonCaption(Button button, const QString& caption) override
    {
        captions[int(button)] = caption;
    }
    void setFrameEnabled(Frame frame, bool enabled) override
    {
        enableCalls << QStringLiteral("Frame:%1=%2").arg(int(frame)).arg(int(enabled));
        if (enabled)
            m_disabledFrames.remove(int(frame));
        else
            m_disabledFrames.insert(int(frame), true);
    }
    void addChoice(PortSetting setting, const QString& text) override
    {
        m_combos[int(setting)].items << text;
    }
    void setChoiceIndex(PortSetting setting, int index) override
    {
        Combo& c = m_combos[int(setting)];
        // -1 is accepted and clears the selection without an event. With three entries, -1 to 2
        // pass and 3 throws.
        if (index < -1 || index >= c.items.size())
            throw ControlError{ControlFault::InvalidValue};
        // Stored before the event goes out, so a handler that asks for choiceIndex() or
        // choiceText() gets the new entry. Choosing the current entry again still raises the
        // event.
        c.current = index;
        if (m_events && index >= 0)
            m_events->portSettingChosen(setting);
    }
    int choiceIndex(PortSetting setting) const override { return m_combos[int(setting)].current; }
    QString choiceText(PortSetting setting) const override
    {
        const Combo& c = m_combos[int(setting)];
        return c.current >= 0 ? c.items[c.current] : QString();
    }
    void selectChoice(PortSetting setting, const QString& text) override
    {
        // The match is exact and case-sensitive, and the first of equal entries wins.
        const qsizetype index = m_combos[int(setting)].items.indexOf(text);
        if (index < 0)
            throw ControlError{ControlFault::InvalidValue};
        setChoiceIndex(setting, int(index));
    }
    void focusChoice(PortSetting setting) override
    {
        focus = QStringLiteral("Combo2(%1)").arg(int(setting));
    }
    void setChoiceToolTip(PortSetting setting, int index, const QString& text) override
    {
        // Unlike setChoiceIndex(), -1 is refused here, since a tip needs an existing entry.
        if (index < 0 || index >= m_combos[int(setting)].items.size())
            throw ControlError{ControlFault::InvalidValue};
        QStringList& tips = choiceToolTips[int(setting)];
        // Pads with empty tips so that the list can be indexed by entry: a first tip for index 2
        // appends three empty strings, then replaces the third.
        while (tips.size() <= index)
            tips << QString();
        tips[index] = text;
    }
    void msgBox(const QString& text, MsgIcon icon, const QString& title) override
    {
        // Recorded before onMessage runs, so the callback already finds the message in the list.
        // The call returns after the callback does, as with a modal box.
        messages << Message{text, icon, title};
        if (onMessage)
            onMessage(messages.last());
    }
    void setProgressVisible(bool visible) override { progressVisible = visible; }
    void setProgress(int done, int total) override
    {
        progressDone = done;
        progressTotal = total;
    }
    void endProgram() override { ended = true; }

private:
    struct Combo {
        QStringList items;
        // -1 means nothing is selected; adding entries leaves it so.
        int current = -1;
    };
    // Not owned: nothing here deletes it, so it must outlive the calls that raise events.
    ViewEvents* m_events = nullptr;
    QHash<int, QString> m_texts;
    QHash<int, bool> m_disabledButtons;
    QHash<int, bool> m_disabledFrames;
    // Indexed by the PortSetting value without a bounds check, so those values must lie between 0
    // and kPortSettingCount - 1.
    Combo m_combos[kPortSettingCount];
};

} // namespace tandrel::testing
