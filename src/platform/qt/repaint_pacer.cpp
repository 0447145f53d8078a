#include "platform/qt/repaint_pacer.h"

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

void RepaintPacer::setBeforeRepaint(std::function<void()> prepare)
{
    m_beforeRepaint = std::move(prepare);
}

bool RepaintPacer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    if (m_on && holdBack())
        return true;
    // What this does marks widgets for the very paint this request goes on to make.
    if (m_beforeRepaint)
        m_beforeRepaint();
    return false;
}

bool RepaintPacer::holdBack()
{
    if (m_deferred.isActive())
        return true;
    const qint64 left =
        m_sinceRepaint.isValid() ? m_interval.count() - m_sinceRepaint.elapsed() : 0;
    if (m_due || left <= 0) {
        m_due = false;
        m_sinceRepaint.start();
        return false;
    }
    m_deferred.start(int(left));
    return true;
}

void RepaintPacer::repaintDue()
{
    // The widgets' marks wait with the window; this request paints them all.
    m_due = true;
    QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

} // namespace tandrel
