#pragma once

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

class QWidget;

namespace tandrel {

// While on, keeps a window to at most one repaint an interval. Every change to a widget still
// takes effect at once and marks the widget for repainting; the window paints all that has been
// marked when the interval since its last repaint is over, so a burst of changes costs one paint.
// A repaint after a quiet interval happens at once.
//
// Work that only the screen needs can wait for the repaint: each function given to
// beforeRepaint() runs just before every repaint the pacer lets through, and, once
// screenWorkWaiting() has said there is some, at the latest when the next repaint could be,
// shown or not (but never in the pass of the event loop that called it).
class RepaintPacer : public QObject {
public:
    RepaintPacer(QWidget* window, std::chrono::milliseconds interval);

    void setOn(bool on);
    void beforeRepaint(std::function<void()> prepare);
    void screenWorkWaiting();
    // Runs the work given to beforeRepaint() now.
    void bringUpToDate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How long from now until the pacer lets a repaint through: none while off or once the
    // interval since the last repaint is over.
    std::chrono::milliseconds timeToNextRepaint() const;
    // Whether the repaint asked for now has to wait for the interval to be over.
    bool holdBack();
    void repaintDue();

    QWidget* m_window;
    std::chrono::milliseconds m_interval;
    QElapsedTimer m_sinceRepaint;
    QTimer m_deferred;
    std::vector<std::function<void()>> m_beforeRepaint;
    QTimer m_work;
    QDeadlineTimer m_workDue;
    bool m_on = false;
    bool m_due = false;
};

} // namespace tandrel
