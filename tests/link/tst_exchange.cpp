// The exchange: the frame it sends and every way its wait ends, nested waits included.

#include "link/request_frame.h"
#include "link_rig.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

using namespace tandrel;
using namespace tandrel::testing;

class ExchangeTest : public QObject {
    Q_OBJECT

private slots:
    void repliedLineEndsTheWait()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Station, "00");
        rig.view.setText(TextBox::Request, "01");
        rig.form.CurrentParam = 1;
        rig.form.ReplyDone = -1;
        rig.port.onOutput = [&](const QString&) {
            QCOMPARE(rig.form.ReplyDone, 0);
            rig.port.receive(QChar(0x02) + QStringLiteral("00"));
            rig.port.receive(QStringLiteral("0064") + QChar(0x03) + QStringLiteral("00\r\n"));
        };

        QCOMPARE(rig.form.SendRequest(), ExchangeResult::Replied);
        QCOMPARE(rig.port.frames, QStringList({"\x05" "0001C1\r\n"}));
        QCOMPARE(rig.form.ReplyDone, -1);
        QCOMPARE(rig.form.ParamData.at(1, 0), QStringLiteral("0064"));
    }

    // The texts are taken when the call is made, untouched.
    void emptyAndOddTextsAreFramedAsTyped()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Station, "");
        rig.view.setText(TextBox::Request, "ff 0");
        rig.port.onOutput = [&](const QString&) {
            rig.view.setText(TextBox::Request, "changed");
            rig.port.receive(ackLine());
        };
        QCOMPARE(rig.form.SendRequest(), ExchangeResult::Replied);
        QCOMPARE(rig.port.frames, QStringList({QStringLiteral("\x05" "ff 0") + sumCheck("", "ff 0") + "\r\n"}));
    }

    void refusedOutputSendsNothingAndDoesNotWait_data()
    {
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<QString>("failure");
        QTest::newRow("port closed") << false << QStringLiteral("ポートが開いていません。ErrNo.=8018");
        QTest::newRow("output refused") << true << QStringLiteral("xErrNo.=8020");
    }
    void refusedOutputSendsNothingAndDoesNotWait()
    {
        QFETCH(bool, portOpen);
        QFETCH(QString, failure);
        LinkRig rig;
        rig.port.setPortOpen(portOpen);
        rig.port.failOutput = ControlError{8020, "x"};
        rig.view.setText(TextBox::Request, "01");
        rig.form.ReplyDone = -1;

        QCOMPARE(rig.form.SendRequest(), ExchangeResult::PortFailed);
        QCOMPARE(rig.form.portFailure(), failure);
        QCOMPARE(rig.form.ReplyDone, 0);
        QVERIFY(rig.port.frames.isEmpty());
    }

    // Two seconds after the frame has left; a line that comes later is handled like any other.
    void silenceTimesOutAndALateLineIsStillHandled()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Request, "04");
        rig.form.CurrentParam = 4;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.form.SendRequest(), ExchangeResult::NoReply);
        QVERIFY2(clock.elapsed() >= 1995, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(rig.form.ReplyDone, 0);

        rig.port.receive(dataLine("1770"));
        QTRY_COMPARE(rig.form.ReplyDone, -1);
        QCOMPARE(rig.view.text(TextBox::ReceiveLog), QStringLiteral("Pr.4 = 6000\r\n"));
        QCOMPARE(rig.form.ParamData.at(4, 0), QStringLiteral("1770"));
    }

    void timeoutCountsFromTheFrameLeavingThePort()
    {
        LinkRig rig;
        rig.port.sendEvents = false;
        rig.view.setText(TextBox::Request, "04");
        rig.port.onOutput = [&](const QString&) {
            QTimer::singleShot(1000, [&] { rig.port.raiseEvent(comm_event::kSend); });
        };
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.form.SendRequest(), ExchangeResult::NoReply);
        QVERIFY2(clock.elapsed() >= 2995, qPrintable(QString::number(clock.elapsed())));
    }

    // The caller of a waiting exchange reports the failure; the link itself stays quiet.
    void lostDeviceEndsTheWaitAndTellsTheCaller()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Request, "04");
        rig.port.onOutput = [&](const QString&) { rig.port.loseDevice(); };

        QCOMPARE(rig.form.SendRequest(), ExchangeResult::PortFailed);
        QCOMPARE(rig.form.portFailure(), QStringLiteral("通信ポートが使用できなくなりました。"));
        QVERIFY(rig.view.messages.isEmpty());
        QVERIFY(!rig.port.portOpen());
    }

    void closingTheWindowEndsTheWaitAtOnce()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Request, "04");
        rig.port.onOutput = [&](const QString&) { QTimer::singleShot(0, [&] { rig.view.close(); }); };

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.form.SendRequest(), ExchangeResult::Ending);
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(rig.view.ended);
        QVERIFY(!rig.port.portOpen());
        // Nothing more is sent once the program is ending.
        QCOMPARE(rig.form.SendRequest(), ExchangeResult::Ending);
        QCOMPARE(rig.port.frames.size(), 1);
    }

    // A handler that runs inside the wait sends and waits in its turn; the outer wait resumes
    // after that handler has returned, and the line that ended the inner wait ends it too.
    void handlerSendingDuringAWaitNests()
    {
        LinkRig rig;
        QStringList steps;
        rig.port.onOutput = [&](const QString& frame) {
            if (frame.contains(QLatin1String("\x05" "01" "01"))) {
                QTimer::singleShot(0, [&] {
                    rig.view.setText(TextBox::Request, "02");
                    rig.form.CurrentParam = 2;
                    steps << "inner sends";
                    const ExchangeResult inner = rig.form.SendRequest();
                    steps << (inner == ExchangeResult::Replied ? "inner replied" : "inner failed");
                    steps << "handler returns";
                });
            } else {
                rig.port.receive(dataLine("0002"));
            }
        };
        rig.view.setText(TextBox::Request, "01");
        rig.form.CurrentParam = 1;
        const ExchangeResult outer = rig.form.SendRequest();
        steps << (outer == ExchangeResult::Replied ? "outer replied" : "outer failed");

        QCOMPARE(steps, QStringList({"inner sends", "inner replied", "handler returns", "outer replied"}));
        QCOMPARE(rig.port.frames.size(), 2);
        QCOMPARE(rig.view.text(TextBox::ReceiveLog), QStringLiteral("Pr.2 = 0002\r\n"));
    }

    // A line error is reported and the exchange goes on waiting for its line.
    void lineErrorDoesNotEndTheWait()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Request, "04");
        rig.form.CurrentParam = 4;
        rig.port.onOutput = [&](const QString&) {
            rig.port.receive(QChar(0x02) + QStringLiteral("01"));
            rig.port.raiseEvent(comm_event::kFrame);
            rig.port.receive(QStringLiteral("1770") + QChar(0x03) + QStringLiteral("00\r\n"));
        };
        QCOMPARE(rig.form.SendRequest(), ExchangeResult::Replied);
        QCOMPARE(rig.view.messages.size(), 1);
        QCOMPARE(rig.view.text(TextBox::ReceiveLog), QStringLiteral("Pr.4 = 6000\r\n"));
    }

    // A real message box runs its own event loop: the reply is handled while the box is open,
    // and the wait ends once the operator has closed it.
    void replyHandledWhileALineErrorBoxIsOpenEndsTheWait()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Request, "04");
        rig.form.CurrentParam = 4;
        rig.view.onMessage = [&](const FakeView::Message&) {
            QEventLoop box;
            QTimer::singleShot(0, [&] {
                rig.port.receive(QChar(0x02) + QStringLiteral("011770") + QChar(0x03) + QStringLiteral("00\r\n"));
            });
            QTimer::singleShot(200, &box, &QEventLoop::quit);   // the operator clicks OK
            box.exec();
            QCOMPARE(rig.form.ReplyDone, -1);
        };
        rig.port.onOutput = [&](const QString&) { rig.port.raiseEvent(comm_event::kFrame); };

        QCOMPARE(rig.form.SendRequest(), ExchangeResult::Replied);
        QCOMPARE(rig.view.messages.size(), 1);
        QCOMPARE(rig.form.ParamData.at(4, 0), QStringLiteral("1770"));
    }
};

QTEST_GUILESS_MAIN(ExchangeTest)
#include "tst_exchange.moc"
