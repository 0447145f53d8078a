// What the three transfers refuse before their first request, and how they end when the
// inverter falls silent, the port fails, the program closes, or another transfer is clicked.

#include "window_transfer_rig.h"

#include <QTest>
#include <QTimer>

#include <utility>

using namespace tandrel;
using namespace tandrel::testing;

// Clicks a transfer button on a window joined to a fake port and a fake inverter, then checks the
// messages, the requests that reached the inverter and the state left behind. The refusal tests
// first put recognisable values in place with setBefore() and compare them with verifyUntouched()
// after the click. The other tests let the transfer start and disturb it from the inverter's
// onRequest hook, using zero timers where a click has to fall inside the wait for a reply. The
// meta-type declarations let buttons and text boxes be test data.
Q_DECLARE_METATYPE(tandrel::Button)
Q_DECLARE_METATYPE(tandrel::TextBox)

namespace {

const QString kNoReply = QStringLiteral("応答がありません。\r\n局番と通信設定を確認してください。");

void addTransferColumn()
{
    QTest::addColumn<Button>("button");
}

void addTransferRows(const char* what)
{
    QTest::newRow(qPrintable(QStringLiteral("read, %1").arg(what))) << Button::ReadAll;
    QTest::newRow(qPrintable(QStringLiteral("write, %1").arg(what))) << Button::WriteAll;
    QTest::newRow(qPrintable(QStringLiteral("quick write, %1").arg(what))) << Button::WriteQuick;
}

// The window as a refused start must leave it.
void verifyUntouched(const TransferRig& rig)
{
    // A failing check returns from this helper alone, not from the test that called it. The tests
    // therefore call it last, so that nothing runs on after a failure.
    QVERIFY(rig.port.frames.isEmpty());
    QVERIFY(rig.view.enableCalls.isEmpty());
    // 7 and 3 come from setBefore(). A finished transfer leaves -1 as the parameter, so a start
    // that had touched the reply target would show here.
    QCOMPARE(rig.replyTarget().parameter, 7);
    QCOMPARE(rig.replyTarget().linkRange, 3);
    // The stop request made in setBefore() is still standing; a transfer that really starts clears
    // it.
    QVERIFY(rig.window.transfers().stopRequested());
    QVERIFY(rig.window.transfers().station().isEmpty());
    QVERIFY(!rig.view.progressVisible);
}

void setBefore(TransferRig& rig)
{
    rig.window.link().setReplyTarget({7, 3});
    rig.view.click(Button::StopTransfer);
    // Clearing comes last, so that calls recorded by the stop click are not blamed on the refused
    // start.
    rig.view.enableCalls.clear();
}

} // namespace

class TransferEndingsTest : public QObject {
    Q_OBJECT

private slots:
    void emptyStationIsRefused_data()
    {
        addTransferColumn();
        addTransferRows("empty ID");
    }
    void emptyStationIsRefused()
    {
        QFETCH(Button, button);
        TransferRig rig;
        setBefore(rig);
        rig.view.setText(TextBox::Station, QString());
        rig.view.click(button);
        QCOMPARE(rig.messageTexts(), QStringList{"ID番号が必要です。"});
        QCOMPARE(rig.view.messages.first().title, QStringLiteral("Tandrel"));
        verifyUntouched(rig);
    }

    void closedPortIsRefused_data()
    {
        addTransferColumn();
        addTransferRows("port closed");
    }
    void closedPortIsRefused()
    {
        QFETCH(Button, button);
        TransferRig rig;
        setBefore(rig);
        rig.port.setPortOpen(false);
        rig.view.click(button);
        QCOMPARE(rig.messageTexts(), QStringList{"通信ポートが開いていません。"});
        verifyUntouched(rig);
    }

