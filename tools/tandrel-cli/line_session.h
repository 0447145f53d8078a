#pragma once

// One open line and the strict exchanges of tandrel-cli over it: the link sets aside every line
// that cannot answer the request (another station, another kind, none of the protocol's forms)
// and goes on waiting; a reply that answers it but fails its sum check, a NAK, or a wait that
// ends without a reply ends the transfer with a message that names the request and what was set
// aside. Two replies to one request end it as out of step.

#include "exchange_watch.h"
#include "frame_log.h"
#include "progress_bar.h"
#include "strict_run.h"

#include "link/inverter_link.h"
#include "link/reply_check.h"
#include "link/transfer_outcomes.h"
#include "model/value_table.h"
#include "params/transfer_plan.h"
#include "platform/qt/serial_comm_port.h"

#include <QSet>
#include <QString>

#include <chrono>

namespace tandrel::cli {

struct SessionSettings {
    QString device;
    LineSettings line;
    std::chrono::milliseconds replyTimeout;
    bool lowLatency = true; // ask the driver for it on open
    int retries = 0;        // how often a request whose reply was lost or damaged is asked again
};

class LineSession : private LinkObserver {
public:
    LineSession(const SessionSettings& settings, FrameLog& log, ProgressBar& progress);

    // Sets the line up and opens the port. Returns what failed, in English, or nothing.
    QString open();
    // True when the failure of open() lies in the line settings given, not in the device.
    bool settingsRefused() const { return m_settingsRefused; }
    std::chrono::milliseconds replyTimeout() const { return m_settings.replyTimeout; }
    // True while the open port has the low latency it asked for.
    bool lowLatency() const { return m_port.lowLatency(); }
    // The progress line of the runs, for the command to say where it is.
    ProgressBar& progress() { return m_progress; }

    using Direction = StrictRun::Direction;
    // What a parameter read does after a NAK or no reply, and a parameter write after a NAK: end
    // the transfer, or leave the parameter out and go on. Whatever else fails still ends it.
    using OnFailure = StrictRun::OnFailure;
    // The requests of the plan in order, as a transfer run. A read files each data reply's field
    // under its parameter in `values`; a write expects an acknowledgement of each request. The
    // first request that fails ends the run, unless `onFailure` leaves it out, and so does a log
    // that has failed: before the next request, or after the one in flight. A stop asked for by a
    // signal ends it before the next request. A run found out of step ends as OutOfStep, and
    // then nothing it filed in `values` may be kept.
    CommandOutcome run(const TransferPlan& plan, Direction direction, const QString& station,
                       ValueTable& values, OnFailure onFailure = OnFailure::End);

    // One request whose reply is only checked, not filed; `reply` holds the checked reply. A stop
    // asked for by a signal sends nothing. Asked again as a run's request is. `replyLine`, when
    // given, gets the line of the reply.
    CommandOutcome ask(const QString& station, const QString& request, AwaitedReply awaited,
                       CheckedReply& reply, QString* replyLine = nullptr);

    // The requests asked again since the session began (retry_rule.h).
    int askedAgain() const { return m_askedAgain; }

private:
    void frameSent(const QString& frame) override;
    void replyHandled(const HandledReply& reply) override;
    void lineError(LineEvent error) override;
    void portLost() override;

    SessionSettings m_settings;
    FrameLog& m_log;
    ProgressBar& m_progress;
    SerialCommPort m_port;
    ExchangeWatch m_watch;
    InverterLink m_link;
    bool m_settingsRefused = false;
    QSet<QString> m_heard; // the stations that have answered
    int m_askedAgain = 0;
};

// "two replies came for one request: is a second drive set to station 01?"
QString outOfStepWords(const QString& station);

} // namespace tandrel::cli
