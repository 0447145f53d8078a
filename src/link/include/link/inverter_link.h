#pragma once

#include "link/reply_check.h"
#include "link/reply_judgement.h"
#include "link/reply_line.h"
#include "link/transfer_outcomes.h"
#include "platform/api/comm_port.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QStringView>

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
// and after an exchange has given up the next one to the same station first waits until the line
// has been quiet long enough that no late reply is still on its way, however late one came. A late
// reply names its station, so an exchange with another station needs no such wait. After a reply
// that came damaged (a wrong sum, a garbled line), the next exchange waits for a short quiet, so
// that the true reply coming right behind it is taken for late and set aside.
//
// One request gets one reply. Within a transfer (beginTransfer() to endTransfer()), a second
// reply shows that replies and requests no longer pair up: a line of the transfer's station while
// no request awaits one after an answered exchange (several lines of one chunk included), a data
// reply where a range selection awaits its ACK, or a line within a short guard after the
// transfer's last reply. The line goes to the observer as Surplus, and the exchange under way, or
// the next one, ends OutOfStep: the replies filed since the transfer began may belong to other
// requests than their targets say.

class QEventLoop;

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
    // The line checked against the station the exchange asked (when none awaited it, against the
    // station of the exchange under way or the transfer's, or any other); its noise is the
    // characters before the reply.
    CheckedReply checked;
    // The data the reply carries, read from its start character on; acknowledged only for an ACK
    // of the protocol's form.
    ReplyLine reply;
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
    // After a transfer's last reply, the line is watched for twice the slowest reply of the
    // transfer (from the frame leaving the port to its reply's line feed), but no less than the
    // floor, which a second drive's reply well over 100 ms behind the first still falls in, and no
    // more than the ceiling, which keeps a slow line's transfers from dragging on.
    static constexpr std::chrono::milliseconds kGuardFloor{150};
    static constexpr std::chrono::milliseconds kGuardCeiling{1000};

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
    // unanswered, the frame waits until the line has been quiet for settleTime(), and after a
    // damaged reply or a line that no exchange awaited, for quietAfterDamage(); a line that is not
    // quiet within settleLimit() ends the exchange with NoReply before anything is sent. Within a
    // transfer whose line was found out of step, returns OutOfStep at once.
    Exchange exchange(const QString& station, const QString& request, AwaitedReply awaited);

    // The exchanges that follow make one transfer with `station`: the out-of-step state is
    // cleared, and the slowest reply is measured for the guard.
    void beginTransfer(const QString& station);
    // After the transfer's last exchange: when that one was answered, watches the line until the
    // guard (transferGuard()) has passed since its reply. OutOfStep when a line of the station came
    // in it or the line was found out of step before; Ending once the link is shut down; else
    // Replied. Exchanges outside a transfer are never found out of step by a line between them.
    ExchangeResult endTransfer();
    // Whether the line was found out of step since the last beginTransfer().
    bool outOfStep() const { return m_outOfStep; }
    // Twice the slowest reply of the transfer, within kGuardFloor and kGuardCeiling.
    std::chrono::milliseconds transferGuard() const;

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
    // How long the line must be quiet after a damaged reply before the next frame goes: a few
    // character times at the port's line settings, and no less than 20 ms, beyond the 16 ms a USB
    // adapter leaves between the pieces it hands on.
    std::chrono::milliseconds quietAfterDamage() const;

    // Every wait ends at once and every later exchange returns Ending.
    void shutDown();
    bool isShutDown() const { return m_shutDown; }

private:
    struct Wait;
    Wait& beginWait(const QString& station, AwaitedReply awaited);
    void endWait(Wait& wait);
    std::optional<ExchangeResult> settleLine(Wait& wait, const QString& station);
    ExchangeResult waitForReply(Wait& wait);
    void guardLine();
    void portNotified(LineEvent event);
    void takeWaitingCharacters();
    void receive(const QString& chunk);
    void gather(const QString& characters);
    void gather(QStringView characters);
    void lineEnded();
    ReplyJudgement judgeUnawaited(const CheckedReply& reply, const QString& station) const;
    void exchangeEnded(Wait& wait, ReplyJudgement judgement);
    void markOutOfStep();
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
    // Received characters not yet taken into a line.
    QString m_unread;
    bool m_replyHandled = false;
    HandledReply m_lastAnswer; // the last line that ended an exchange
    // The last exchange was answered by a well-formed reply; the next frame waits for a short
    // quiet (after a damaged reply, or a line that no exchange awaited).
    bool m_lastAnswered = false;
    bool m_quietDue = false;
    // The transfer under way: its station, and its slowest reply so far.
    struct Transfer {
        QString station;
        std::chrono::milliseconds slowestReply{0};
    };
    std::optional<Transfer> m_transfer;
    bool m_outOfStep = false;
    QElapsedTimer m_sinceLastReply;
    QEventLoop* m_guard = nullptr;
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
