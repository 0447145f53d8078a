#pragma once

#include "app/parameter_file_store.h"
#include "app/port_setup.h"
#include "app/window_transfers.h"
#include "link/inverter_link.h"
#include "model/value_table.h"
#include "platform/api/comm_port.h"
#include "platform/api/file_dialog.h"
#include "platform/api/view.h"

#include <chrono>

// The window as one front end over the core parts: it owns the value table, the link, the
// transfers, the parameter file store and the port setup, and turns the view's events and the
// link's reports into calls of them. Everything runs on the one user-interface thread; handlers
// run inside a transfer's wait exactly as they do outside it.

namespace tandrel {

class WindowController : public ViewEvents, public LinkObserver {
public:
    WindowController(View& view, CommPort& port, FileDialog& dialog,
                     std::chrono::milliseconds replyTimeout = InverterLink::kReplyTimeout);
    ~WindowController() override;

    // The window has opened: the port's start-up defaults.
    void start();

    // --- what the controls do ---
    void exitProgram();
    void sendTypedRequest();
    void clearReceiveLog();
    void readAllParameters() { m_transfers.readAll(); }
    void writeAllParameters() { m_transfers.writeAll(); }
    void stopTransfer() { m_transfers.requestStop(); }
    void writeQuickBoxes() { m_transfers.writeQuickBoxes(); }
    void clearQuickBoxes() { m_transfers.clearQuickBoxes(); }
    void saveParameterFile() { m_files.save(); }
    void openParameterFile() { m_files.open(); }
    void applyPortSettings() { m_portSetup.applyChosenSettings(); }

    // True once shut-down has begun; every running handler returns as soon as it sees it.
    bool ending() const { return m_ending; }

    // The parts, for tools and tests that drive the window's core directly.
    ValueTable& values() { return m_values; }
    const ValueTable& values() const { return m_values; }
    InverterLink& link() { return m_link; }
    const InverterLink& link() const { return m_link; }
    WindowTransfers& transfers() { return m_transfers; }
    const WindowTransfers& transfers() const { return m_transfers; }

    // ViewEvents
    void buttonClicked(Button button) override;
    void portSettingChosen(PortSetting setting) override;
    void choicesOpening(PortSetting setting) override;
    void windowClosing() override;

    // LinkObserver
    void replyHandled(const HandledReply& reply) override;
    void lineError(LineEvent error) override;
    void portLost() override;

private:
    void endProgram();

    View& m_view;
    CommPort& m_port;
    ValueTable m_values;
    InverterLink m_link;
    WindowTransfers m_transfers;
    ParameterFileStore m_files;
    PortSetup m_portSetup;
    bool m_ending = false;
};

} // namespace tandrel
