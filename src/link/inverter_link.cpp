#include "link/inverter_link.h"

#include "link/line_timing.h"
#include "link/request_frame.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace tandrel {

// The event loop of one waiting exchange. A handler that runs inside the wait may start another
// exchange, whose wait then sits inside this one; they form a chain, innermost first. The link
// keeps one for each depth of the chain and every exchange at that depth reuses it.
struct InverterLink::Wait {
    explicit Wait(std::chrono::milliseconds replyTimeout) : timeout(replyTimeout)
    {
        replyTimer.setSingleShot(true);
        // A coarse timer may fire up to 5% early; the inverter gets its full time.
        replyTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&replyTimer, &QTimer::timeout, &loop, [this] { replyTimerFired(); });
    }

    void begin(Wait* enclosing, const QString& asked, AwaitedReply replies)
    {
        outer = enclosing;
        station = asked;
        awaited = replies;
        settling = false;
        frameLeft = false;
        timedOut = false;
        portFailed = false;
        outOfStep = false;
    }

    // From the frame leaving the port, or from its sending when the port has not said.
    std::chrono::milliseconds replyTime() const
    {
        return std::chrono::milliseconds{frameLeft ? sinceFrameLeft.elapsed()
                                                   : sinceSent.elapsed()};
    }

    // The timer runs from the frame's sending; the timeout counts from when the frame left the
    // port, so it is only over once that much has passed since then as well.
    void replyTimerFired()
    {
        if (frameLeft) {
            const std::chrono::milliseconds sinceLeft{sinceFrameLeft.elapsed()};
            if (sinceLeft < timeout) {
                replyTimer.start(timeout - sinceLeft);
                return;
            }
        }
        timedOut = true;
        loop.quit();
    }

    const std::chrono::milliseconds timeout;
    Wait* outer = nullptr;
    QString station;
    AwaitedReply awaited{};
    QEventLoop loop;
    QTimer replyTimer;
    QElapsedTimer sinceSent;
    QElapsedTimer sinceFrameLeft;
    bool settling = false; // waiting for the line to settle; its frame is not sent yet
    bool frameLeft = false;
    bool timedOut = false;
    bool portFailed = false;
    bool outOfStep = false;
};

InverterLink::InverterLink(CommPort& port, LinkObserver& observer,
                           std::chrono::milliseconds replyTimeout)
    : m_port(port), m_observer(observer), m_replyTimeout(replyTimeout)
{
    // Told of every line received (and of each kLongestLine characters of one that goes on
    // without a line feed) and of every frame that has left the port, from which the reply
    // timeout counts.
    m_port.watch([this](LineEvent event) { portNotified(event); },
                 PortNotifications{.receiveThreshold = 1,
                                   .wholeLinesUpTo = int(kLongestLine),
                                   .outputDrained = true});
    m_sinceLineActivity.start();
}

InverterLink::~InverterLink()
{
    m_port.watch({}, {});
}

InverterLink::Wait& InverterLink::beginWait(const QString& station, AwaitedReply awaited)
{
    if (m_waitDepth == m_waits.size())
        m_waits.push_back(std::make_unique<Wait>(m_replyTimeout));
    Wait& wait = *m_waits[m_waitDepth++];
    wait.begin(m_innermostWait, station, awaited);
    m_innermostWait = &wait;
    return wait;
}

void InverterLink::endWait(Wait& wait)
{
    wait.replyTimer.stop();
    m_innermostWait = wait.outer;
    --m_waitDepth;
}

Exchange InverterLink::exchange(const QString& station, const QString& request,
                                AwaitedReply awaited)
{
    if (m_shutDown)
        return {ExchangeResult::Ending, std::nullopt};
    if (m_transfer && m_outOfStep)
        return {ExchangeResult::OutOfStep, std::nullopt};
    Wait& wait = beginWait(station, awaited);
    // An exchange started inside another one's wait shares that exchange's line as it stands.
    std::optional<ExchangeResult> result = wait.outer ? std::nullopt : settleLine(wait, station);
    if (!result) {
        m_replyHandled = false;
        m_lastAnswered = false;
        wait.sinceSent.start();
        try {
            send(station, request);
            result = waitForReply(wait);
        } catch (const PortError& error) {
            m_portFailure = error.fault;
            result = ExchangeResult::PortFailed;
        }
    }
    endWait(wait);
    if (result == ExchangeResult::NoReply)
        m_sinceLineActivity.restart();
    if (result == ExchangeResult::Replied)
        return {*result, m_lastAnswer};
    return {*result, std::nullopt};
}

