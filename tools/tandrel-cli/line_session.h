#pragma once

// One open line and the strict exchanges of tandrel-cli over it: the link sets aside every line
// that cannot answer the request (another station, another kind, none of the protocol's forms)
// and goes on waiting; a reply that answers it but fails its sum check, a NAK, or a wait that
// ends without a reply ends the transfer with a message that names the request and what was set
// aside.

#include "frame_log.h"
#include "progress_bar.h"

#include "link/inverter_link.h"
#include "link/reply_check.h"
#include "model/value_table.h"
#include "params/transfer_plan.h"
#include "platform/qt/serial_comm_port.h"

#include <QString>

#include <chrono>
#include <optional>

namespace tandrel::cli {

struct SessionSettings {
    QString device;
    LineSettings line;
    std::chrono::milliseconds replyTimeout;
};

// How a transfer or a single request ended.
struct Outcome {
    enum class Kind {
        Done,
        StationFailed, // no reply, a reply that fails the checks, a NAK, a line error
        PortFailed,    // the port failed under the exchange
        LogFailed,     // the log could not be written: the command stops
    };
    Kind kind = Kind::Done;
    QString message;       // names the station and the request
    bool setAside = false; // lines came that could not answer the request

    bool done() const { return kind == Kind::Done; }
    // The port or the log failed: no other station can be tried.
    bool endsCommand() const { return kind == Kind::PortFailed || kind == Kind::LogFailed; }
};

class LineSession : private LinkObserver {
public:
    LineSession(const SessionSettings& settings, FrameLog& log, ProgressBar& progress);

    // Sets the line up and opens the port. Returns what failed, in English, or nothing.
    QString open();
    // True when the failure of open() lies in the line settings given, not in the device.
    bool settingsRefused() const { return m_settingsRefused; }

    enum class Direction { Read, Write };
    // The requests of the plan in order, as a transfer run. A read files each data reply's field
    // under its parameter in `values`; a write expects an acknowledgement of each request. The
    // first request that fails ends the run, and so does a log that has failed: before the next
    // request, or after the one in flight.
    Outcome run(const TransferPlan& plan, Direction direction, const QString& station,
                ValueTable& values);

    // One request whose reply is only checked, not filed; `reply` holds the checked reply.
    Outcome ask(const QString& station, const QString& request, AwaitedReply awaited,
                CheckedReply& reply);

private:
    class StrictRun;

    // One exchange; none once the log has failed, and one during which it failed ends as
    // LogFailed when it is done.
    Outcome exchange(const QString& station, const QString& request, ReplyTarget target,
                     AwaitedReply awaited, CheckedReply& reply);
    Outcome sendAndWait(const QString& station, const QString& request, ReplyTarget target,
                        AwaitedReply awaited, CheckedReply& reply);
    // The log's failure as the outcome that ends the command, or nothing while it writes.
    std::optional<Outcome> logFailure(const char* when) const;
    // The parts of an exchange: before it starts (its frame is logged as the link reports it
    // sent); after a reply came, which the link checked, into `reply`; after none came, or the
    // port failed.
    void exchangeStarting(AwaitedReply awaited);
    Outcome replied(CheckedReply& reply);
    Outcome noReply();
    Outcome portFailed() const;

    void frameSent(const QString& frame) override;
    void replyHandled(const HandledReply& reply) override;
    void lineError(LineEvent error) override;
    void portLost() override;

    SessionSettings m_settings;
    FrameLog& m_log;
    ProgressBar& m_progress;
    SerialCommPort m_port;
    InverterLink m_link;
    // Of the exchange on its way: what it awaits, the line that ended it, and the lines set aside
    // (the first in words; a babbling line may bring many).
    AwaitedReply m_awaited = AwaitedReply::Data;
    QString m_lastLine;
    CheckedReply m_lastReply;
    QString m_firstSetAside;
    int m_setAside = 0;
    std::optional<LineEvent> m_lineError; // the first line error during the exchange
    bool m_settingsRefused = false;
};

} // namespace tandrel::cli
