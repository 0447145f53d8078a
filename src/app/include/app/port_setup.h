#pragma once

#include "app/port_error_text.h"
#include "platform/api/comm_port.h"
#include "platform/api/view.h"

#include <functional>
#include <vector>

// The port's start-up defaults and the port settings panel: the lists, the settings they show,
// and applying a choice with "設定".

namespace tandrel {

class PortSetup {
public:
    // `ending` tells whether the program has begun to end (then no further step runs);
    // `endProgram` ends it after a start-up failure that does not let it go on.
    PortSetup(View& view, CommPort& port, std::function<bool()> ending,
              std::function<void()> endProgram);

    // Port 1 at 4800,N,7,1, the lists filled and showing those settings, the port opened.
    void applyStartupDefaults();
    // A list changed: nothing may be sent until the choice is applied.
    void settingChosen();
    // Applies the lists' choice to the port and opens it again.
    void applyChosenSettings();
    // Each "ﾎﾟｰﾄ番号" entry's tooltip names the device behind it as the computer stands now.
    void showPortDevices();

private:
    using Step = std::function<void()>;
    // Runs the steps in turn; a step that fails (the port or a list refuses) is reported through
    // `reportFailure`, which tells whether the steps after it still run.
    void runSteps(const std::vector<Step>& steps,
                  const std::function<bool(const NumberedError&)>& reportFailure);

    View& m_view;
    CommPort& m_port;
    std::function<bool()> m_ending;
    std::function<void()> m_endProgram;
};

} // namespace tandrel
