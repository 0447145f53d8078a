// One reply per request: a transfer on a fake port against a drive that answers every read with
// the parameter's own number, so that a value filed under another parameter shows. A reply beyond
// one per request ends the transfer out of step; a line that only looks odd is judged and the
// transfer goes on; a late reply is never taken after the quiet wait.

#include "link_rig.h"

#include "model/hex_text.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <functional>
#include <optional>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

const QString kStation = QStringLiteral("01");
const QString kSelection = QStringLiteral("FF00");

// The value the drive holds for parameter `number`: the number itself.
QString valueOf(int number)
{
    return upperHex(unsigned(number), 4);
}

// A transfer of a range selection and reads of parameters 1 to `reads`, each request sent as its
// parameter number in two hexadecimal digits.
struct TransferRig : LinkRig {
    // What the drive sends for a frame: the answer, as the test shapes it, and when.
    struct Answer {
        QStringList chunks; // sent one after the other
        int afterMs = 0;
    };
    // Called for each frame with its number (from 1) and its request; returns what goes back.
    std::function<QList<Answer>(int frame, const QString& request)> drive;

    struct Exchange {
        int parameter;
        ExchangeResult result;
    };
    QList<Exchange> exchanges;
    std::optional<ExchangeResult> ended; // what endTransfer() returned, when it was reached

    TransferRig()
    {
        port.onOutput = [this](const QString& frame) {
            const QString request = frame.mid(3, frame.size() - 3 - 4);
            for (const Answer& answer : drive(++m_frames, request))
                QTimer::singleShot(answer.afterMs, &m_context, [this, answer] {
                    for (const QString& chunk : answer.chunks)
                        port.receive(chunk);
                });
        };
    }

    // As a transfer run does; a read that gets no reply is left out and the transfer goes on,
    // as a command line's read that keeps going does. Out of step ends it.
    void run(int reads)
    {
        link.beginTransfer(kStation);
        link.setReplyTarget({ReplyTarget::kNowhere, 0});
        if (!step(-1, kSelection, AwaitedReply::RangeSelection))
            return;
        for (int number = 1; number <= reads; ++number) {
            link.setReplyTarget({std::int16_t(number), 0});
            if (!step(number, upperHex(unsigned(number), 2), AwaitedReply::Data))
                return;
        }
        ended = link.endTransfer();
    }

    // Whether the transfer was found out of step, by an exchange or at its end.
    bool endedOutOfStep() const
    {
        return ended ? *ended == ExchangeResult::OutOfStep
                     : !exchanges.isEmpty() && exchanges.last().result == ExchangeResult::OutOfStep;
    }

    // The first parameter an answer was filed under that does not carry its value, or 0.
    int firstMisfiled() const
    {
        for (const HandledReply& reply : observer.replies)
            if (reply.judgement == ReplyJudgement::Answered && reply.target.parameter > 0
                && reply.reply.dataField != valueOf(reply.target.parameter))
                return reply.target.parameter;
        return 0;
    }

    // A value filed under another parameter never stands: the transfer ends out of step, and its
    // front end keeps nothing it filed. (Replies taken one request off may go on for a while:
    // every line is taken by some exchange until the last one's twin comes after it.)
    void verifyNoMisfiledValueStands() const
    {
        const int misfiled = firstMisfiled();
        QVERIFY2(misfiled == 0 || endedOutOfStep(),
                 qPrintable(QStringLiteral("Pr.%1 misfiled").arg(misfiled)));
    }

private:
    bool step(int parameter, const QString& request, AwaitedReply awaited)
    {
        const ExchangeResult result = link.exchange(kStation, request, awaited).result;
        exchanges << Exchange{parameter, result};
        return result != ExchangeResult::OutOfStep;
    }

    int m_frames = 0;
    QObject m_context; // the drive's answers still due go with the rig
};

// The drive's own answer to a request.
QString answerTo(const QString& request)
{
    if (request == kSelection)
        return ackLine(kStation);
    return dataLine(valueOf(request.toInt(nullptr, 16)), kStation);
}

using Answer = TransferRig::Answer;

} // namespace

Q_DECLARE_METATYPE(tandrel::ExchangeResult)

class OutOfStepTest : public QObject {
    Q_OBJECT

private slots:
    // Two replies to one request: the transfer ends out of step, and nothing filed under a wrong
    // parameter is left standing.
    void secondReplyEndsTheTransferOutOfStep_data()
    {
        QTest::addColumn<int>("twinFrame"); // 0: every frame
        QTest::addColumn<int>("twinAfterMs");
        QTest::addColumn<bool>("oneChunk");
        QTest::newRow("duplicate in one chunk") << 3 << 0 << true;
        QTest::newRow("duplicate in two chunks") << 3 << 0 << false;
        QTest::newRow("second drive 3 ms later") << 0 << 3 << false;
        QTest::newRow("second drive 20 ms later") << 0 << 20 << false;
        QTest::newRow("second drive 100 ms later") << 0 << 100 << false;
        QTest::newRow("a reply after the last one") << 6 << 50 << false;
    }
    void secondReplyEndsTheTransferOutOfStep()
    {
        QFETCH(int, twinFrame);
        QFETCH(int, twinAfterMs);
        QFETCH(bool, oneChunk);
        TransferRig rig;
        rig.drive = [&](int frame, const QString& request) {
            const QString answer = answerTo(request);
            // A drive answers after a few milliseconds, a second one set to the same station
            // somewhat later.
            if (twinFrame != 0 && frame != twinFrame)
                return QList<Answer>{{{answer}, 2}};
            if (oneChunk)
                return QList<Answer>{{{answer + answer}, 2}};
            return QList<Answer>{{{answer}, 2}, {{answer}, 2 + twinAfterMs}};
        };
        rig.run(5);

        QVERIFY(rig.endedOutOfStep());
        QVERIFY(rig.link.outOfStep());
        const bool surplusJudged = std::any_of(
            rig.observer.replies.begin(), rig.observer.replies.end(),
            [](const HandledReply& r) { return r.judgement == ReplyJudgement::Surplus; });
        QVERIFY(surplusJudged);
        for (const HandledReply& reply : rig.observer.replies)
            if (reply.judgement == ReplyJudgement::Surplus)
                QCOMPARE(reply.target.parameter, ReplyTarget::kNowhere);
        rig.verifyNoMisfiledValueStands();
        // A new transfer starts in step.
        rig.link.beginTransfer(kStation);
        QVERIFY(!rig.link.outOfStep());
    }

