// Transfer runs of the read, write and quick write plans against the fake inverter, without a
// window: the requests in order, the filing of the replies, the count, the stop at the plan's stop
// tests, what becomes of each request, and the front end's say over the run's end.

#include "transfer_run_rig.h"

#include "support/cell_texts.h"
#include "support/complete_read.h"

#include <QTest>
#include <QTimer>

#include <utility>

using namespace tandrel;
using namespace tandrel::testing;

Q_DECLARE_METATYPE(tandrel::TransferEnd::Kind)
Q_DECLARE_METATYPE(tandrel::RequestOutcome)
Q_DECLARE_METATYPE(tandrel::TransferEnd::FirstParameter)

namespace {

QuickFields quickFields(const QStringList& fields)
{
    // Fields are filled by position, in the order of parameters 4, 5, 7, 8 and 26. A shorter list
    // leaves the rest empty, so {"", "", "2EE0"} sets parameter 7 alone; a longer list than
    // QuickFields holds is not allowed.
    QuickFields quick;
    for (qsizetype i = 0; i < fields.size(); ++i)
        quick[std::size_t(i)] = fields[i];
    return quick;
}

// Stops the run inside the wait for `request`, once.
void stopDuringTheWaitFor(TransferRunRig& rig, const QString& request, int parameter)
{
    // The text alone is not enough, as ranges share codes: "20" asks for parameter 32 in range 0
    // and for 192 in range 2. The check relies on the run setting the reply target before the
    // request goes out. The text and number are captured by value because the hook outlives this
    // call.
    rig.inverter.onRequest = [&rig, request, parameter](const QString& text) {
        if (text != request || rig.link.replyTarget().parameter != parameter)
            return;
        // Queued before the reply: the stop lands inside the wait.
        QTimer::singleShot(0, [&rig] { rig.frontEnd.stop = true; });
    };
}

} // namespace

class TransferRunTest : public QObject {
    Q_OBJECT

private slots:
    void readAsksEveryNumberAndFilesEachReply()
    {
        TransferRunRig rig;
        // A target left over from earlier; the run has to replace it with its own.
        rig.link.setReplyTarget({5, 0});
        const TransferEnd end = rig.run(readPlan());

        // 195 parameters and 6 range selections. The blocks hold 97, 40, 1, 22, 20, 5, 6 and 4
        // parameters.
        QCOMPARE(rig.inverter.requests.size(), 201);
        QCOMPARE(rig.inverter.requests, completeRead());
        QCOMPARE(end.kind, TransferEnd::Kind::Complete);
        QCOMPARE(end.count.done, 201);
        QCOMPARE(end.count.total, 201);
        QCOMPARE(end.parametersNotCarriedOut, 0);
        QCOMPARE(rig.frontEnd.outcomes, QList<RequestOutcome>(201, RequestOutcome::CarriedOut));
        for (qsizetype i = 0; i < rig.frontEnd.counts.size(); ++i) {
            // The count handed over with a request already includes that request, so the first one
            // reads 1 of 201.
            QCOMPARE(rig.frontEnd.counts[i].done, int(i) + 1);
            QCOMPARE(rig.frontEnd.counts[i].total, 201);
        }

        // Counts over the whole table, not just the blocks, so a reply filed under a wrong number
        // or column shows up as well.
        int filled = 0;
        for (int n = 0; n < ValueTable::kNumbers; ++n)
            for (int r = 0; r < ValueTable::kLinkRanges; ++r)
                filled += !rig.values->at(n, r).isEmpty();
        QCOMPARE(filled, 195); // the range selections store nothing
        // The expected value names both range and code: parameter 171 is code 0B in range 2, so
        // its cell must hold 1000 + 200 + 0B = 120B hex.
        for (const ReadBlock& block : kReadBlocks)
            for (int n = block.first; n <= block.last; ++n)
                QCOMPARE(rig.values->at(n, block.linkRange),
                         FakeInverter::valueFor(block.linkRange, n - block.offset));
        // Parameters 0 and 160 share the code 00, 182 and 922 share 16: apart by their range.
        QVERIFY(rig.values->at(0, 0) != rig.values->at(160, 2));
        // Both have code 16, but the fake answers 1216 in range 2 and 1916 in range 9.
        QVERIFY(rig.values->at(182, 2) != rig.values->at(922, 9));
        // The target stays as the last request set it.
        QCOMPARE(rig.link.replyTarget().parameter, 991);
        QCOMPARE(rig.link.replyTarget().linkRange, 9);
    }

