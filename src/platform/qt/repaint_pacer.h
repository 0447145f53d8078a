#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>

class QWidget;

namespace tandrel {

// While on, keeps a window to at most one repaint an interval. Every change to a widget still
// takes effect at once and marks the widget for repainting; the window paints all that has been
// marked when the interval since its last repaint is over, so a burst of changes costs one paint.
// A repaint after a quiet interval happens at once.
class RepaintPacer : public QObject {
public:
    RepaintPacer(QWidget* window, std::chrono::milliseconds interval);

    void setOn(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void repaintDue();

    QWidget* m_window;
    std::chrono::milliseconds m_interval;
    QElapsedTimer m_sinceRepaint;
    QTimer m_deferred;
    bool m_on = false;
    bool m_due = false;
};

} // namespace tandrel
