// The one-frame send and the clearing of the log.

#include "support/reply_lines.h"
#include "support/window_on_fakes.h"

#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

namespace {
using Rig = ReadyWindowOnFakes;
} // namespace

// Sends single typed frames to a fake port and follows the answers into the receive log. A click
// on SendRequest looks at the port, the station and the request in that order, and either stops
// there or hands one finished frame to the port. It does not wait for a reply: received lines are
// handled later by the event loop, so the tests poll for them with QTRY_COMPARE. Such lines are
// logged under Pr.-1 because no exchange has named a parameter for them.
class SendFrameButtonsTest : public QObject {
    Q_OBJECT

private slots:
    void checksInOrder_data()
    {
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("port closed: nothing visible") << false << ""
                                                      << "" << QStringList() << QStringList();
        QTest::newRow("both empty: the station first")
            << true << ""
            << "" << QStringList({"ID番号が必要です。"}) << QStringList();
        QTest::newRow("station empty")
            << true << ""
            << "01" << QStringList({"ID番号が必要です。"}) << QStringList();
        QTest::newRow("request empty")
            << true << "01"
            << "" << QStringList({"送信ﾃﾞｰﾀが必要です。"}) << QStringList();
        // The last two digits are the low byte of the sum of the character codes: 30 + 30 + 30 +
        // 31 hex gives C1. The literal is split because \x would otherwise take the hex digits
        // behind 05 into the same escape.
        QTest::newRow("sent unchanged") << true << "00"
                                        << "01" << QStringList()
                                        << QStringList({"\x05"
                                                        "0001C1\r\n"});
        // Two blanks add up to 20 + 20 = 40 hex, so they are summed like other characters and not
        // trimmed.
        QTest::newRow("blanks are not empty") << true << " "
                                              << " " << QStringList()
                                              << QStringList({"\x05"
                                                              "  40\r\n"});
    }
    void checksInOrder()
    {
        QFETCH(bool, portOpen);
        Rig rig;
        rig.port.setPortOpen(portOpen);
        QFETCH(QString, station);
        QFETCH(QString, request);
        rig.view.setText(TextBox::Station, station);
        rig.view.setText(TextBox::Request, request);
        // Both numbers differ from what a new window holds, so the checks at the end can tell a
        // reset from a value left alone: the parameter must drop to -1 and the range stay 3, even
        // in the rows that send nothing.
        rig.window.link().setReplyTarget({12, 3});

        rig.view.click(Button::SendRequest);

        QStringList shown;
        for (const FakeView::Message& m : rig.view.messages) {
            QCOMPARE(m.icon, MsgIcon::None);
            QCOMPARE(m.title, QStringLiteral("Tandrel"));
            shown << m.text;
        }
        QTEST(shown, "messages");
        QTEST(rig.port.frames, "frames");
        QCOMPARE(rig.replyTarget().parameter, -1);
        QCOMPARE(rig.replyTarget().linkRange, 3);
    }

    void twoClicksSendTwoFramesAndBothRepliesAreLogged()
    {
        Rig rig;
        rig.view.setText(TextBox::Request, "FF01");
        rig.view.click(Button::SendRequest);
        // The second click comes before any reply, so a send that waited for its answer would not
        // give two frames here.
        rig.view.click(Button::SendRequest);
        QCOMPARE(rig.port.frames.size(), 2);
        rig.port.receive(ackLine());
        rig.port.receive(dataLine("0001"));
        QTRY_COMPARE(rig.view.text(TextBox::ReceiveLog),
                     QStringLiteral("Pr.-1 = \r\nPr.-1 = 0001\r\n"));
        QCOMPARE(rig.replyTarget().linkRange, 0);
    }

    void refusedOutputIsReported()
    {
        Rig rig;
        rig.view.setText(TextBox::Request, "01");
        rig.port.failOutput = PortFault::DeviceIo;
        rig.view.click(Button::SendRequest);
        QCOMPARE(rig.view.messages.size(), 1);
        QCOMPARE(rig.view.messages[0].text,
                 QStringLiteral("通信デバイスの読み書きでエラーが発生しました。ErrNo.=8020"));
        // A device error carries the warning icon, unlike the messages about empty boxes, which
        // have none.
        QCOMPARE(rig.view.messages[0].icon, MsgIcon::Warning);
    }

    // A half-received reply survives the clearing and is logged when its line feed comes.
    void clearingKeepsAHalfReceivedLine()
    {
        Rig rig;
        rig.port.receive(dataLine("1770"));
        rig.port.receive(QChar(0x02) + QStringLiteral("01"));
        // Waiting for the partial line makes sure the complete line ahead of it has been logged;
        // otherwise it could arrive after the clearing and fail the check for an empty log.
        QTRY_COMPARE(rig.window.link().partialLine(), QChar(0x02) + QStringLiteral("01"));
        rig.view.click(Button::ClearLog);
        QCOMPARE(rig.view.text(TextBox::ReceiveLog), QString());
        // 000C hex is shown as 0012, and the two characters behind the ETX stay out of the log.
        rig.port.receive(QStringLiteral("000C") + QChar(0x03) + QStringLiteral("00\r\n"));
        QTRY_COMPARE(rig.view.text(TextBox::ReceiveLog), QStringLiteral("Pr.-1 = 0012\r\n"));
        // No exchange awaited either line: both are filed nowhere.
        QVERIFY(rig.window.values().at(4, 0).isEmpty());
    }
};

QTEST_GUILESS_MAIN(SendFrameButtonsTest)
#include "tst_send_frame_buttons.moc"