    // A data reply where the range selection awaits its ACK answers some read, not the selection:
    // the transfer ends at once, before any read goes out.
    void dataReplyToARangeSelectionEndsTheTransfer()
    {
        TransferRig rig;
        rig.drive = [&](int, const QString& request) {
            return QList<Answer>{{{request == kSelection ? dataLine("0001") : answerTo(request)}}};
        };
        QElapsedTimer clock;
        clock.start();
        rig.run(3);

        QCOMPARE(rig.exchanges.size(), 1);
        QCOMPARE(rig.exchanges[0].result, ExchangeResult::OutOfStep);
        QVERIFY(clock.elapsed() < kTestReplyTimeout.count());
        QCOMPARE(rig.port.frames.size(), 1);
        QCOMPARE(rig.observer.replies.size(), 1);
        QCOMPARE(rig.observer.replies[0].judgement, ReplyJudgement::Surplus);
    }

    // Lines that only look odd are judged, each on its own, and the transfer goes on in step.
    void oddLinesAreJudgedAndTheTransferGoesOn_data()
    {
        QTest::addColumn<QStringList>("chunks"); // the answer to frame 3 (Pr.2)
        QTest::addColumn<int>("unread");         // the parameter left without its value, or 0
        const QString reply = dataLine(valueOf(2));
        QTest::newRow("a noise line and the reply in one chunk")
            << QStringList{QStringLiteral("k#Q9\r\n") + reply} << 0;
        QTest::newRow("another station's reply and the reply in one chunk")
            << QStringList{dataLine(valueOf(7), "02") + reply} << 0;
        QTest::newRow("the reply cut across chunks after a noise line")
            << QStringList{QStringLiteral("xx\r\n") + reply.left(4), reply.mid(4)} << 0;
        QTest::newRow("a garbled reply, the true one right behind it")
            << QStringList{QStringLiteral("\x02"
                                          "010002\r\n")
                           + reply}
            << 2;
    }
    void oddLinesAreJudgedAndTheTransferGoesOn()
    {
        QFETCH(QStringList, chunks);
        QFETCH(int, unread);
        TransferRig rig;
        rig.drive = [&](int frame, const QString& request) {
            return QList<Answer>{{frame == 3 ? chunks : QStringList{answerTo(request)}}};
        };
        rig.run(4);

        QCOMPARE(rig.ended, std::optional<ExchangeResult>(ExchangeResult::Replied));
        QCOMPARE(rig.firstMisfiled(), 0);
        QList<int> read;
        for (const HandledReply& reply : rig.observer.replies)
            if (reply.judgement == ReplyJudgement::Answered && reply.target.parameter > 0)
                read << reply.target.parameter;
        QList<int> expected{1, 2, 3, 4};
        expected.removeAll(unread);
        QCOMPARE(read, expected);
    }

    // Outside a transfer a second reply is set aside as before: a request typed by hand gets
    // whatever comes.
    void outsideATransferASecondReplyIsSetAside()
    {
        LinkRig rig;
        rig.port.onOutput = [&](const QString&) { rig.port.receive(ackLine() + ackLine()); };
        QCOMPARE(rig.exchange("FF00", kStation, AwaitedReply::RangeSelection),
                 ExchangeResult::Replied);
        QTRY_COMPARE(rig.observer.replies.size(), 2);
        QCOMPARE(rig.observer.replies[1].judgement, ReplyJudgement::Unawaited);
        QCOMPARE(rig.exchange("FF00", kStation, AwaitedReply::RangeSelection),
                 ExchangeResult::Replied);
    }

    // A drive that answers in order, the first answer seconds late and every later one queued
    // behind it, while the transfer keeps going past the reads that got no reply: the late
    // answers are set aside, or the transfer ends out of step; none stands under another
    // parameter.
    void lateReplyIsNeverTakenAfterTheQuietWait_data()
    {
        QTest::addColumn<int>("lateMs");
        QTest::newRow("5.5 s late") << 5500;
        QTest::newRow("12 s late") << 12000;
    }
    void lateReplyIsNeverTakenAfterTheQuietWait()
    {
        QFETCH(int, lateMs);
        TransferRig rig;
        QElapsedTimer clock;
        clock.start();
        qint64 lineFreeAt = 0;
        rig.drive = [&](int frame, const QString& request) {
            const qint64 now = clock.elapsed();
            const qint64 due = std::max(now + 2 + (frame == 2 ? lateMs : 0), lineFreeAt + 2);
            lineFreeAt = due;
            return QList<Answer>{{{answerTo(request)}, int(due - now)}};
        };
        // Enough reads to go on well past the late answer: each one that gets none takes the
        // timeout and the settle time.
        const auto unanswered = (kTestReplyTimeout + rig.link.settleTime()).count();
        rig.run(int(lateMs / unanswered) + 8);

        rig.verifyNoMisfiledValueStands();
    }
};

QTEST_GUILESS_MAIN(OutOfStepTest)
#include "tst_out_of_step.moc"
