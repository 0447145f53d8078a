#pragma once

#include "platform/api/view.h"

#include <QList>

#include <functional>

namespace tandrel::testing {

// Records what the window reports; onClosing runs when the close box is used.
struct RecordingEvents : ViewEvents {
    QList<Button> clicks;
    QList<int> selections;
    QList<int> openings;
    int closings = 0;
    std::function<void()> onClosing;

    void buttonClicked(Button button) override { clicks << button; }
    void portSettingChosen(PortSetting setting) override { selections << int(setting); }
    void choicesOpening(PortSetting setting) override { openings << int(setting); }
    void windowClosing() override
    {
        ++closings;
        if (onClosing)
            onClosing();
    }
};

} // namespace tandrel::testing