    // A reply whose sum check fails and a NAK file nothing; the run goes on and counts the two
    // parameters.
    void repliesWithoutDataAreNotCarriedOut()
    {
        TransferRunRig rig;
        // Pr.4 and Pr.5: no other read has these codes.
        rig.inverter.answeredWithWrongSum = {"04"};
        // This one gets a NAK, while parameter 4 gets a data reply whose sum check reads XX.
        rig.inverter.refusedReads = {"05"};
        const TransferEnd end = rig.run(readPlan());

        // The full number of requests shows that a failed parameter is neither asked again nor
        // cuts the run short.
        QCOMPARE(rig.inverter.requests.size(), 201);
        QCOMPARE(end.kind, TransferEnd::Kind::Complete);
        QCOMPARE(end.parametersNotCarriedOut, 2);
        QCOMPARE(rig.frontEnd.outcomes.count(RequestOutcome::Refused), 2);
        QCOMPARE(rig.frontEnd.outcomes[5], RequestOutcome::Refused); // FF00, 00..03, then 04
        QVERIFY(rig.values->at(4, 0).isEmpty());
        QVERIFY(rig.values->at(5, 0).isEmpty());
        // The reply after the two failures still lands under its own number.
        QCOMPARE(rig.values->at(6, 0), FakeInverter::valueFor(0, 6));
    }

