#pragma once

#include "link/reply_check.h"
#include "link/reply_judgement.h"
#include "link/reply_line.h"
#include "link/transfer_outcomes.h"
#include "platform/api/comm_port.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The computer link to the inverter: request frames out, reply lines in. One exchange sends a
// frame and waits for the line that answers it; every line that ends on the port is read and
// handed to the observer with its judgement (reply_judgement.h), and with the parameter it belongs
// to when it answers the exchange that awaits it.
//
// Replies carry nothing that names their request. A reply that comes after its exchange gave up
// would be taken for the answer to the next request and file every later value one parameter
// off; so a line that arrives while no exchange awaits it is filed nowhere, a line that cannot
// answer the request on its way (another kind, another station, none of the forms) is set aside,
// and after an exchange has given up the next one to the same station first waits until the
// late reply has come or the line has been quiet long enough that none will. A late reply names
// its station, so an exchange with another station needs no such wait.

namespace tandrel {

// The parameter the next reply line is filed under.
struct ReplyTarget {
    // The reply of a range selection or of a hand-typed request is filed nowhere.
    static constexpr std::int16_t kNowhere = -1;

    std::int16_t parameter = 0;
    std::int16_t linkRange = 0;
};

struct HandledReply {
    // As it stood when the line ended for a line that ends the exchange; filed nowhere for any
    // other line.
    ReplyTarget target;
    // The characters gathered for the line, its line feed included; of a line longer than
    // InverterLink::kLongestLine only its start, the rest counted in leftOut.
    QString line;
    qsizetype leftOut = 0;
    ReplyJudgement judgement = ReplyJudgement::Unawaited;
    // The line checked against the station the exchange asked (any other station when none
    // awaited it); its noise is the characters before the reply.
    CheckedReply checked;
    ReplyLine reply; // the data the reply carries, read from its start character on
};

// How an exchange ended, and the line that ended it: one that ends the exchange (see
// reply_judgement.h) for Replied, nothing otherwise.
struct Exchange {
    ExchangeResult result = ExchangeResult::NoReply;
    std::optional<HandledReply> reply;
};

// What the link reports. Every call comes from the port's notification, on the thread that owns
// the link, and may run an event loop (a message box) of its own.
class LinkObserver {
public:
    virtual ~LinkObserver() = default;
    // A frame has been handed to the port, as it went on the line.
    virtual void frameSent(const QString& /*frame*/) {}
    // A line ended; the waits end once this returns.
    virtual void replyHandled(const HandledReply& reply) = 0;
    // The port reported a line error: LineEvent::Break, FramingError, ... (each front end words
    // it for its own user).
    virtual void lineError(LineEvent error) = 0;
    // The device went away while no exchange waited; a waiting exchange ends with PortFailed
    // (PortFault::DeviceLost) instead.
    virtual void portLost() = 0;
};

class InverterLink {
public:
    // An inverter answers within its waiting time plus a few character times; two seconds is far
    // beyond that even at 1200 baud, and short enough for the operator.
    static constexpr std::chrono::milliseconds kReplyTimeout{2000};
    // Far beyond the few dozen characters of any reply; a line that babbles on without a line
    // feed costs no more memory than this.
    static constexpr qsizetype kLongestLine = 128;

    InverterLink(CommPort& port, LinkObserver& observer,
                 std::chrono::milliseconds replyTimeout = kReplyTimeout);
    ~InverterLink();
    InverterLink(const InverterLink&) = delete;
    InverterLink& operator=(const InverterLink&) = delete;

    void setReplyTarget(ReplyTarget target) { m_target = target; }
    // Later replies are filed nowhere; the link range stays the one the inverter last selected.
    void fileRepliesNowhere() { m_target.parameter = ReplyTarget::kNowhere; }
    ReplyTarget replyTarget() const { return m_target; }

    // Sends ENQ, station, request, sum check, CR LF, then waits in a nested event loop until a
    // line that ends the exchange (see reply_judgement.h) has been handled, the reply timeout has
    // passed since the frame left the port, the port fails, or the link is shut down. Lines that
    // are set aside go to the observer and the wait goes on. Handlers that run during the wait
    // may start exchanges of their own; each wait ends on the first line after its frame went out
    // that ends the innermost one. While an earlier frame to the same station is still
    // unanswered, the frame waits until the line has settled (see settleTime()); a line that does
    // not settle within settleLimit() ends the exchange with NoReply before anything is sent.
    Exchange exchange(const QString& station, const QString& request, AwaitedReply awaited);

    // Sends the frame and returns at once: the reply reaches the observer whenever it comes.
    // Throws the port's PortError.
    void send(const QString& station, const QString& request);

    // The characters received since the last line ended, those still waiting in the port too.
    const QString& partialLine();

    // What made the last exchange end with PortFailed: the port's refusal of the output, or
    // PortFault::DeviceLost.
    PortFault portFailure() const { return m_portFailure; }

    // How long the line must be quiet after its last activity before an unanswered frame counts
    // as lost; and how long an exchange waits at most for that.
    std::chrono::milliseconds settleTime() const { return m_replyTimeout * 3 / 2; }
    std::chrono::milliseconds settleLimit() const { return settleTime() * 3; }

    // A transfer's requests to `station` begin. endTransfer(), after its last reply, waits a short
    // guard and returns OutOfStep if a surplus line came, Replied otherwise.
    void beginTransfer(const QString& station);
    ExchangeResult endTransfer();
    bool outOfStep() const;

    // Every wait ends at once and every later exchange returns Ending.
    void shutDown();
    bool isShutDown() const { return m_shutDown; }

private:
    struct Wait;
    Wait& beginWait(const QString& station, AwaitedReply awaited);
    void endWait(Wait& wait);
    std::optional<ExchangeResult> settleLine(Wait& wait, const QString& station);
    ExchangeResult waitForReply(Wait& wait);
    void portNotified(LineEvent event);
    void takeWaitingCharacters();
    void receive(const QString& chunk);
    void frameLeftPort();
    void portLostNotified();
    void wakeWaits();
    void failWaits();
    void replyCame(const CheckedReply& reply, const Wait* answered);

    CommPort& m_port;
    LinkObserver& m_observer;
    const std::chrono::milliseconds m_replyTimeout;
    ReplyTarget m_target;
    QString m_receiveBuffer;
    qsizetype m_leftOut = 0; // characters of the current line beyond kLongestLine
    bool m_replyHandled = false;
    HandledReply m_lastAnswer; // the last line that ended an exchange
    // The stations of the frames sent whose replies have not come, in order; and since when the
    // line has been quiet.
    QStringList m_unanswered;
    QElapsedTimer m_sinceLineActivity;
    bool m_shutDown = false;
    Wait* m_innermostWait = nullptr;
    std::vector<std::unique_ptr<Wait>> m_waits; // one for each depth of the chain, kept
    std::size_t m_waitDepth = 0;
    PortFault m_portFailure = PortFault::DeviceLost;
};

} // namespace tandrel
