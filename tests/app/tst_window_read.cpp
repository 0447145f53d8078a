// The window's continuous read against the fake inverter: what the window adds to the transfer
// run (tests/params): the busy lock, the request box and the progress, the quick boxes that mirror
// the replies, the message at the end, and the stop button. The run's requests, filing and stop
// tests are tested there.

#include "window_transfer_rig.h"

#include "support/complete_read.h"
#include "support/quick_box_parameters.h"

#include <QTest>
#include <QTimer>

using namespace tandrel;
using namespace tandrel::testing;

class WindowReadTest : public QObject {
    Q_OBJECT

private slots:
    void completeReadFillsTheTableAndTheQuickBoxes()
    {
        TransferRig rig;
        rig.view.setText(TextBox::Station, "  "); // blanks are not empty
        rig.window.link().setReplyTarget({5, 0});
        rig.view.click(Button::StopTransfer); // a stop while idle does not carry over
        rig.view.click(Button::ReadAll);

        QCOMPARE(rig.inverter.requests.size(), 201);
        QCOMPARE(rig.inverter.requests, completeRead());

        int filled = 0;
        for (int n = 0; n < ValueTable::kNumbers; ++n)
            for (int r = 0; r < ValueTable::kLinkRanges; ++r)
                filled += !rig.window.values().at(n, r).isEmpty();
        QCOMPARE(filled, 195); // the range selections store nothing
        QCOMPARE(rig.window.values().at(991, 9), FakeInverter::valueFor(9, 0x5B));

        for (const auto& [box, parameter] : kQuickBoxParameters)
            QCOMPARE(rig.view.text(box),
                     QString::number(FakeInverter::valueFor(0, parameter).toInt(nullptr, 16)));

        rig.verifyCompleted("読み出し完了", 201);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(rig.replyTarget().linkRange, 9);
        QVERIFY(!rig.window.transfers().stopRequested());
        QCOMPARE(rig.view.text(TextBox::Request), QStringLiteral("5B"));
    }

    // A reply whose sum check fails and a NAK file nothing; the read still completes, counts
    // them, and the log marks each with why; the lines around them stay as they were.
    void repliesThatCarryNoValueAreCountedAtTheEnd()
    {
        TransferRig rig;
        // Pr.4 and Pr.5: no other read has these codes.
        rig.inverter.answeredWithWrongSum = {"04"};
        rig.inverter.refusedReads = {"05"};
        rig.view.click(Button::ReadAll);

        QCOMPARE(rig.inverter.requests.size(), 201);
        QVERIFY(rig.window.values().at(4, 0).isEmpty());
        QVERIFY(rig.window.values().at(5, 0).isEmpty());
        QCOMPARE(rig.window.values().at(6, 0), FakeInverter::valueFor(0, 6));
        rig.verifyCompleted("読み出し完了\r\n2 件のパラメータを読み出せませんでした。", 201);
        QVERIFY2(rig.view.text(TextBox::ReceiveLog)
                     .contains(QStringLiteral("Pr.3 = 4099\r\nPr.4 = 4100（サム異常）\r\n"
                                              "Pr.5 = B（読出不可: NAK B）\r\nPr.6 = 4102\r\n")),
                 qPrintable(rig.view.text(TextBox::ReceiveLog).left(300)));
    }

    // A garbled reply of the station asked answers the read as not read, and the true reply right
    // behind it is taken for late: the read goes on and counts it, the log marks the garbled line
    // and the late one, shown under Pr.-1, and Pr.5 gets its own value.
    void garbledReplyCostsOneParameter()
    {
        TransferRig rig;
        rig.inverter.lineBefore["04"] = QChar(0x02) + QStringLiteral("01177030\r\n");
        rig.view.click(Button::ReadAll);

        QCOMPARE(rig.inverter.requests.size(), 201);
        QVERIFY(rig.window.values().at(4, 0).isEmpty());
        QCOMPARE(rig.window.values().at(5, 0), FakeInverter::valueFor(0, 5));
        QCOMPARE(rig.window.values().at(6, 0), FakeInverter::valueFor(0, 6));
        rig.verifyCompleted("読み出し完了\r\n1 件のパラメータを読み出せませんでした。", 201);
        QVERIFY2(rig.view.text(TextBox::ReceiveLog)
                     .contains(QStringLiteral(
                         "Pr.4 = 177030（応答異常）\r\nPr.-1 = 4100（対象外: 遅れた応答）\r\n"
                         "Pr.5 = 4101\r\n")),
                 qPrintable(rig.view.text(TextBox::ReceiveLog).left(300)));
    }