    void unconvertibleBoxIsRefused_data()
    {
        QTest::addColumn<Button>("button");
        QTest::addColumn<TextBox>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The rows cover text that is no number and numbers just out of range: 65536 is one above
        // the largest unsigned 16-bit value, -32769 one below the smallest signed one. 1e3 is
        // refused although a floating-point parser would read it as 1000.
        QTest::newRow("quick write, High not a number")
            << Button::WriteQuick << TextBox::HighSpeed << "abc"
            << "高速の値が正しくありません。";
        QTest::newRow("quick write, Inting too large")
            << Button::WriteQuick << TextBox::InchingSpeed << "65536"
            << "ｲﾝﾁﾝｸﾞの値が正しくありません。";
        QTest::newRow("write, Low too small") << Button::WriteAll << TextBox::LowSpeed << "-32769"
                                              << "低速の値が正しくありません。";
        QTest::newRow("write, Up with exponent")
            << Button::WriteAll << TextBox::AccelerationTime << "1e3"
            << "加速時間の値が正しくありません。";
        QTest::newRow("write, Down without a cell")
            << Button::WriteAll << TextBox::DecelerationTime << "1.2.3"
            << "減速時間の値が正しくありません。";
    }
    void unconvertibleBoxIsRefused()
    {
        QFETCH(Button, button);
        QFETCH(TextBox, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TransferRig rig;
        setBefore(rig);
        rig.view.setText(TextBox::InchingSpeed, "6000"); // good boxes do not hide a bad one
        rig.window.values().set(7, 0, "0001");
        // This has to follow the good value set above: in the row for InchingSpeed the box is the
        // same one, and the other order would overwrite the bad text.
        rig.view.setText(box, text);
        rig.view.click(button);
        QCOMPARE(rig.messageTexts(), QStringList{message});
        QCOMPARE(rig.view.focus, QStringLiteral("TextBox:%1").arg(int(box)));
        verifyUntouched(rig);
    }

    // Each case waits for the reply timeout once.
    void silentInverterEndsTheTransfer_data()
    {
        addTransferColumn();
        addTransferRows("silent after two answers");
    }
    void silentInverterEndsTheTransfer()
    {
        QFETCH(Button, button);
        // A write says how far it got: the second value went out, but no reply came to it.
        const QString message =
            button == Button::ReadAll
                ? kNoReply
                : kNoReply
                      + QStringLiteral("\r\n2 件中 1 件を書き込みました。"
                                       "Pr.5 の値も書き込まれた可能性があります。");
        TransferRig rig;
        rig.window.values().set(4, 0, "0001");
        rig.window.values().set(5, 0, "0001");
        rig.view.setText(TextBox::InchingSpeed, "1");
        rig.view.setText(TextBox::LowSpeed, "2");
        // Both writes have two values to send, the table's cells for one and the quick boxes for
        // the other. Of the two answers, one goes to a request that carries no value and one to
        // the first value. The third request, with the second value, stays unanswered, which gives
        // 1 of 2 written and Pr.5 in doubt.
        rig.inverter.answersLeft = 2;
        rig.view.click(button);

        // The unanswered request is not sent again.
        QCOMPARE(rig.inverter.requests.size(), 3);
        QCOMPARE(rig.messageTexts(), QStringList{message});
        QVERIFY(rig.unlocked());
        QCOMPARE(rig.replyTarget().parameter, -1);
        QVERIFY(!rig.view.progressVisible);
        // The transfer is over: another one starts.
        rig.inverter.answersLeft = -1;
        rig.view.click(button);
        QCOMPARE(rig.messageTexts().size(), 2);
        // A prefix test is needed because a write adds its count behind the no-reply text.
        QVERIFY(!rig.messageTexts().last().startsWith(kNoReply));
    }

    void portFailureEndsTheTransfer()
    {
        TransferRig rig;
        // The fault is set while request 05 is being handled, and no later request reaches the
        // inverter, so 05 stays the last one recorded.
        rig.inverter.onRequest = [&](const QString& request) {
            if (request == "05")
                rig.port.failOutput = PortFault::NotOpen;
        };
        rig.view.click(Button::ReadAll);

        QCOMPARE(rig.inverter.requests.last(), QStringLiteral("05"));
        QCOMPARE(rig.messageTexts(),
                 QStringList{
                     "通信ポートでエラーが発生しました。\r\nポートが開いていないと、この操作は無効"
                     "です。ErrNo.=8018\r\n転送を中止します。"});
        QVERIFY(rig.unlocked());
        QCOMPARE(rig.replyTarget().parameter, -1);
        QVERIFY(!rig.view.progressVisible);
    }

    // An adapter pulled during a read is reported once, by the read.
    void lostDeviceEndsTheTransferWithOneReport()
    {
        TransferRig rig;
        rig.inverter.onRequest = [&](const QString& request) {
            if (request == "05") {
                // No answer may come to 05, or the read could take the reply instead of ending on
                // the lost device.
                rig.inverter.answersLeft = 0;
                rig.port.loseDevice();
            }
        };
        rig.view.click(Button::ReadAll);

        QCOMPARE(rig.messageTexts(),
                 QStringList{"通信ポートでエラーが発生しました。\r\n通信ポートが使用できなくなりま"
                             "した。\r\n転送を中止します。"});
        QVERIFY(rig.unlocked());
        QVERIFY(!rig.port.portOpen());
    }

    void closingTheProgramEndsTheTransferSilently()
    {
        TransferRig rig;
        rig.inverter.onRequest = [&](const QString& request) {
            if (request == "05")
                QTimer::singleShot(0, [&] { rig.view.click(Button::Exit); });
        };
        rig.view.click(Button::ReadAll);

        QVERIFY(rig.view.ended);
        QCOMPARE(rig.inverter.requests.last(), QStringLiteral("05"));
        QVERIFY(rig.view.messages.isEmpty());
    }

    // A second start while the first still waits is ignored, also once the stop has unlocked
    // everything and the first transfer still waits for its last reply.
    void secondTransferDoesNothing_data()
    {
        addTransferColumn();
        addTransferRows("clicked during a read");
    }
    void secondTransferDoesNothing()
    {
        QFETCH(Button, button);
        TransferRig rig;
        // The box and the cell give both writes something to send, so a second transfer that
        // started by mistake would add requests to the count below.
        rig.view.setText(TextBox::InchingSpeed, "1");
        rig.window.values().set(4, 0, "0001");
        bool clickedWhileLocked = false;
        bool clickedAfterStop = false;
        rig.inverter.onRequest = [&](const QString& request) {
            // Request codes are hexadecimal, so 60 is parameter 96. The exchange is reached once
            // the code matches and sets the flag, so each click is queued a single time even if
            // the code comes again.
            if (request == "09" && !std::exchange(clickedWhileLocked, true))
                QTimer::singleShot(0, [&] { rig.view.click(button); });
            if (request == "60" && !std::exchange(clickedAfterStop, true)) {
                // Both clicks share one timer call, so the second comes after the stop has
                // unlocked the controls but before the reply to 60 has been handled.
                QTimer::singleShot(0, [&] {
                    rig.view.click(Button::StopTransfer);
                    rig.view.click(button);
                });
            }
        };
        rig.view.click(Button::ReadAll);

        // The read alone: through parameter 96 and the FF01 that follows it without a stop test.
        QCOMPARE(rig.inverter.requests.size(), 99);
        QCOMPARE(rig.inverter.requests.last(), QStringLiteral("FF01"));
        QVERIFY(rig.view.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TransferEndingsTest)
#include "tst_transfer_endings.moc"