    // The quick fields hold the four hex digits to be sent, unlike the decimal texts of the
    // window's boxes, so no conversion is tested here.
    void writeSends_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("fields"); // the quick fields, in the panel's order
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("every cell empty") << QStringList() << QStringList() << kSelectionsOnly;
        QTest::newRow("171 in column 2")
            << QStringList{"171/2=0064"} << QStringList()
            << QStringList{"FF00", "FF01", "FF02", "8B0064", "FF03", "FF01", "FF09"};
        // 900 lies in range 1 with offset 808: 900 - 808 = 92, which is 5C, and with the write bit
        // DC. 991 has offset 900, giving 5B and DB.
        QTest::newRow("160, 900 and 991")
            << QStringList{"160/2=0001", "991/9=0000", "900/1=0BB8"} << QStringList()
            << QStringList{"FF00", "FF01",   "FF02", "800001", "FF03",
                           "FF01", "DC0BB8", "FF09", "DB0000"};
        // The offset changes from block to block, even within one range: 192 - 160 = 32 gives A0,
        // whereas 232 - 192 = 40 gives A8.
        QTest::newRow("first and last of every block")
            << QStringList{"0/0=0000",   "96/0=0001",  "117/1=0002", "156/1=0003", "160/2=0004",
                           "171/2=0005", "192/2=0006", "232/2=0007", "251/2=0008", "338/3=0009",
                           "342/3=000A", "900/1=000B", "905/1=000C", "922/9=000D", "923/9=000E",
                           "990/9=000F", "991/9=0010"}
            << QStringList()
            << QStringList{"FF00", "800000", "E00001", "FF01",   "910002", "B80003",
                           "FF02", "800004", "8B0005", "A00006", "A80007", "BB0008",
                           "FF03", "A60009", "AA000A", "FF01",   "DC000B", "E1000C",
                           "FF09", "96000D", "97000E", "DA000F", "DB0010"};
        QTest::newRow("a field wins over the cell")
            << QStringList{"7/0=1770"} << QStringList{"", "", "2EE0"}
            << QStringList{"FF00", "872EE0"} + kSelectionsOnly.mid(1);
        // The five fields in order belong to parameters 4, 5, 7, 8 and 26; the last has code 1A,
        // so its write code is 9A.
        QTest::newRow("every field to its parameter")
            << QStringList{"4/0=0000", "5/0=0000", "7/0=0000", "8/0=0000", "26/0=0000"}
            << QStringList{"1770", "000C", "2EE0", "8CA0", "FFFE"}
            << QStringList{"FF00", "841770", "85000C", "872EE0", "888CA0", "9AFFFE"}
                   + kSelectionsOnly.mid(1);
        // A full write goes by the table, so a field whose cell is empty is passed over. The quick
        // write differs: it sends filled fields without looking at a table.
        QTest::newRow("a field without a cell sends nothing")
            << QStringList() << QStringList{"01F4"} << kSelectionsOnly;
        QTest::newRow("quick parameter outside range 0 ignores the field")
            << QStringList{"4/1=0001"} << QStringList{"01F4"} << kSelectionsOnly;
        QTest::newRow("cells outside the blocks or their columns")
            << QStringList{"5/1=0001",   "100/0=0001", "161/2=0001", "193/2=0001",
                           "252/2=0001", "341/2=0001", "906/1=0001", "924/9=0001",
                           "999/0=0001", "4/10=0001",  "117/0=0001"}
            << QStringList() << kSelectionsOnly;
        // The text is neither padded nor checked: parameter 10 gives 8A and its two characters
        // follow, making 8A12.
        QTest::newRow("a cell is sent as it stands")
            << QStringList{"10/0=12", "20/0=zz!"} << QStringList()
            << QStringList{"FF00", "8A12", "94zz!"} + kSelectionsOnly.mid(1);
    }
    void writeSends()
    {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, requests);
        TransferRunRig rig;
        // The plan draws on a table of its own, apart from the one into which the rig's front end
        // files replies.
        auto table = std::make_unique<ValueTable>();
        fillCells(*table, cells);
        // Has to be set before the run. An ACK carries no data field, so a front end left on Read
        // would judge every write as not carried out.
        rig.frontEnd.direction = RecordingFrontEnd::Direction::Write;
        const TransferEnd end = rig.run(writePlan(*table, quickFields(fields)));

        QCOMPARE(rig.inverter.requests, requests);
        QCOMPARE(end.kind, TransferEnd::Kind::Complete);
        QCOMPARE(end.count.done, int(requests.size()));
        QCOMPARE(end.count.total, int(requests.size()));
        // Range selections are in this list too; the front end counts them as carried out without
        // looking at their replies.
        QCOMPARE(rig.frontEnd.outcomes,
                 QList<RequestOutcome>(requests.size(), RequestOutcome::CarriedOut));
        QCOMPARE(rig.link.replyTarget().linkRange, 9);
    }

    // The quick write has no stop tests: a stop requested before it shortens nothing.
    void quickWriteSendsEveryFilledField()
    {
        TransferRunRig rig;
        rig.frontEnd.direction = RecordingFrontEnd::Direction::Write;
        // Set before the run begins, so any stop test in the plan would cut it short.
        rig.frontEnd.stop = true;
        const TransferEnd end = rig.run(quickWritePlan(quickFields({"0001", "", "", "", "0005"})));

        // Only the first and fifth fields are filled: 4 + 80 hex is 84, and 26 is 1A, which gives
        // 9A. Range 0 is selected first because both parameters belong to it.
        QCOMPARE(rig.inverter.requests, QStringList({"FF00", "840001", "9A0005"}));
        QCOMPARE(end.kind, TransferEnd::Kind::Complete);
        QCOMPARE(rig.link.replyTarget().linkRange, 0);
    }

    // The stop takes effect at the plan's next stop test. Each row gives the number of requests
    // sent by then, the last of them, and the target it leaves behind.
    void readStopsAtTheStopTestAfter_data()
    {
        // The request whose wait the stop falls in, and the parameter it asks for.
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("currentParam");
        QTest::addColumn<int>("linkRange");
        QTest::addColumn<TransferEnd::Kind>("end");
        const TransferEnd::Kind stopped = TransferEnd::Kind::Stopped;
        // Parameter 50 is code 32 hex; FF00 and parameters 0 to 50 make 52 requests.
        QTest::newRow("parameter 50") << "32" << 50 << 52 << "32" << 50 << 0 << stopped;
        // FF00, the 97 parameters 0 to 96 and FF01 make 99. No stop test lies between 96 and the
        // selection after it.
        QTest::newRow("parameter 96: FF01 still goes")
            << "60" << 96 << 99 << "FF01" << -1 << 1 << stopped;
        // 99 requests up to FF01, 40 for 117 to 156, then FF02 and 160 make 141. The first stop
        // test after 156 comes only behind 160.
        QTest::newRow("parameter 156: FF02 and 160 still go")
            << "38" << 156 << 141 << "00" << 160 << 2 << stopped;
        QTest::newRow("parameter 192") << "20" << 192 << 163 << "20" << 192 << 2 << stopped;
        QTest::newRow("FF09") << "FF09" << -1 << 197 << "FF09" << -1 << 9 << stopped;
        QTest::newRow("parameter 923") << "17" << 923 << 199 << "17" << 923 << 9 << stopped;
        // Nothing is left to send after 991, so a stop during its wait no longer turns the end
        // into Stopped.
        QTest::newRow("parameter 991: complete")
            << "5B" << 991 << 201 << "5B" << 991 << 9 << TransferEnd::Kind::Complete;
    }
    void readStopsAtTheStopTestAfter()
    {
        QFETCH(QString, request);
        QFETCH(int, parameter);
        QFETCH(int, sent);
        QFETCH(QString, last);
        QFETCH(int, currentParam);
        QFETCH(int, linkRange);
        QFETCH(TransferEnd::Kind, end);
        TransferRunRig rig;
        stopDuringTheWaitFor(rig, request, parameter);
        const TransferEnd result = rig.run(readPlan());

        QCOMPARE(result.kind, end);
        // The requests sent must be an unbroken beginning of the complete read.
        QCOMPARE(rig.inverter.requests, completeRead().mid(0, sent));
        QCOMPARE(rig.inverter.requests.last(), last);
        QCOMPARE(result.count.done, sent);
        // The total is the size of the whole plan and does not shrink when the run stops early.
        QCOMPARE(result.count.total, 201);
        // The reply awaited at the stop was still handled.
        QCOMPARE(rig.frontEnd.repliesHandled.size(), sent);
        QCOMPARE(rig.frontEnd.outcomes.size(), sent);
        QCOMPARE(rig.link.replyTarget().parameter, currentParam);
        QCOMPARE(rig.link.replyTarget().linkRange, linkRange);
    }

    void writeStopsAtTheStopTestAfter_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<int>("currentParam");
        const QStringList head = {"FF00", "E00001", "FF01", "910002", "FF02"};
        QTest::newRow("parameter 96: FF01 still goes") << "E00001" << head.mid(0, 3) << -1;
        // The write has a stop test right after FF02, where the read goes on to 160.
        QTest::newRow("FF02: 160 is not sent") << "FF02" << head << -1;
        QTest::newRow("parameter 160") << "800003" << head + QStringList{"800003"} << 160;
        // The write sends only filled cells, so 171 is the sole request of its block, and FF03 and
        // FF01 go out with no parameter after them.
        QTest::newRow("parameter 923: nothing for 990 and 991")
            << "970005" << head + QStringList{"800003", "8B0004", "FF03", "FF01", "FF09", "970005"}
            << 923;
    }
    void writeStopsAtTheStopTestAfter()
    {
        QFETCH(QString, request);
        QFETCH(QStringList, sent);
        QFETCH(int, currentParam);
        TransferRunRig rig;
        auto table = std::make_unique<ValueTable>();
        fillCells(*table, {"96/0=0001", "117/1=0002", "160/2=0003", "171/2=0004", "923/9=0005",
                           "990/9=0006", "991/9=0007"});
        rig.frontEnd.direction = RecordingFrontEnd::Direction::Write;
        // Comparing the text is enough here, because each request that a row stops at occurs once
        // in this write.
        rig.inverter.onRequest = [&](const QString& text) {
            if (text == request)
                QTimer::singleShot(0, [&] { rig.frontEnd.stop = true; });
        };
        // With the quick fields empty, the cells alone supply the data.
        const TransferEnd end = rig.run(writePlan(*table, QuickFields{}));

        QCOMPARE(end.kind, TransferEnd::Kind::Stopped);
        QCOMPARE(rig.inverter.requests, sent);
        QCOMPARE(rig.link.replyTarget().parameter, currentParam);
    }

    // NAKs: the window's front end goes on and counts them; another may end the run at the first.
    void refusedWrites_data()
    {
        QTest::addColumn<bool>("goOnAfterRefusal");
        QTest::newRow("going on") << true;
        QTest::newRow("ending at the first") << false;
    }
    void refusedWrites()
    {
        QFETCH(bool, goOnAfterRefusal);
        TransferRunRig rig;
        rig.inverter.refusesWrites = true;
        auto table = std::make_unique<ValueTable>();
        fillCells(*table, {"7/0=1770", "8/0=0BB8"});
        rig.frontEnd.direction = RecordingFrontEnd::Direction::Write;
        if (!goOnAfterRefusal)
            rig.frontEnd.goOn = [](const TransferItem&, RequestOutcome outcome) {
                return outcome == RequestOutcome::CarriedOut;
            };
        const TransferEnd end = rig.run(writePlan(*table, QuickFields{}));

        using O = RequestOutcome;
        if (goOnAfterRefusal) {
            QCOMPARE(rig.inverter.requests,
                     QStringList({"FF00", "871770", "880BB8"}) + kSelectionsOnly.mid(1));
            QCOMPARE(end.kind, TransferEnd::Kind::Complete);
            // The range selections are not parameters.
            QCOMPARE(end.parametersNotCarriedOut, 2);
            QCOMPARE(rig.frontEnd.outcomes, QList<O>({O::CarriedOut, O::Refused, O::Refused})
                                                + QList<O>(5, O::CarriedOut));
        } else {
            QCOMPARE(rig.inverter.requests, QStringList({"FF00", "871770"}));
            QCOMPARE(end.kind, TransferEnd::Kind::Ended);
            QCOMPARE(end.lastOutcome, O::Refused);
            QCOMPARE(end.count.done, 2);
            QCOMPARE(end.count.total, 8);
            QCOMPARE(end.parametersNotCarriedOut, 1);
        }
        QCOMPARE(rig.inverter.written.size(), 0);
        // A NAK says the write was not carried out.
        QCOMPARE(end.parametersAnsweredDamaged, 0);
    }

    // Whether the first write went unanswered, and so may have been carried out all the same: a
    // refusal answers it, and a run held back before it sent none.
    void whetherTheFirstParameterWasAnswered_data()
    {
        QTest::addColumn<int>("answers");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("keptBack");
        QTest::addColumn<TransferEnd::FirstParameter>("first");
        using F = TransferEnd::FirstParameter;
        QTest::newRow("acknowledged") << -1 << false << QString() << F::Answered;
        QTest::newRow("refused") << -1 << true << QString() << F::Answered;
        QTest::newRow("silent after the range selection")
            << 1 << false << QString() << F::Unanswered;
        QTest::newRow("kept back") << -1 << false << "871770" << F::NotSent;
    }
    void whetherTheFirstParameterWasAnswered()
    {
        QFETCH(int, answers);
        QFETCH(bool, refused);
        QFETCH(QString, keptBack);
        TransferRunRig rig;
        rig.inverter.answersLeft = answers;
        rig.inverter.refusesWrites = refused;
        rig.frontEnd.keepBack = keptBack;
        rig.frontEnd.direction = RecordingFrontEnd::Direction::Write;
        auto table = std::make_unique<ValueTable>();
        fillCells(*table, {"7/0=1770", "8/0=0BB8"});
        QTEST(rig.run(writePlan(*table, QuickFields{})).firstParameter, "first");
    }

    // The run ends before a request that the front end keeps back.
    void aRequestKeptBackEndsTheRun()
    {
        TransferRunRig rig;
        // Parameter 5 is the only one in the read with this request text.
        rig.frontEnd.keepBack = "05";
        const TransferEnd end = rig.run(readPlan());

        QCOMPARE(end.kind, TransferEnd::Kind::Withheld);
        QCOMPARE(rig.inverter.requests, completeRead().mid(0, 6)); // FF00, 00 to 04
        // One more than was sent: the run counts a request before it asks the front end for it.
        // FF00 and 00 to 05 make 7, but the withheld one gets no outcome.
        QCOMPARE(end.count.done, 7);
        QCOMPARE(rig.frontEnd.outcomes.size(), 6);
        // The target is already on parameter 5, though its request did not go out.
        QCOMPARE(rig.link.replyTarget().parameter, 5);
    }

    // A request the front end asks again goes out once more, counted as the same request, and
    // the front end hears once how it went; a refusal it does not ask again goes on as before.
    void aRequestAskedAgainGoesOutOnceMore()
    {
        TransferRunRig rig;
        bool silent = true;
        rig.inverter.onRequest = [&](const QString& request) {
            rig.inverter.answersLeft = request == "05" && std::exchange(silent, false) ? 0 : -1;
        };
        QList<RequestOutcome> asked;
        rig.frontEnd.again = [&](const TransferItem&, RequestOutcome outcome) {
            asked << outcome;
            return outcome == RequestOutcome::NoReply;
        };
        const TransferEnd end = rig.run(readPlan());

        QCOMPARE(end.kind, TransferEnd::Kind::Complete);
        QCOMPARE(asked, QList<RequestOutcome>{RequestOutcome::NoReply});
        QCOMPARE(rig.inverter.requests.count(QStringLiteral("05")), 2);
        QCOMPARE(rig.inverter.requests.size(), completeRead().size() + 1);
        QCOMPARE(rig.frontEnd.outcomes.size(), completeRead().size());
        QCOMPARE(rig.frontEnd.counts[6].done, rig.frontEnd.counts[7].done); // 05 twice
        QCOMPARE(end.count.done, end.count.total);
        QCOMPARE(end.parametersNotCarriedOut, 0);
        QCOMPARE(rig.values->at(5, 0), FakeInverter::valueFor(0, 5));
    }

    // What the window's front end ends the run on. A silent inverter waits for one reply timeout.
    void endsOn_data()
    {
        // Names the branch that the hook in endsOn takes; the outcome is what the run must report
        // for that failure.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<RequestOutcome>("outcome");
        QTest::addColumn<int>("parameter"); // of the last request sent: FF00 and 00 to it
        QTest::newRow("silence") << "silence" << RequestOutcome::NoReply << 5;
        // Parameter 5 is still answered here, so the failure falls on parameter 6.
        QTest::newRow("output refused") << "output" << RequestOutcome::PortFailed << 6;
        QTest::newRow("device lost") << "lost" << RequestOutcome::PortFailed << 5;
        QTest::newRow("link shut down") << "shut down" << RequestOutcome::Ending << 5;
    }
    void endsOn()
    {
        QFETCH(QString, failure);
        QFETCH(RequestOutcome, outcome);
        QFETCH(int, parameter);
        TransferRunRig rig;
        // At the request for parameter 5; a refused output is the next one's.
        rig.inverter.onRequest = [&](const QString& request) {
            if (request != "05")
                return;
            if (failure == "silence") {
                // The fake looks at this after calling the hook, so the request that has just
                // arrived is itself left unanswered.
                rig.inverter.answersLeft = 0;
            } else if (failure == "output") {
                // The output of "05" has already gone through, so the next request is the one
                // refused.
                rig.port.failOutput = PortFault::NotOpen;
            } else if (failure == "lost") {
                // Keeps the fake from sending a reply for "05" over the lost device.
                rig.inverter.answersLeft = 0;
                rig.port.loseDevice();
            } else {
                // Run from the event loop, so the shutdown comes while the run is waiting for the
                // reply and not inside the output call.
                QTimer::singleShot(0, [&] { rig.link.shutDown(); });
            }
        };
        const TransferEnd end = rig.run(readPlan());

        QCOMPARE(end.kind, TransferEnd::Kind::Ended);
        QCOMPARE(end.lastOutcome, outcome);
        QCOMPARE(rig.frontEnd.outcomes.last(), outcome);
        // Holds for the refused output too, because "06" does not reach the inverter.
        QCOMPARE(rig.inverter.requests.last(), QStringLiteral("05"));
        // A request the port refused counts as sent.
        QCOMPARE(end.count.done, parameter + 2);
        // Only the parameter at which the run ended counts; those not yet sent do not.
        QCOMPARE(end.parametersNotCarriedOut, 1);
        QCOMPARE(rig.link.replyTarget().parameter, parameter);
    }
};

// A core application without a GUI is enough: the runs need an event loop for their timers, but no
// window.
QTEST_GUILESS_MAIN(TransferRunTest)
#include "tst_transfer_run.moc"
