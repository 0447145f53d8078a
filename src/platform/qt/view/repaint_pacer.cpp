#include "repaint_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace tandrel {

RepaintPacer::RepaintPacer(QWidget* window, std::chrono::milliseconds interval)
    : QObject(window), m_window(window), m_interval(interval)
{
    m_deferred.setSingleShot(true);
    connect(&m_deferred, &QTimer::timeout, this, &RepaintPacer::repaintDue);
    m_work.setSingleShot(true);
    m_work.setTimerType(Qt::PreciseTimer); // due exactly when m_workDue says
    connect(&m_work, &QTimer::timeout, this, &RepaintPacer::bringUpToDate);
    // A widget's update() and repaint() alike reach the window as this one request.
    window->installEventFilter(this);
}

void RepaintPacer::setOn(bool on)
{
    m_on = on;
    if (!on && m_deferred.isActive()) {
        m_deferred.stop();
        repaintDue();
    }
}

std::chrono::milliseconds RepaintPacer::timeToNextRepaint() const
{
    if (!m_on || !m_sinceRepaint.isValid())
        return std::chrono::milliseconds(0);
    return std::max(m_interval - std::chrono::milliseconds(m_sinceRepaint.elapsed()),
                    std::chrono::milliseconds(0));
}

void RepaintPacer::beforeRepaint(std::function<void()> prepare)
{
    m_beforeRepaint.push_back(std::move(prepare));
}

void RepaintPacer::screenWorkWaiting()
{
    // Due at the next repaint, but never in the pass of the event loop that made the work: a
    // timer due by then fires in that pass, after the reply that made it and before the transfer
    // has sent its next frame, so it waits at least a millisecond more. Whatever it does fall
    // between a reply and the next frame delays that frame, so a hidden window, which shows
    // none of it and is brought up to date as it is shown, keeps it for a second.
    constexpr std::chrono::milliseconds kSoonest{1};
    constexpr std::chrono::milliseconds kWhileHidden{1000};
    if (m_work.isActive() && !m_workDue.hasExpired())
        return;
    const std::chrono::milliseconds wait =
        m_window->isVisible() ? std::max(timeToNextRepaint(), kSoonest) : kWhileHidden;
    m_work.start(wait);
    m_workDue.setRemainingTime(wait, Qt::PreciseTimer);
}

void RepaintPacer::bringUpToDate()
{
    m_work.stop();
    for (const std::function<void()>& prepare : m_beforeRepaint)
        prepare();
}

bool RepaintPacer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    if (m_on && holdBack())
        return true;
    // What this does marks widgets for the very paint this request goes on to make.
    bringUpToDate();
    return false;
}

bool RepaintPacer::holdBack()
{
    if (m_deferred.isActive())
        return true;
    const std::chrono::milliseconds left = timeToNextRepaint();
    if (m_due || left == std::chrono::milliseconds(0)) {
        m_due = false;
        m_sinceRepaint.start();
        return false;
    }
    m_deferred.start(left);
    return true;
}

void RepaintPacer::repaintDue()
{
    // The widgets' marks wait with the window; this request paints them all.
    m_due = true;
    QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

} // namespace tandrel
