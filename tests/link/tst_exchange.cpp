// The exchange: the frame it sends and every way its wait ends, nested waits included.

#include "link/request_frame.h"
#include "link_rig.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

using namespace tandrel;
using namespace tandrel::testing;

Q_DECLARE_METATYPE(tandrel::AwaitedReply)

class ExchangeTest : public QObject {
    Q_OBJECT

private slots:
    void repliedLineEndsTheWait()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Station, "00");
        rig.view.setText(TextBox::Request, "01");
        rig.window.link().setReplyTarget({1, 0});
        rig.port.onOutput = [&](const QString&) {
            rig.port.receive(QChar(0x02) + QStringLiteral("00"));
            rig.port.receive(QStringLiteral("0064") + QChar(0x03) + QStringLiteral("00\r\n"));
        };

        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::Replied);
        QCOMPARE(rig.port.frames, QStringList({"\x05"
                                               "0001C1\r\n"}));
        QCOMPARE(rig.window.values().at(1, 0), QStringLiteral("0064"));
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
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::Replied);
        QCOMPARE(rig.port.frames, QStringList({QStringLiteral("\x05"
                                                              "ff 0")
                                               + sumCheck("", "ff 0") + "\r\n"}));
    }

    void refusedOutputSendsNothingAndDoesNotWait_data()
    {
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<QString>("failure");
        QTest::newRow("port closed")
            << false << QStringLiteral("ポートが開いていません。ErrNo.=8018");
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

        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::PortFailed);
        QCOMPARE(rig.window.link().portFailure(), failure);
        QVERIFY(rig.port.frames.isEmpty());
    }

    // The reply timeout after the frame has left; a line that comes later is shown and filed
    // nowhere: no exchange awaits it.
    void silenceTimesOutAndALateLineIsFiledNowhere()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Request, "04");
        rig.window.link().setReplyTarget({4, 0});
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::NoReply);
        QVERIFY2(clock.elapsed() >= kTestReplyTimeout.count(),
                 qPrintable(QString::number(clock.elapsed())));
        QVERIFY(rig.view.text(TextBox::ReceiveLog).isEmpty());

        rig.port.receive(dataLine("1770"));
        QTRY_COMPARE(rig.view.text(TextBox::ReceiveLog), QStringLiteral("Pr.-1 = 6000\r\n"));
        QVERIFY(rig.window.values().at(4, 0).isEmpty());
    }

    void timeoutCountsFromTheFrameLeavingThePort()
    {
        LinkRig rig;
        rig.port.sendEvents = false;
        rig.view.setText(TextBox::Request, "04");
        rig.port.onOutput = [&](const QString&) {
            QTimer::singleShot(100, [&] { rig.port.raiseEvent(comm_event::kSend); });
        };
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::NoReply);
        QVERIFY2(clock.elapsed() >= 100 + kTestReplyTimeout.count(),
                 qPrintable(QString::number(clock.elapsed())));
    }

    // After an exchange gave up, the next one waits for the late reply, files it nowhere, and only
    // then sends its own frame, whose reply lands under its own parameter.
    void nextExchangeWaitsForTheLateReply()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Request, "04");
        rig.window.link().setReplyTarget({4, 0});
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::NoReply);

        QTimer::singleShot(100, [&] { rig.port.receive(dataLine("1770")); });
        QString logWhenSent;
        rig.port.onOutput = [&](const QString&) {
            logWhenSent = rig.view.text(TextBox::ReceiveLog);
            rig.port.receive(dataLine("000C"));
        };
        rig.view.setText(TextBox::Request, "05");
        rig.window.link().setReplyTarget({5, 0});
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::Replied);

        QCOMPARE(logWhenSent, QStringLiteral("Pr.-1 = 6000\r\n"));
        QVERIFY2(clock.elapsed() < rig.window.link().settleTime().count(),
                 qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(rig.view.text(TextBox::ReceiveLog),
                 QStringLiteral("Pr.-1 = 6000\r\nPr.5 = 0012\r\n"));
        QVERIFY(rig.window.values().at(4, 0).isEmpty());
        QCOMPARE(rig.window.values().at(5, 0), QStringLiteral("000C"));
    }

    // A reply that never comes counts as lost once the line has been quiet for the settle time.
    void lostReplyIsGivenUpOnceTheLineIsQuiet()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Request, "04");
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::NoReply);
        QElapsedTimer sinceGivingUp;
        sinceGivingUp.start();

        qint64 sentAfter = -1;
        rig.port.onOutput = [&](const QString&) {
            sentAfter = sinceGivingUp.elapsed();
            rig.port.receive(ackLine());
        };
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::Replied);
        QVERIFY2(sentAfter >= rig.window.link().settleTime().count(),
                 qPrintable(QString::number(sentAfter)));
        QCOMPARE(rig.port.frames.size(), 2);
    }

    // On a line of several stations: after one station did not answer, an exchange with another
    // one goes out at once; the late reply names its station and is set aside, and the wait goes
    // on for the reply of the station asked.
    void nextExchangeWithAnotherStationDoesNotWait()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Request, "04");
        QCOMPARE(rig.exchangeTypedRequest(AwaitedReply::Data), ExchangeResult::NoReply);
        QElapsedTimer sinceGivingUp;
        sinceGivingUp.start();

        qint64 sentAfter = -1;
        rig.port.onOutput = [&](const QString&) {
            sentAfter = sinceGivingUp.elapsed();
            rig.port.receive(dataLine("1770", "01"));
            QTimer::singleShot(20, [&] { rig.port.receive(dataLine("000C", "02")); });
        };
        rig.view.setText(TextBox::Station, "02");
        rig.window.link().setReplyTarget({5, 0});
        QCOMPARE(rig.exchangeTypedRequest(AwaitedReply::Data), ExchangeResult::Replied);

        QVERIFY2(sentAfter < kTestReplyTimeout.count() / 2, qPrintable(QString::number(sentAfter)));
        QCOMPARE(rig.view.text(TextBox::ReceiveLog),
                 QStringLiteral("Pr.-1 = 6000\r\nPr.5 = 0012\r\n"));
        QCOMPARE(rig.window.values().at(5, 0), QStringLiteral("000C"));
    }

    // What cannot answer the request is shown under Pr.-1 and the wait goes on within its timeout:
    // ended by the reply that follows, or by the timeout when none does.
    void linesThatCannotAnswerDoNotEndTheWait_data()
    {
        QTest::addColumn<AwaitedReply>("awaited");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("reply");
        const QString data = dataLine("000C");
        QTest::newRow("an ACK for a read") << AwaitedReply::Data << ackLine() << data;
        QTest::newRow("data for a selection") << AwaitedReply::Acknowledgement << data << ackLine();
        QTest::newRow("another station") << AwaitedReply::Data << dataLine("1770", "02") << data;
        QTest::newRow("another station's NAK")
            << AwaitedReply::Acknowledgement << QChar(0x15) + QStringLiteral("02B\r\n") << ackLine();
        QTest::newRow("no ETX") << AwaitedReply::Data << QStringLiteral("\x02" "01177030\r\n") << data;
        QTest::newRow("no start character") << AwaitedReply::Acknowledgement
                                            << QStringLiteral("0117\r\n") << ackLine();
    }
    void linesThatCannotAnswerDoNotEndTheWait()
    {
        QFETCH(AwaitedReply, awaited);
        QFETCH(QString, line);
        QFETCH(QString, reply);
        for (const bool replyFollows : {true, false}) {
            LinkRig rig;
            rig.view.setText(TextBox::Request, "05");
            rig.window.link().setReplyTarget({5, 0});
            rig.port.onOutput = [&](const QString&) {
                rig.port.receive(line);
                if (replyFollows)
                    QTimer::singleShot(kTestReplyTimeout / 2, [&] { rig.port.receive(reply); });
            };
            QElapsedTimer clock;
            clock.start();
            QCOMPARE(rig.exchangeTypedRequest(awaited),
                     replyFollows ? ExchangeResult::Replied : ExchangeResult::NoReply);
            QVERIFY(clock.elapsed() >= kTestReplyTimeout.count() / 2);
            QVERIFY(rig.view.text(TextBox::ReceiveLog).startsWith(QStringLiteral("Pr.-1 = ")));
            QCOMPARE(rig.view.text(TextBox::ReceiveLog).count(QStringLiteral("Pr.5 = ")),
                     replyFollows ? 1 : 0);
            QCOMPARE(rig.window.values().at(5, 0),
                     replyFollows && awaited == AwaitedReply::Data ? QStringLiteral("000C")
                                                                    : QString());
        }
    }

    // A data reply of the station asked whose sum check fails ends the wait; nothing is kept.
    void wrongSumEndsTheWaitAndKeepsNothing()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Request, "05");
        rig.window.link().setReplyTarget({5, 0});
        rig.port.onOutput = [&](const QString&) {
            rig.port.receive(QStringLiteral("\x02" "01000C\x03" "00\r\n"));
        };
        QCOMPARE(rig.exchangeTypedRequest(AwaitedReply::Data), ExchangeResult::Replied);
        QCOMPARE(rig.view.text(TextBox::ReceiveLog), QStringLiteral("Pr.5 = 0012\r\n"));
        QVERIFY(rig.window.values().at(5, 0).isEmpty());
    }

    // Characters that keep coming after a timeout: the next exchange ends without sending.
    void lineThatNeverSettlesEndsTheNextExchange()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Request, "04");
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::NoReply);
        QTimer noise;
        QObject::connect(&noise, &QTimer::timeout, [&] { rig.port.receive(QStringLiteral("x")); });
        noise.start(rig.window.link().settleTime() / 4);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::NoReply);
        QVERIFY(clock.elapsed() >= rig.window.link().settleLimit().count());
        QCOMPARE(rig.port.frames.size(), 1);
    }

    // The caller of a waiting exchange reports the failure; the link itself stays quiet.
    void lostDeviceEndsTheWaitAndTellsTheCaller()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Request, "04");
        rig.port.onOutput = [&](const QString&) { rig.port.loseDevice(); };

        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::PortFailed);
        QCOMPARE(rig.window.link().portFailure(),
                 QStringLiteral("通信ポートが使用できなくなりました。"));
        QVERIFY(rig.view.messages.isEmpty());
        QVERIFY(!rig.port.portOpen());
    }

    void closingTheWindowEndsTheWaitAtOnce()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Request, "04");
        rig.port.onOutput = [&](const QString&) {
            QTimer::singleShot(0, [&] { rig.view.close(); });
        };

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::Ending);
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(rig.view.ended);
        QVERIFY(!rig.port.portOpen());
        // Nothing more is sent once the program is ending.
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::Ending);
        QCOMPARE(rig.port.frames.size(), 1);
    }

    // A handler that runs inside the wait sends and waits in its turn; the outer wait resumes
    // after that handler has returned, and the line that ended the inner wait ends it too.
    void handlerSendingDuringAWaitNests()
    {
        LinkRig rig;
        QStringList steps;
        rig.port.onOutput = [&](const QString& frame) {
            if (frame.contains(QLatin1String("\x05"
                                             "01"
                                             "01"))) {
                QTimer::singleShot(0, [&] {
                    rig.view.setText(TextBox::Request, "02");
                    rig.window.link().setReplyTarget({2, 0});
                    steps << "inner sends";
                    const ExchangeResult inner = rig.exchangeTypedRequest();
                    steps << (inner == ExchangeResult::Replied ? "inner replied" : "inner failed");
                    steps << "handler returns";
                });
            } else {
                rig.port.receive(dataLine("0002"));
            }
        };
        rig.view.setText(TextBox::Request, "01");
        rig.window.link().setReplyTarget({1, 0});
        const ExchangeResult outer = rig.exchangeTypedRequest();
        steps << (outer == ExchangeResult::Replied ? "outer replied" : "outer failed");

        QCOMPARE(steps,
                 QStringList({"inner sends", "inner replied", "handler returns", "outer replied"}));
        QCOMPARE(rig.port.frames.size(), 2);
        QCOMPARE(rig.view.text(TextBox::ReceiveLog), QStringLiteral("Pr.2 = 0002\r\n"));
    }

    // A line error is reported and the exchange goes on waiting for its line.
    void lineErrorDoesNotEndTheWait()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Request, "04");
        rig.window.link().setReplyTarget({4, 0});
        rig.port.onOutput = [&](const QString&) {
            rig.port.receive(QChar(0x02) + QStringLiteral("01"));
            rig.port.raiseEvent(comm_event::kFrame);
            rig.port.receive(QStringLiteral("1770") + QChar(0x03) + QStringLiteral("00\r\n"));
        };
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::Replied);
        QCOMPARE(rig.view.messages.size(), 1);
        QCOMPARE(rig.view.text(TextBox::ReceiveLog), QStringLiteral("Pr.4 = 6000\r\n"));
    }

    // A real message box runs its own event loop: the reply is handled while the box is open,
    // and the wait ends once the operator has closed it.
    void replyHandledWhileALineErrorBoxIsOpenEndsTheWait()
    {
        LinkRig rig;
        rig.view.setText(TextBox::Request, "04");
        rig.window.link().setReplyTarget({4, 0});
        rig.view.onMessage = [&](const FakeView::Message&) {
            QEventLoop box;
            QTimer::singleShot(0, [&] {
                rig.port.receive(QChar(0x02) + QStringLiteral("011770") + QChar(0x03)
                                 + QStringLiteral("00\r\n"));
            });
            QTimer::singleShot(200, &box, &QEventLoop::quit); // the operator clicks OK
            box.exec();
            QCOMPARE(rig.view.text(TextBox::ReceiveLog), QStringLiteral("Pr.4 = 6000\r\n"));
        };
        rig.port.onOutput = [&](const QString&) { rig.port.raiseEvent(comm_event::kFrame); };

        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::Replied);
        QCOMPARE(rig.view.messages.size(), 1);
        QCOMPARE(rig.window.values().at(4, 0), QStringLiteral("1770"));
    }
};

QTEST_GUILESS_MAIN(ExchangeTest)
#include "tst_exchange.moc"
