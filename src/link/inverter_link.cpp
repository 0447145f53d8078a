#include "link/inverter_link.h"

#include "link/line_error_text.h"
#include "link/request_frame.h"

#include <QEventLoop>
#include <QTimer>

#include <utility>

namespace tandrel {

namespace {

// The one parameter whose values need six digits in the log.
constexpr std::int16_t kSixDigitParameter = 37;

bool needsSixDigits(ReplyTarget target)
{
    return target.linkRange == 0 && target.parameter == kSixDigitParameter;
}

// The notifications other than received characters and line errors carry nothing for the link.
bool isQuietEvent(int code)
{
    return code >= 3 && code <= 7;
}

} // namespace

// The event loop of one waiting exchange. A handler that runs inside the wait may start another
// exchange, whose wait then sits inside this one; they form a chain, innermost first.
struct InverterLink::Wait {
    explicit Wait(Wait* enclosing) : outer(enclosing) {}

    Wait* outer;
    QEventLoop loop;
    QTimer replyTimer;
    bool frameLeft = false;
    bool timedOut = false;
    bool portFailed = false;
};

InverterLink::InverterLink(CommPort& port, LinkObserver& observer,
                           std::chrono::milliseconds replyTimeout)
    : m_port(port), m_observer(observer), m_replyTimeout(replyTimeout)
{
    m_port.setOnComm([this] { portNotified(); });
}

InverterLink::~InverterLink()
{
    m_port.setOnComm({});
}

ExchangeResult InverterLink::exchange(const QString& station, const QString& request)
{
    if (m_shutDown)
        return ExchangeResult::Ending;
    m_replyHandled = false;
    try {
        m_port.output(requestFrame(station, request));
    } catch (const ControlError& error) {
        m_portFailure = controlErrorText(error);
        return ExchangeResult::PortFailed;
    }

    Wait wait(m_innermostWait);
    m_innermostWait = &wait;
    wait.replyTimer.setSingleShot(true);
    // A coarse timer may fire up to 5% early; the inverter gets its full time.
    wait.replyTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wait.replyTimer, &QTimer::timeout, &wait.loop, [&wait] {
        wait.timedOut = true;
        wait.loop.quit();
    });
    // Started now in case the port never tells that the frame has left; restarted when it does.
    wait.replyTimer.start(m_replyTimeout);

    const ExchangeResult result = waitForReply(wait);
    m_innermostWait = wait.outer;
    return result;
}

// The thread sleeps in the event loop until something that may end the wait happens; every such
// event quits the loop, and the conditions are looked at again. A quit that finds the state
// unchanged (a nested exchange cleared m_replyHandled again) simply goes on waiting.
ExchangeResult InverterLink::waitForReply(Wait& wait)
{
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
    m_port.output(requestFrame(station, request));
}

void InverterLink::shutDown()
{
    m_shutDown = true;
    wakeWaits();
}

void InverterLink::portNotified()
{
    const int code = m_port.commEvent();
    if (code == comm_event::kReceive)
        receiveChunk();
    else if (code == comm_event::kSend)
        frameLeftPort();
    else if (code == comm_event::kDeviceLost)
        portLostNotified();
    else if (!isQuietEvent(code))
        m_observer.lineError(lineErrorText(code));
}

void InverterLink::receiveChunk()
{
    const QString chunk = m_port.input();
    m_receiveBuffer += chunk;
    // The buffer is emptied after every line, so only the new chunk can hold a line feed.
    if (!chunk.contains(QLatin1Char('\n')))
        return;

    const QString line = std::exchange(m_receiveBuffer, QString());
    m_observer.replyHandled({m_target, line, readReplyLine(line, needsSixDigits(m_target))});
    m_replyHandled = true;
    wakeWaits();
}

void InverterLink::frameLeftPort()
{
    // Output leaves the port in order, so every frame written so far has now left.
    for (Wait* wait = m_innermostWait; wait && !wait->frameLeft; wait = wait->outer) {
        wait->frameLeft = true;
        wait->replyTimer.start(m_replyTimeout);
    }
}

void InverterLink::portLostNotified()
{
    m_portFailure = QStringLiteral("通信ポートが使用できなくなりました。");
    // A waiting exchange hands the failure to its caller, which reports it; reported here as well,
    // the operator would see two boxes for one unplugged adapter.
    if (m_innermostWait)
        failWaits();
    else
        m_observer.portLost(m_portFailure);
}

void InverterLink::wakeWaits()
{
    for (Wait* wait = m_innermostWait; wait; wait = wait->outer)
        wait->loop.quit();
}

void InverterLink::failWaits()
{
    for (Wait* wait = m_innermostWait; wait; wait = wait->outer) {
        wait->portFailed = true;
        wait->loop.quit();
    }
}

} // namespace tandrel