void InverterLink::beginTransfer(const QString& station)
{
    m_transfer = Transfer{station};
    m_outOfStep = false;
    m_lastAnswered = false;
}

ExchangeResult InverterLink::endTransfer()
{
    // A late reply after an unanswered last exchange is no second reply: the next exchange's
    // quiet wait sets it aside.
    if (m_transfer && m_lastAnswered && !m_outOfStep && !m_shutDown)
        guardLine();
    m_transfer.reset();
    if (m_shutDown)
        return ExchangeResult::Ending;
    return m_outOfStep ? ExchangeResult::OutOfStep : ExchangeResult::Replied;
}

std::chrono::milliseconds InverterLink::transferGuard() const
{
    const std::chrono::milliseconds slowest =
        m_transfer ? m_transfer->slowestReply : std::chrono::milliseconds{0};
    return std::clamp(2 * slowest, kGuardFloor, kGuardCeiling);
}

std::chrono::milliseconds InverterLink::quietAfterDamage() const
{
    // A few characters: the rest of a reply cut short, or the true one right behind it.
    constexpr int kCharacters = 4;
    constexpr std::chrono::milliseconds kAdapterPieceGap{20};
    return std::max(kAdapterPieceGap, std::chrono::ceil<std::chrono::milliseconds>(
                                          kCharacters * characterTime(m_port.lineSettings())));
}

// Lines that come now are judged between exchanges: one of the transfer's station is a second
// reply to the last request.
void InverterLink::guardLine()
{
    QEventLoop guard;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &guard, &QEventLoop::quit);
    m_guard = &guard;
    for (;;) {
        takeWaitingCharacters();
        const std::chrono::milliseconds since{m_sinceLastReply.elapsed()};
        if (m_outOfStep || m_shutDown || since >= transferGuard())
            break;
        timer.start(transferGuard() - since);
        guard.exec();
    }
    m_guard = nullptr;
}

// Nothing while every frame sent to the station has been answered and the last reply came
// whole. Otherwise the wait goes on until the line has been quiet for the settle time (after a
// damaged reply, for the short quiet); a late reply that comes meanwhile is set aside and the
// quiet counts from its end, however late it came, since another may be right behind it. Then
// the frames still unanswered count as lost. A result ends the exchange before its frame is
// sent.
std::optional<ExchangeResult> InverterLink::settleLine(Wait& wait, const QString& station)
{
    if (std::chrono::milliseconds{m_sinceLineActivity.elapsed()} >= settleTime())
        m_unanswered.clear();
    const bool lateReplyDue = m_unanswered.contains(station);
    if (!lateReplyDue && !m_quietDue)
        return std::nullopt;
    const std::chrono::milliseconds needed = lateReplyDue ? settleTime() : quietAfterDamage();
    wait.settling = true;
    QElapsedTimer settling;
    settling.start();
    QTimer recheck;
    recheck.setSingleShot(true);
    recheck.setTimerType(Qt::PreciseTimer);
    QObject::connect(&recheck, &QTimer::timeout, &wait.loop, &QEventLoop::quit);
    for (;;) {
        if (m_shutDown)
            return ExchangeResult::Ending;
        if (wait.portFailed)
            return ExchangeResult::PortFailed;
        // The port tells of whole lines only; the start of one counts as activity as well.
        takeWaitingCharacters();
        const std::chrono::milliseconds quiet{m_sinceLineActivity.elapsed()};
        if (quiet >= needed)
            break;
        const std::chrono::milliseconds waited{settling.elapsed()};
        if (waited >= settleLimit())
            return ExchangeResult::NoReply;
        recheck.start(std::min(needed - quiet, settleLimit() - waited));
        wait.loop.exec();
    }
    if (lateReplyDue)
        m_unanswered.clear();
    m_quietDue = false;
    wait.settling = false;
    return std::nullopt;
}

