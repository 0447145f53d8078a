#include "link/inverter_link.h"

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
    QElapsedTimer sinceFrameLeft;
    bool settling = false; // waiting for the line to settle; its frame is not sent yet
    bool frameLeft = false;
    bool timedOut = false;
    bool portFailed = false;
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
    Wait& wait = beginWait(station, awaited);
    // An exchange started inside another one's wait shares that exchange's line as it stands.
    std::optional<ExchangeResult> result = wait.outer ? std::nullopt : settleLine(wait, station);
    if (!result) {
        m_replyHandled = false;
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

// Nothing while every frame sent to the station has been answered: a late reply of another
// station names that station and is set aside. Otherwise the wait goes on until the late reply
// has come (and was filed nowhere) or the line has been quiet for the settle time; then the
// frames still unanswered count as lost. A result ends the exchange before its frame is sent.
std::optional<ExchangeResult> InverterLink::settleLine(Wait& wait, const QString& station)
{
    if (std::chrono::milliseconds{m_sinceLineActivity.elapsed()} >= settleTime())
        m_unanswered.clear();
    if (!m_unanswered.contains(station))
        return std::nullopt;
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
        if (!m_unanswered.contains(station))
            break;
        if (quiet >= settleTime()) {
            m_unanswered.clear();
            break;
        }
        const std::chrono::milliseconds waited{settling.elapsed()};
        if (waited >= settleLimit())
            return ExchangeResult::NoReply;
        recheck.start(std::min(settleTime() - quiet, settleLimit() - waited));
        wait.loop.exec();
    }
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

void InverterLink::beginTransfer(const QString& /*station*/) {}

ExchangeResult InverterLink::endTransfer()
{
    return ExchangeResult::Replied;
}

bool InverterLink::outOfStep() const
{
    return false;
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

void InverterLink::receive(const QString& chunk)
{
    m_sinceLineActivity.restart();
    const qsizetype room = kLongestLine - m_receiveBuffer.size();
    // A whole line in one chunk is taken as it is, without a copy.
    if (chunk.size() <= room)
        m_receiveBuffer += chunk;
    else
        m_receiveBuffer += QStringView(chunk).first(room);
    m_leftOut += std::max<qsizetype>(0, chunk.size() - room);
    // The buffer is emptied after every line, so only the new chunk can hold a line feed.
    if (!chunk.contains(QLatin1Char('\n')))
        return;

    const QString line = std::exchange(m_receiveBuffer, QString());
    const qsizetype leftOut = std::exchange(m_leftOut, 0);
    // While the line settles, the frame of the innermost exchange has not gone out yet.
    const Wait* awaiting =
        m_innermostWait && !m_innermostWait->settling ? m_innermostWait : nullptr;
    const CheckedReply checked = checkReply(line, awaiting ? awaiting->station : QString());
    const ReplyJudgement judgement = awaiting
                                         ? judgeReply(checked, awaiting->station, awaiting->awaited)
                                         : ReplyJudgement::Unawaited;
    const bool ends = endsExchange(judgement);
    replyCame(checked, ends ? awaiting : nullptr);
    const ReplyTarget target =
        ends ? m_target : ReplyTarget{ReplyTarget::kNowhere, m_target.linkRange};
    HandledReply handled{target,  line,
                         leftOut, judgement,
                         checked, readReplyLine(QStringView(line).sliced(checked.noise.size()))};
    m_observer.replyHandled(handled);
    if (ends) {
        m_lastAnswer = std::move(handled);
        m_replyHandled = true;
    }
    wakeWaits();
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
