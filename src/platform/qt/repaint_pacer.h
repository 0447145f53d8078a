#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QWidget;

namespace tandrel {

// While on, keeps a window to at most one repaint an interval. Every change to a widget still
// takes effect at once and marks the widget for repainting; the window paints all that has been
// marked when the interval since its last repaint is over, so a burst of changes costs one paint.
// A repaint after a quiet interval happens at once.
//
// Work that only the screen needs can wait for the repaint: setBeforeRepaint() runs it just before
// each repaint the pacer lets through, and timeToNextRepaint() says when the next can be.
class RepaintPacer : public QObject {
public:
    RepaintPacer(QWidget* window, std::chrono::milliseconds interval);

    void setOn(bool on);
    // How long from now until the pacer lets a repaint through: none while off or once the
    // interval since the last repaint is over.
    std::chrono::milliseconds timeToNextRepaint() const;
    // Runs just before every repaint of the window that the pacer lets through, on or off.
    void setBeforeRepaint(std::function<void()> prepare);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the repaint asked for now has to wait for the interval to be over.
    bool holdBack();
    void repaintDue();

    QWidget* m_window;
    std::chrono::milliseconds m_interval;
    QElapsedTimer m_sinceRepaint;
    QTimer m_deferred;
    std::function<void()> m_beforeRepaint;
    bool m_on = false;
    bool m_due = false;
};

} // namespace tandrel
