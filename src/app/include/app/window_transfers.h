#pragma once

#include "app/replaced_cells.h"
#include "app/transfer_controls.h"
#include "link/inverter_link.h"
#include "model/frame_text_rules.h"
#include "model/value_table.h"
#include "params/transfer_run.h"
#include "platform/api/comm_port.h"
#include "platform/api/view.h"

#include <QString>

#include <optional>

// The window's transfers: the continuous read and write of the value table and the quick write of
// the five boxes. Each is a transfer run (params/transfer_run.h) to which the window adds its
// checks before the first request, the busy lock, the request box and the progress bar, its
// judgement of each reply, the message at the end, and the quick boxes that mirror the replies.

namespace tandrel {

class WindowTransfers : private TransferFrontEnd {
public:
    WindowTransfers(View& view, CommPort& port, InverterLink& link, ValueTable& values);

    // Each checks the station number, the port and (for the writes) the five boxes, then runs to
    // its end inside a nested event loop; a request whose station or request text holds a
    // control character ends it before that request goes out. Does nothing while another
    // transfer runs: a second one would share the one exchange and file its replies under the
    // wrong parameters.
    void readAll();
    void writeAll();
    void writeQuickBoxes();

    // Asks the running transfer to end at its next stop test and gives the busy lock's controls
    // back at once. It ends no wait: the transfer handles the reply it waits for first, and the
    // buttons that start a transfer stay off until it has.
    void requestStop();

    bool stopRequested() const override { return m_stopRequested; }
    // Whether the running or the last transfer is a read.
    bool reading() const { return m_kind == Kind::Read; }
    // The station the last transfer addressed.
    const QString& station() const { return m_station; }

    void clearQuickBoxes();

    // A data reply that ended its exchange goes into the value table under its target; one of
    // the quick link range is mirrored into the box that stands for its parameter. What it
    // replaces is remembered until the next transfer begins.
    void fileReply(const HandledReply& reply);

private:
    enum class Kind { Read, Write, QuickWrite };
    void run(Kind kind);
    void finish(const TransferPlan& plan, const TransferEnd& end);

    // TransferFrontEnd
    std::optional<Request> requestGoingOut(const TransferItem& item, TransferCount count) override;
    bool carriedOut(const TransferItem& item, const HandledReply& reply) override;
    bool goOnAfter(const TransferItem& item, RequestOutcome outcome,
                   const std::optional<HandledReply>& reply) override;

    View& m_view;
    CommPort& m_port;
    InverterLink& m_link;
    ValueTable& m_values;
    TransferControls m_controls;
    // From the start of a transfer until it ends, also after a stop while its last wait goes on.
    bool m_running = false;
    bool m_stopRequested = false;
    // What the running or the last transfer filed replaced.
    ReplacedCells m_replaced;
    // The range selection that was not acknowledged, which ended the transfer, and whether it
    // was refused (NAK) rather than answered by a line that acknowledges nothing.
    QString m_unselectedRange;
    bool m_rangeRefused = false;
    Kind m_kind = Kind::Read; // of the running or the last transfer
    // Why the request on its way was kept back: its station or request text cannot go into a
    // frame.
    std::optional<FrameTextFault> m_refusal;
    QString m_station;
};

} // namespace tandrel
