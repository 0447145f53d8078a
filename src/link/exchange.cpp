// The exchange: one request frame out, then a wait for the line that answers it.

#include "app/frm_tandrel.h"
#include "link/request_frame.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace tandrel {

namespace {

// An inverter answers within its waiting time plus a few character times; two seconds is far
// beyond that even at 1200 baud, and short enough for the operator.
constexpr std::chrono::milliseconds kReplyTimeout{2000};

} // namespace

// The event loop of one waiting exchange. A handler that runs inside the wait may start another
// exchange, whose wait then sits inside this one; they form a chain, innermost first.
struct frmTandrel::ExchangeWait {
    explicit ExchangeWait(ExchangeWait* enclosing) : outer(enclosing) {}

    ExchangeWait* outer;
    QEventLoop loop;
    QTimer replyTimer;
    bool frameLeft = false;
    bool timedOut = false;
    bool portFailed = false;
};

ExchangeResult frmTandrel::SendRequest()
{
    if (m_ending)
        return ExchangeResult::Ending;
    const QString frame = requestFrame(m_view.text(TextBox::Station), m_view.text(TextBox::Request));
    ReplyDone = 0;
    try {
        m_port.output(frame);
    } catch (const ControlError& error) {
        m_portFailure = controlErrorText(error);
        return ExchangeResult::PortFailed;
    }

    ExchangeWait wait(m_innermostWait);
    m_innermostWait = &wait;
    connect(this, &frmTandrel::endingStarted, &wait.loop, &QEventLoop::quit);
    wait.replyTimer.setSingleShot(true);
    // A coarse timer may fire up to 5% early; the inverter gets its full time.
    wait.replyTimer.setTimerType(Qt::PreciseTimer);
    connect(&wait.replyTimer, &QTimer::timeout, &wait.loop, [&wait] {
        wait.timedOut = true;
        wait.loop.quit();
    });
    // Started now in case the port never tells that the frame has left; restarted when it does.
    wait.replyTimer.start(kReplyTimeout);

    const ExchangeResult result = waitForReply(wait);
    m_innermostWait = wait.outer;
    return result;
}

// The thread sleeps in the event loop until something that may end the wait happens; every such
// event quits the loop, and the conditions are looked at again. A quit that finds the state
// unchanged (a nested exchange cleared ReplyDone again) simply goes on waiting.
ExchangeResult frmTandrel::waitForReply(ExchangeWait& wait)
{
    for (;;) {
        if (m_ending)
            return ExchangeResult::Ending;
        if (ReplyDone != 0)
            return ExchangeResult::Replied;
        if (wait.portFailed)
            return ExchangeResult::PortFailed;
        if (wait.timedOut)
            return ExchangeResult::NoReply;
        wait.loop.exec();
    }
}

void frmTandrel::wakeWaits()
{
    for (ExchangeWait* wait = m_innermostWait; wait; wait = wait->outer)
        wait->loop.quit();
}

void frmTandrel::frameLeftPort()
{
    // Output leaves the port in order, so every frame written so far has now left.
    for (ExchangeWait* wait = m_innermostWait; wait && !wait->frameLeft; wait = wait->outer) {
        wait->frameLeft = true;
        wait->replyTimer.start(kReplyTimeout);
    }
}

void frmTandrel::failWaits()
{
    for (ExchangeWait* wait = m_innermostWait; wait; wait = wait->outer) {
        wait->portFailed = true;
        wait->loop.quit();
    }
}

} // namespace tandrel
