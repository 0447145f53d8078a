// Closing the real window: the close box only reports, endProgram() closes the window and
// leaves the event loop, and before the loop runs it is remembered for main() to see.
// (Leaving the loop marks the application as quitting, so that case runs last.)

#include "platform/qt/qt_view.h"
#include "platform/tst_window_events.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

using namespace tandrel;
using namespace tandrel::testing;

class WindowCloseTest : public QObject {
    Q_OBJECT

private slots:
    void theCloseBoxOnlyReports()
    {
        QtView view;
        RecordingEvents events;
        view.setEvents(&events);
        view.show();
        QVERIFY(!view.close());
        QVERIFY(view.isVisible());
        QCOMPARE(events.closings, 1);
        QVERIFY(!view.endRequested());
        view.setEvents(nullptr);
    }

    void shutDownFromTheCloseBoxClosesOnce()
    {
        QtView view;
        RecordingEvents events;
        events.onClosing = [&] { view.endProgram(); };
        view.setEvents(&events);
        view.show();
        QVERIFY(view.close());
        QVERIFY(!view.isVisible());
        QVERIFY(view.endRequested());
        view.close();
        view.endProgram();
        QCOMPARE(events.closings, 1);
        view.setEvents(nullptr);
    }

    void anEndBeforeTheEventLoopIsRemembered()
    {
        QtView view;
        RecordingEvents events;
        view.setEvents(&events);
        view.endProgram();
        QVERIFY(view.endRequested());
        QVERIFY(!view.isVisible());
        QCOMPARE(events.closings, 0);
        view.setEvents(nullptr);
    }

    void theEndLeavesTheRunningEventLoop()
    {
        QtView view;
        view.show();
        QEventLoop loop;
        QTimer::singleShot(0, &view, [&] { view.endProgram(); });
        QTimer::singleShot(10000, &loop, [&] { loop.exit(1); });
        QCOMPARE(loop.exec(), 0);
        QVERIFY(!view.isVisible());
    }
};

QTEST_MAIN(WindowCloseTest)
#include "tst_window_close.moc"
