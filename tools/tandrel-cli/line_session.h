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
#include <vector>

namespace tandrel::cli {

struct SessionSettings {
    QString device;
    LineSettings line;
    std::chrono::milliseconds replyTimeout;
    bool lowLatency = true; // ask the driver for it on open
};

// A parameter that a read going on past failures left without a value.
struct LeftOut {
    int number;
    int linkRange;
    QString reason; // names the station and the parameter
};

// How a transfer or a single request ended.
struct Outcome {
    enum class Kind {
        Done,
        StationFailed, // no reply, a reply that fails the checks, a NAK, a line error
        PortFailed,    // the port failed under the exchange
        LogFailed,     // the log could not be written: the command stops
        Stopped,       // a signal asked for a stop (stop_signals.h)
    };
    Kind kind = Kind::Done;
    QString message;       // names the station and the request
    bool setAside = false; // lines came that could not answer the request

    // Of a transfer: the parameter requests of its plan, and those carried out (read and filed,
    // or acknowledged) before it ended.
    int parameters = 0;
    int parametersDone = 0;
    // Of a read going on past failures: the parameters it left out, in the plan's order.
    std::vector<LeftOut> leftOut = {};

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
    // True while the open port has the low latency it asked for.
    bool lowLatency() const { return m_port.lowLatency(); }

    enum class Direction { Read, Write };
    // What a parameter read does after a NAK or no reply: end the transfer, or leave the
    // parameter out and go on. Whatever else fails still ends it.
    enum class OnFailure { End, LeaveOut };
    // The requests of the plan in order, as a transfer run. A read files each data reply's field
    // under its parameter in `values`; a write expects an acknowledgement of each request. The
    // first request that fails ends the run, unless `onFailure` leaves it out, and so does a log
    // that has failed: before the next request, or after the one in flight. A stop asked for by a
    // signal ends it before the next request.
    Outcome run(const TransferPlan& plan, Direction direction, const QString& station,
                ValueTable& values, OnFailure onFailure = OnFailure::End);

    // One request whose reply is only checked, not filed; `reply` holds the checked reply. A stop
    // asked for by a signal sends nothing.
    Outcome ask(const QString& station, const QString& request, AwaitedReply awaited,
                CheckedReply& reply);

private:
    class StrictRun;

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
