// The exchange on a fake port: the frame it sends, what it reports, and every way its wait ends,
// nested waits included.

#include "link_rig.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

using namespace tandrel;
using namespace tandrel::testing;

Q_DECLARE_METATYPE(tandrel::PortFault)
Q_DECLARE_METATYPE(tandrel::AwaitedReply)
Q_DECLARE_METATYPE(tandrel::ReplyJudgement)

class ExchangeTest : public QObject {
    Q_OBJECT

private slots:
    void repliedLineEndsTheWait()
    {
        LinkRig rig;
        rig.link.setReplyTarget({1, 0});
        rig.port.onOutput = [&](const QString&) {
            rig.port.receive(QChar(0x02) + QStringLiteral("00"));
            rig.port.receive(QStringLiteral("0064") + QChar(0x03) + QStringLiteral("00\r\n"));
        };

        QCOMPARE(rig.exchange("01", "00"), ExchangeResult::Replied);
        QCOMPARE(rig.port.frames, QStringList({"\x05"
                                               "0001C1\r\n"}));
        QCOMPARE(rig.observer.framesSent, rig.port.frames);
        QCOMPARE(rig.observer.replies.size(), 1);
        QCOMPARE(rig.observer.replies[0].target.parameter, 1);
        QCOMPARE(rig.observer.replies[0].reply.dataField, QStringLiteral("0064"));
        QCOMPARE(rig.observer.replies[0].reply.number, 100);
    }

    // The texts are framed as given, untouched.
    void emptyAndOddTextsAreFramedAsGiven()
    {
        LinkRig rig;
        rig.port.onOutput = [&](const QString&) { rig.port.receive(ackLine()); };
        QCOMPARE(rig.exchange("ff 0", ""), ExchangeResult::Replied);
        QCOMPARE(rig.port.frames, QStringList({QStringLiteral("\x05"
                                                              "ff 01C\r\n")}));
        QVERIFY(rig.observer.replies[0].reply.acknowledged);
    }