ExchangeResult InverterLink::waitForReply(Wait& wait)
{
    // A notification that output has drained may have come while the line settled, for an
    // earlier frame: the timeout counts for this one.
    wait.frameLeft = false;
    wait.timedOut = false;
    // Started once, now, in case the port never tells that the frame has left; when it does, the
    // timer, on firing, waits on for what the time since then still lacks.
    wait.replyTimer.start(m_replyTimeout);

    // The thread sleeps in the event loop until something that may end the wait happens; every such
    // event quits the loop, and the conditions are looked at again. A quit that finds the state
    // unchanged (a nested exchange cleared m_replyHandled again) simply goes on waiting.
    for (;;) {
        if (m_shutDown)
            return ExchangeResult::Ending;
        if (wait.outOfStep)
            return ExchangeResult::OutOfStep;
        if (m_replyHandled)
            return ExchangeResult::Replied;
        if (wait.portFailed)
            return ExchangeResult::PortFailed;
        if (wait.timedOut)
            return ExchangeResult::NoReply;
        wait.loop.exec();
    }
}

void InverterLink::send(const QString& station, const QString& request)
{
    // Counted before it goes: a port may hand over the reply before output() returns.
    m_unanswered.append(station);
    const QString frame = requestFrame(station, request);
    try {
        m_port.output(frame);
    } catch (const PortError&) {
        m_unanswered.removeLast();
        throw;
    }
    m_sinceLineActivity.restart();
    m_observer.frameSent(frame);
}

void InverterLink::shutDown()
{
    m_shutDown = true;
    wakeWaits();
}

void InverterLink::portNotified(LineEvent event)
{
    switch (event) {
    case LineEvent::CharactersReceived: receive(m_port.input()); break;
    case LineEvent::OutputDrained: frameLeftPort(); break;
    case LineEvent::DeviceLost: portLostNotified(); break;
    case LineEvent::Break:
    case LineEvent::FramingError:
    case LineEvent::Overrun:
    case LineEvent::ReceiveOverflow:
    case LineEvent::ParityError: m_observer.lineError(event); break;
    }
}

const QString& InverterLink::partialLine()
{
    takeWaitingCharacters();
    return m_receiveBuffer;
}

void InverterLink::takeWaitingCharacters()
{
    if (!m_port.portOpen())
        return;
    if (const QString waiting = m_port.input(); !waiting.isEmpty())
        receive(waiting);
}

// Every line feed ends a line, each judged on its own; what follows the last one starts the
// next line. A line's handler may run an event loop in which more characters come: they are put
// behind the ones not yet taken, and whichever call gets to them takes the lines in order.
void InverterLink::receive(const QString& chunk)
{
    m_sinceLineActivity.restart();
    m_unread += chunk;
    for (qsizetype lineFeed; (lineFeed = m_unread.indexOf(QLatin1Char('\n'))) >= 0;) {
        if (lineFeed + 1 == m_unread.size()) {
            gather(std::exchange(m_unread, QString()));
        } else {
            gather(QStringView(m_unread).first(lineFeed + 1));
            m_unread.remove(0, lineFeed + 1);
        }
        lineEnded();
    }
    gather(std::exchange(m_unread, QString()));
}

// A whole line in one piece is taken as it is, without a copy.
void InverterLink::gather(const QString& characters)
{
    if (m_receiveBuffer.isEmpty() && characters.size() <= kLongestLine)
        m_receiveBuffer = characters;
    else
        gather(QStringView(characters));
}

// Adds `characters` to the line, up to kLongestLine.
void InverterLink::gather(QStringView characters)
{
    const qsizetype room = kLongestLine - m_receiveBuffer.size();
    m_receiveBuffer += characters.first(std::min(room, characters.size()));
    m_leftOut += std::max<qsizetype>(0, characters.size() - room);
}