    // A line that cannot answer the read of Pr.4 comes before its reply: it is shown under
    // Pr.-1, filed nowhere and not counted, and the reply that follows is Pr.4's. Noise in front
    // of the reply's STX is shown on its own line.
    void linesThatCannotAnswerAreSetAside_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("shown");
        const QChar stx(0x02);
        const QChar etx(0x03);
        QTest::newRow("another station's damaged reply")
            << stx + QStringLiteral("02177030\r\n")
            << QStringLiteral("177030（対象外: 形式不明）\r\n");
        QTest::newRow("another station")
            << stx + QStringLiteral("021770") + etx + sumCheck("02", "1770") + "\r\n"
            << QStringLiteral("6000（対象外: 他局 02）\r\n");
        QTest::newRow("wrong sum, another station")
            << stx + QStringLiteral("021770") + etx + QStringLiteral("00\r\n")
            << QStringLiteral("6000（対象外: 他局 02）\r\n");
        QTest::newRow("an ACK") << QChar(0x06) + QStringLiteral("01\r\n")
                                << QStringLiteral("（対象外: 種類違い）\r\n");
        QTest::newRow("garbage") << QStringLiteral("k#Q9!pz0a\r\n")
                                 << QStringLiteral("9!pz0a（対象外: 形式不明）\r\n");
        QTest::newRow("one noise byte") << QStringLiteral("1") << QStringLiteral("1\r\n");
        QTest::newRow("noise with an ACK in it")
            << QStringLiteral("x") + QChar(0x06) + QStringLiteral("0")
            << QStringLiteral("x\x06"
                              "0\r\n");
    }
    void linesThatCannotAnswerAreSetAside()
    {
        QFETCH(QString, before);
        QFETCH(QString, shown);
        TransferRig rig;
        rig.inverter.lineBefore["04"] = before;
        rig.view.click(Button::ReadAll);

        QCOMPARE(rig.inverter.requests.size(), 201);
        rig.verifyCompleted("読み出し完了", 201);
        QCOMPARE(rig.window.values().at(3, 0), FakeInverter::valueFor(0, 3));
        QCOMPARE(rig.window.values().at(4, 0), FakeInverter::valueFor(0, 4));
        QCOMPARE(rig.window.values().at(5, 0), FakeInverter::valueFor(0, 5));
        QVERIFY2(rig.view.text(TextBox::ReceiveLog)
                     .contains(QStringLiteral("Pr.3 = 4099\r\nPr.-1 = ") + shown
                               + QStringLiteral("Pr.4 = 4100\r\nPr.5 = 4101\r\n")),
                 qPrintable(rig.view.text(TextBox::ReceiveLog).left(300)));
    }

    void whileReadingTheLockHoldsAndTheRequestIsShown()
    {
        TransferRig rig;
        rig.watchEveryRequest();
        rig.view.click(Button::ReadAll);
        QCOMPARE(rig.inverter.requests.size(), 201);
        // cmdSendData, Command2, Command3, Frame2, Frame3, then the starts cmdReadData,
        // cmdWriteData and Command5: off in that order, then on in that order, and the stop
        // button on.
        const QStringList switched = {"Button:0", "Button:9", "Button:8", "Frame:1",
                                      "Frame:2",  "Button:1", "Button:2", "Button:6"};
        QStringList expected;
        for (const QString& control : switched)
            expected << control + "=0";
        for (const QString& control : switched)
            expected << control + "=1";
        expected << "Button:3=1";
        QCOMPARE(rig.view.enableCalls, expected);
    }

    // Where each stop ends the run is tested on the run; here what the window shows of it.
    void stopDuringTheWaitFor_data()
    {
        // The request whose wait the stop falls in, and the parameter it asks for; the requests
        // sent, and the reply target left: a stopped read keeps the one it set last.
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("completes");
        QTest::newRow("parameter 96: FF01 still goes") << "60" << 96 << 99 << -1 << false;
        QTest::newRow("parameter 923") << "17" << 923 << 199 << 923 << false;
        QTest::newRow("parameter 991: complete") << "5B" << 991 << 201 << -1 << true;
    }
    void stopDuringTheWaitFor()
    {
        QFETCH(QString, request);
        QFETCH(int, parameter);
        QFETCH(int, sent);
        QFETCH(int, target);
        QFETCH(bool, completes);
        TransferRig rig;
        bool stoppingAtOnce = false;
        rig.inverter.onRequest = [&](const QString& text) {
            if (text != request || rig.replyTarget().parameter != parameter)
                return;
            // Queued before the reply: the click lands inside the wait.
            QTimer::singleShot(0, [&] {
                rig.view.click(Button::StopTransfer);
                stoppingAtOnce = rig.stopping();
            });
        };
        rig.view.click(Button::ReadAll);

        QVERIFY(stoppingAtOnce);
        QCOMPARE(rig.inverter.requests, completeRead().mid(0, sent));
        // The reply awaited at the stop was still handled: one log line per request.
        QCOMPARE(rig.view.text(TextBox::ReceiveLog).count("Pr."), sent);
        QCOMPARE(rig.messageTexts(), completes ? QStringList{"読み出し完了"} : QStringList());
        QCOMPARE(rig.replyTarget().parameter, target);
        QVERIFY(rig.unlocked());
        QVERIFY(!rig.view.progressVisible);

        // The stopped read is over: the next one runs in full.
        rig.inverter.onRequest = {};
        rig.inverter.requests.clear();
        rig.view.click(Button::ReadAll);
        QCOMPARE(rig.inverter.requests, completeRead());
    }
};

QTEST_GUILESS_MAIN(WindowReadTest)
#include "tst_window_read.moc"