    void refusedOutputSendsNothingAndDoesNotWait_data()
    {
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<PortFault>("failure");
        QTest::newRow("port closed") << false << PortFault::NotOpen;
        QTest::newRow("output refused") << true << PortFault::DeviceIo;
    }
    void refusedOutputSendsNothingAndDoesNotWait()
    {
        QFETCH(bool, portOpen);
        QFETCH(PortFault, failure);
        LinkRig rig;
        rig.port.setPortOpen(portOpen);
        rig.port.failOutput = PortFault::DeviceIo;

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.exchange("01"), ExchangeResult::PortFailed);
        QVERIFY(clock.elapsed() < kTestReplyTimeout.count());
        QCOMPARE(rig.link.portFailure(), failure);
        QVERIFY(rig.port.frames.isEmpty());
        QVERIFY(rig.observer.framesSent.isEmpty());
        // Nothing is owed an answer: the next exchange does not wait for the line to settle.
        rig.port.failOutput.reset();
        rig.port.setPortOpen(true);
        rig.port.onOutput = [&](const QString&) { rig.port.receive(ackLine()); };
        clock.restart();
        QCOMPARE(rig.exchange("01"), ExchangeResult::Replied);
        QVERIFY(clock.elapsed() < rig.link.settleTime().count());
    }

    // The reply timeout after the frame has left; a line that comes later is reported filed
    // nowhere: no exchange awaits it.
    void silenceTimesOutAndALateLineIsFiledNowhere()
    {
        LinkRig rig;
        rig.link.setReplyTarget({4, 0});
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.exchange("04"), ExchangeResult::NoReply);
        QVERIFY2(clock.elapsed() >= kTestReplyTimeout.count(),
                 qPrintable(QString::number(clock.elapsed())));
        QVERIFY(rig.observer.replies.isEmpty());

        rig.port.receive(dataLine("1770"));
        QTRY_COMPARE(rig.observer.replies.size(), 1);
        QCOMPARE(rig.observer.replies[0].target.parameter, ReplyTarget::kNowhere);
        QCOMPARE(rig.observer.replies[0].line, dataLine("1770"));
        // With no exchange under way it cannot be told from the answer to a frame sent by hand.
        QCOMPARE(rig.observer.replies[0].judgement, ReplyJudgement::Unawaited);
        // The target itself stays for the next exchange.
        QCOMPARE(rig.link.replyTarget().parameter, 4);
    }

    void timeoutCountsFromTheFrameLeavingThePort()
    {
        LinkRig rig;
        QVERIFY(rig.port.watched.outputDrained);
        rig.port.sendEvents = false;
        rig.port.onOutput = [&](const QString&) {
            QTimer::singleShot(100, [&] { rig.port.raiseEvent(LineEvent::OutputDrained); });
        };
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.exchange("04"), ExchangeResult::NoReply);
        QVERIFY2(clock.elapsed() >= 100 + kTestReplyTimeout.count(),
                 qPrintable(QString::number(clock.elapsed())));
    }

    // After an exchange gave up, the next one sends its frame only once the line has been quiet for
    // the settle time: the late reply, and one right behind it (as a drive that answers in order
    // sends the next answer it owes), are filed nowhere, and the frame's own reply lands under its
    // own parameter. The frame is reported when it goes out, not before the wait.
    void nextExchangeWaitsUntilTheLateRepliesHaveEnded()
    {
        LinkRig rig;
        rig.link.setReplyTarget({4, 0});
        QCOMPARE(rig.exchange("04"), ExchangeResult::NoReply);

        QElapsedTimer sinceLastLate;
        QTimer::singleShot(100, [&] { rig.port.receive(dataLine("1770")); });
        QTimer::singleShot(110, [&] {
            rig.port.receive(dataLine("0123"));
            sinceLastLate.start();
        });
        qint64 sentAfterLastLate = -1;
        qsizetype framesReportedWhenLateLinesCame = -1;
        rig.observer.onReply = [&](const HandledReply&) {
            if (rig.observer.replies.size() == 2)
                framesReportedWhenLateLinesCame = rig.observer.framesSent.size();
        };
        rig.port.onOutput = [&](const QString&) {
            sentAfterLastLate = sinceLastLate.isValid() ? sinceLastLate.elapsed() : -1;
            rig.port.receive(dataLine("000C"));
        };
        rig.link.setReplyTarget({5, 0});
        QCOMPARE(rig.exchange("05"), ExchangeResult::Replied);

        QVERIFY2(sentAfterLastLate >= rig.link.settleTime().count(),
                 qPrintable(QString::number(sentAfterLastLate)));
        QCOMPARE(framesReportedWhenLateLinesCame, 1);
        QCOMPARE(rig.observer.targets(),
                 QList<int>({ReplyTarget::kNowhere, ReplyTarget::kNowhere, 5}));
        QCOMPARE(rig.observer.lines(),
                 QStringList({dataLine("1770"), dataLine("0123"), dataLine("000C")}));
        QCOMPARE(rig.observer.judgements(),
                 QList<ReplyJudgement>(
                     {ReplyJudgement::Late, ReplyJudgement::Late, ReplyJudgement::Answered}));
        QCOMPARE(rig.observer.framesSent, rig.port.frames);
    }

    // A reply that never comes counts as lost once the line has been quiet for the settle time.
    void lostReplyIsGivenUpOnceTheLineIsQuiet()
    {
        LinkRig rig;
        QCOMPARE(rig.exchange("04"), ExchangeResult::NoReply);
        QElapsedTimer sinceGivingUp;
        sinceGivingUp.start();

        qint64 sentAfter = -1;
        rig.port.onOutput = [&](const QString&) {
            sentAfter = sinceGivingUp.elapsed();
            rig.port.receive(ackLine());
        };
        QCOMPARE(rig.exchange("04"), ExchangeResult::Replied);
        QVERIFY2(sentAfter >= rig.link.settleTime().count(),
                 qPrintable(QString::number(sentAfter)));
        QCOMPARE(rig.port.frames.size(), 2);
    }

    // On a line of several stations: after one station did not answer, an exchange with another
    // one goes out at once; the late reply names its station and is set aside, and the wait goes
    // on for the reply of the station asked.
    void nextExchangeWithAnotherStationDoesNotWait()
    {
        LinkRig rig;
        QCOMPARE(rig.exchange("04", "01", AwaitedReply::Data), ExchangeResult::NoReply);
        QElapsedTimer sinceGivingUp;
        sinceGivingUp.start();

        qint64 sentAfter = -1;
        rig.port.onOutput = [&](const QString&) {
            sentAfter = sinceGivingUp.elapsed();
            rig.port.receive(dataLine("1770", "01"));
            QTimer::singleShot(20, [&] { rig.port.receive(dataLine("000C", "02")); });
        };
        rig.link.setReplyTarget({5, 0});
        QCOMPARE(rig.exchange("05", "02", AwaitedReply::Data), ExchangeResult::Replied);

        QVERIFY2(sentAfter < kTestReplyTimeout.count() / 2, qPrintable(QString::number(sentAfter)));
        QCOMPARE(rig.observer.targets(), QList<int>({ReplyTarget::kNowhere, 5}));
        QCOMPARE(rig.observer.replies.first().judgement, ReplyJudgement::OtherStation);
        QCOMPARE(rig.observer.replies.last().judgement, ReplyJudgement::Answered);
        QCOMPARE(rig.observer.replies.last().reply.dataField, std::optional<QString>("000C"));
    }

    // What cannot answer the request goes to the observer filed nowhere, and the wait goes on
    // within its timeout: ended by the reply that follows, or by the timeout when none does.
    void linesThatCannotAnswerDoNotEndTheWait_data()
    {
        QTest::addColumn<AwaitedReply>("awaited");
        QTest::addColumn<QString>("line");
        QTest::addColumn<ReplyJudgement>("judgement");
        QTest::addColumn<QString>("reply");
        const QString data = dataLine("000C");
        const auto row = [](const char* name, AwaitedReply awaited, const QString& line,
                            ReplyJudgement judgement, const QString& reply) {
            QTest::newRow(name) << awaited << line << judgement << reply;
        };
        row("an ACK for a read", AwaitedReply::Data, ackLine(), ReplyJudgement::WrongKind, data);
        row("data for a selection", AwaitedReply::Acknowledgement, data, ReplyJudgement::WrongKind,
            ackLine());
        row("another station", AwaitedReply::Data, dataLine("1770", "02"),
            ReplyJudgement::OtherStation, data);
        row("another station's NAK", AwaitedReply::Acknowledgement,
            QChar(0x15) + QStringLiteral("02B\r\n"), ReplyJudgement::OtherStation, ackLine());
        row("another station's damaged reply", AwaitedReply::Data,
            QStringLiteral("\x02"
                           "02177030\r\n"),
            ReplyJudgement::Malformed, data);
        row("no start character", AwaitedReply::Acknowledgement, QStringLiteral("0117\r\n"),
            ReplyJudgement::Malformed, ackLine());
    }
    void linesThatCannotAnswerDoNotEndTheWait()
    {
        QFETCH(AwaitedReply, awaited);
        QFETCH(QString, line);
        QFETCH(ReplyJudgement, judgement);
        QFETCH(QString, reply);
        for (const bool replyFollows : {true, false}) {
            LinkRig rig;
            rig.link.setReplyTarget({5, 0});
            rig.port.onOutput = [&](const QString&) {
                rig.port.receive(line);
                if (replyFollows)
                    QTimer::singleShot(kTestReplyTimeout / 2, [&] { rig.port.receive(reply); });
            };
            QElapsedTimer clock;
            clock.start();
            QCOMPARE(rig.exchange("05", "01", awaited),
                     replyFollows ? ExchangeResult::Replied : ExchangeResult::NoReply);
            QVERIFY(clock.elapsed() >= kTestReplyTimeout.count() / 2);
            QCOMPARE(rig.observer.replies.first().judgement, judgement);
            QCOMPARE(rig.observer.targets(), replyFollows ? QList<int>({ReplyTarget::kNowhere, 5})
                                                          : QList<int>{ReplyTarget::kNowhere});
        }
    }

    // A data reply of the station asked whose sum check fails ends the wait, as not read.
    void wrongSumEndsTheWait()
    {
        LinkRig rig;
        rig.link.setReplyTarget({5, 0});
        rig.port.onOutput = [&](const QString&) {
            rig.port.receive(QStringLiteral("\x02"
                                            "01000C\x03"
                                            "00\r\n"));
        };
        QCOMPARE(rig.exchange("05", "01", AwaitedReply::Data), ExchangeResult::Replied);
        QCOMPARE(rig.observer.targets(), QList<int>{5});
        QCOMPARE(rig.observer.replies.first().judgement, ReplyJudgement::WrongSum);
    }

    // A line that starts as a reply of the station asked but came damaged answers the request as
    // not carried out: the wait ends at once, and nothing of it is filed or taken as acknowledged.
    void garbledReplyEndsTheWait_data()
    {
        QTest::addColumn<AwaitedReply>("awaited");
        QTest::addColumn<QString>("line");
        const auto row = [](const char* name, AwaitedReply awaited, const QString& line) {
            QTest::newRow(name) << awaited << line;
        };
        // clang-format off
        row("no ETX", AwaitedReply::Data, "\x02" "01177030\r\n");
        row("no CR", AwaitedReply::Data, "\x02" "011770\x03" "30\n");
        row("lower-case field", AwaitedReply::Data, dataLine("abcd"));
        row("five digits", AwaitedReply::Data, dataLine("10000"));
        row("empty field", AwaitedReply::Data, dataLine(""));
        row("noise, then a damaged reply", AwaitedReply::Data, "1\x02" "011770\x03\r\n");
        row("ACK with more", AwaitedReply::Acknowledgement, "\x06" "011\r\n");
        row("NAK cut short", AwaitedReply::Acknowledgement, "\x15" "01\r\n");
        row("ACK to a selection, no CR", AwaitedReply::RangeSelection, "\x06" "01\n");
        // clang-format on
    }
    void garbledReplyEndsTheWait()
    {
        QFETCH(AwaitedReply, awaited);
        QFETCH(QString, line);
        LinkRig rig;
        rig.link.setReplyTarget({5, 0});
        rig.port.onOutput = [&](const QString&) { rig.port.receive(line); };
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.exchange("05", "01", awaited), ExchangeResult::Replied);
        QVERIFY(clock.elapsed() < kTestReplyTimeout.count());
        QCOMPARE(rig.observer.replies.size(), 1);
        QCOMPARE(rig.observer.replies[0].judgement, ReplyJudgement::Garbled);
        QVERIFY(!rig.observer.replies[0].reply.acknowledged);
    }

    // The true reply right behind a damaged one, in the same chunk or a little later, is taken
    // for late: set aside before the next frame goes, never filed under the next parameter.
    void trueReplyBehindADamagedOneIsSetAside_data()
    {
        QTest::addColumn<QString>("damaged");
        QTest::addColumn<int>("behindMs"); // -1: in the same chunk
        // clang-format off
        QTest::newRow("garbled, same chunk") << QStringLiteral("\x02" "01177030\r\n") << -1;
        QTest::newRow("garbled, 5 ms behind") << QStringLiteral("\x02" "01177030\r\n") << 5;
        QTest::newRow("wrong sum, 10 ms behind") << QStringLiteral("\x02" "011770\x03" "31\r\n") << 10;
        // clang-format on
    }
    void trueReplyBehindADamagedOneIsSetAside()
    {
        QFETCH(QString, damaged);
        QFETCH(int, behindMs);
        LinkRig rig;
        QObject context;
        int frames = 0;
        rig.port.onOutput = [&](const QString&) {
            if (++frames > 1) {
                rig.port.receive(dataLine("0006"));
                return;
            }
            if (behindMs < 0) {
                rig.port.receive(damaged + dataLine("1770"));
                return;
            }
            rig.port.receive(damaged);
            QTimer::singleShot(behindMs, &context, [&] { rig.port.receive(dataLine("1770")); });
        };
        rig.link.setReplyTarget({5, 0});
        QCOMPARE(rig.exchange("05", "01", AwaitedReply::Data), ExchangeResult::Replied);
        rig.link.setReplyTarget({6, 0});
        QCOMPARE(rig.exchange("06", "01", AwaitedReply::Data), ExchangeResult::Replied);

        QCOMPARE(rig.observer.targets(), QList<int>({5, ReplyTarget::kNowhere, 6}));
        QCOMPARE(rig.observer.replies[1].line, dataLine("1770"));
        QCOMPARE(rig.observer.replies[1].judgement, ReplyJudgement::Late);
        QCOMPARE(rig.observer.replies[2].reply.dataField, std::optional<QString>("0006"));
    }

    // Characters that keep coming after a timeout: the next exchange ends without sending.
    void lineThatNeverSettlesEndsTheNextExchange()
    {
        LinkRig rig;
        QCOMPARE(rig.exchange("04"), ExchangeResult::NoReply);
        QTimer noise;
        QObject::connect(&noise, &QTimer::timeout, [&] { rig.port.receive(QStringLiteral("x")); });
        noise.start(rig.link.settleTime() / 4);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.exchange("04"), ExchangeResult::NoReply);
        QVERIFY(clock.elapsed() >= rig.link.settleLimit().count());
        QCOMPARE(rig.port.frames.size(), 1);
        QCOMPARE(rig.observer.framesSent.size(), 1);
    }

    // The caller of a waiting exchange reports the failure; the link itself stays quiet. With no
    // exchange waiting, the link reports it.
    void lostDeviceEndsTheWaitAndTellsTheCaller()
    {
        LinkRig rig;
        rig.port.onOutput = [&](const QString&) { rig.port.loseDevice(); };

        QCOMPARE(rig.exchange("04"), ExchangeResult::PortFailed);
        QCOMPARE(rig.link.portFailure(), PortFault::DeviceLost);
        QCOMPARE(rig.observer.portLosses, 0);
        QVERIFY(!rig.port.portOpen());

        rig.port.setPortOpen(true);
        rig.port.loseDevice();
        QTRY_COMPARE(rig.observer.portLosses, 1);
    }

    void shutDownEndsTheWaitAtOnce()
    {
        LinkRig rig;
        rig.port.onOutput = [&](const QString&) {
            QTimer::singleShot(0, [&] { rig.link.shutDown(); });
        };

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.exchange("04"), ExchangeResult::Ending);
        QVERIFY(clock.elapsed() < kTestReplyTimeout.count());
        QVERIFY(rig.link.isShutDown());
        // Nothing more is sent once the link is shut down.
        QCOMPARE(rig.exchange("04"), ExchangeResult::Ending);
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
                    rig.link.setReplyTarget({2, 0});
                    steps << "inner sends";
                    const ExchangeResult inner = rig.exchange("02");
                    steps << (inner == ExchangeResult::Replied ? "inner replied" : "inner failed");
                    steps << "handler returns";
                });
            } else {
                rig.port.receive(dataLine("0002"));
            }
        };
        rig.link.setReplyTarget({1, 0});
        const ExchangeResult outer = rig.exchange("01");
        steps << (outer == ExchangeResult::Replied ? "outer replied" : "outer failed");

        QCOMPARE(steps,
                 QStringList({"inner sends", "inner replied", "handler returns", "outer replied"}));
        QCOMPARE(rig.port.frames.size(), 2);
        QCOMPARE(rig.observer.targets(), QList<int>{2});
    }

    // A line error is reported as it comes, and the exchange goes on waiting for its line.
    void lineErrorDoesNotEndTheWait()
    {
        LinkRig rig;
        rig.link.setReplyTarget({4, 0});
        rig.port.onOutput = [&](const QString&) {
            rig.port.receive(QChar(0x02) + QStringLiteral("01"));
            rig.port.raiseEvent(LineEvent::FramingError);
            rig.port.receive(dataLine("1770").mid(3));
        };
        QCOMPARE(rig.exchange("04"), ExchangeResult::Replied);
        QCOMPARE(rig.observer.lineErrors, QList<LineEvent>{LineEvent::FramingError});
        QCOMPARE(rig.observer.lines(), QStringList{dataLine("1770")});
        QCOMPARE(rig.observer.targets(), QList<int>{4});
    }

    // A report that runs its own event loop (a message box): the reply is handled while it is
    // open, and the wait ends once it has returned.
    void replyHandledWhileALineErrorReportRunsEndsTheWait()
    {
        LinkRig rig;
        rig.link.setReplyTarget({4, 0});
        rig.observer.onLineError = [&](LineEvent) {
            QEventLoop box;
            QTimer::singleShot(0, [&] { rig.port.receive(dataLine("1770")); });
            QTimer::singleShot(100, &box, &QEventLoop::quit); // the operator clicks OK
            box.exec();
            QCOMPARE(rig.observer.lines(), QStringList{dataLine("1770")});
        };
        rig.port.onOutput = [&](const QString&) { rig.port.raiseEvent(LineEvent::Break); };

        QCOMPARE(rig.exchange("04"), ExchangeResult::Replied);
        QCOMPARE(rig.observer.lineErrors.size(), 1);
        QCOMPARE(rig.observer.targets(), QList<int>{4});
    }
};

QTEST_GUILESS_MAIN(ExchangeTest)
#include "tst_exchange.moc"