void InverterLink::lineEnded()
{
    const QString line = std::exchange(m_receiveBuffer, QString());
    const qsizetype leftOut = std::exchange(m_leftOut, 0);
    // While the line settles, the frame of the innermost exchange has not gone out yet; once a
    // line has ended it, it awaits nothing more.
    Wait* const awaiting = m_innermostWait && !m_innermostWait->settling && !m_replyHandled
                               ? m_innermostWait
                               : nullptr;
    const QString& station = awaiting          ? awaiting->station
                             : m_innermostWait ? m_innermostWait->station
                             : m_transfer      ? m_transfer->station
                                               : QString();
    const CheckedReply checked = checkReply(line, station);
    const ReplyJudgement judgement = awaiting
                                         ? judgeReply(checked, awaiting->station, awaiting->awaited)
                                         : judgeUnawaited(checked, station);
    const bool ends = endsExchange(judgement);
    // A late reply that comes while the next exchange waits for the line to settle leaves the
    // wait as long as it was: another may follow it. Any other answers the frame it belongs to;
    // after one that no exchange awaited, the next frame waits for a short quiet behind it.
    if (ends) {
        replyCame(checked, awaiting);
        exchangeEnded(*awaiting, judgement);
    } else if (!m_innermostWait || !m_innermostWait->settling) {
        replyCame(checked, nullptr);
        m_quietDue = m_quietDue || !awaiting;
    }
    if (judgement == ReplyJudgement::Surplus)
        markOutOfStep();
    const ReplyTarget target =
        ends ? m_target : ReplyTarget{ReplyTarget::kNowhere, m_target.linkRange};
    ReplyLine reply = readReplyLine(QStringView(line).sliced(checked.noise.size()));
    // A line that starts as an ACK but is none of the forms did not carry the request out.
    reply.acknowledged = reply.acknowledged && checked.verdict != ReplyVerdict::Malformed;
    HandledReply handled{target, line, leftOut, judgement, checked, std::move(reply)};
    m_observer.replyHandled(handled);
    if (ends)
        m_lastAnswer = std::move(handled);
    wakeWaits();
}

// `station` is the one the exchange under way asks, or the transfer's. Within a transfer, after
// an answered exchange, a line of the transfer's station can only be a second reply to its
// request. A line of the station while the next exchange waits for the line to settle, or after
// an exchange that was not answered, is a reply that came late.
ReplyJudgement InverterLink::judgeUnawaited(const CheckedReply& reply, const QString& station) const
{
    if (reply.station.isEmpty())
        return ReplyJudgement::Unawaited;
    if (m_transfer && m_lastAnswered && reply.station == m_transfer->station)
        return ReplyJudgement::Surplus;
    const bool settling = m_innermostWait && m_innermostWait->settling;
    if (reply.station == station && (settling || !m_lastAnswered))
        return ReplyJudgement::Late;
    return ReplyJudgement::Unawaited;
}

void InverterLink::exchangeEnded(Wait& wait, ReplyJudgement judgement)
{
    m_replyHandled = true;
    m_sinceLastReply.start();
    if (m_transfer)
        m_transfer->slowestReply = std::max(m_transfer->slowestReply, wait.replyTime());
    // After a damaged reply, the true one may still be on its way.
    m_lastAnswered = judgement == ReplyJudgement::Answered;
    m_quietDue = !m_lastAnswered;
}

// Outside a transfer only the exchange under way ends; within one, every later exchange too.
void InverterLink::markOutOfStep()
{
    m_outOfStep = true;
    for (Wait* wait = m_innermostWait; wait; wait = wait->outer)
        wait->outOfStep = true;
}

// The line that ends an exchange answers that exchange's frame; any other reply the oldest frame
// still unanswered of the station it names. Noise answers nothing.
void InverterLink::replyCame(const CheckedReply& reply, const Wait* answered)
{
    if (!answered && reply.verdict == ReplyVerdict::Malformed)
        return;
    const qsizetype frame = m_unanswered.indexOf(answered ? answered->station : reply.station);
    if (frame >= 0)
        m_unanswered.removeAt(frame);
}

void InverterLink::frameLeftPort()
{
    // Output leaves the port in order, so every frame written so far has now left.
    for (Wait* wait = m_innermostWait; wait && !wait->frameLeft; wait = wait->outer) {
        wait->frameLeft = true;
        wait->sinceFrameLeft.start();
    }
}

void InverterLink::portLostNotified()
{
    m_portFailure = PortFault::DeviceLost;
    // A waiting exchange hands the failure to its caller, which reports it; reported here as well,
    // the operator would see two boxes for one unplugged adapter.
    if (m_innermostWait)
        failWaits();
    else
        m_observer.portLost();
}

void InverterLink::wakeWaits()
{
    for (Wait* wait = m_innermostWait; wait; wait = wait->outer)
        wait->loop.quit();
    if (m_guard)
        m_guard->quit();
}

void InverterLink::failWaits()
{
    // The device is gone, and with it every reply still on its way.
    m_unanswered.clear();
    for (Wait* wait = m_innermostWait; wait; wait = wait->outer) {
        wait->portFailed = true;
        wait->loop.quit();
    }
}

} // namespace tandrel
