// The notifications of the port that are no received characters.

#include "link_rig.h"

#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

// Raises event codes on the fake port and checks the message that the window shows for each. Every
// row builds a new rig, puts a half-received line, a reply target and some log text in place, and
// only then raises the code. Afterwards there is either no message or exactly one warning, and the
// prepared state must be as it was.
class LineEventsTest : public QObject {
    Q_OBJECT

private slots:
    // Codes 1 and 3 to 7 are passed over in silence. 1002, 1003, 1005 and 1007 share the general
    // text with 0 and 8, which have no text of their own.
    void eachCodeHasItsReport_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message"); // empty: no report
        QTest::newRow("1 send") << 1 << "";
        for (int code = 3; code <= 7; ++code)
            QTest::addRow("%d", code) << code << "";
        QTest::newRow("1001") << 1001 << "中断信号が受信されました。";
        QTest::newRow("1002") << 1002 << "未定義のエラーが発生しました。";
        QTest::newRow("1003") << 1003 << "未定義のエラーが発生しました。";
        QTest::newRow("1004") << 1004 << "フレーム エラーです。";
        QTest::newRow("1005") << 1005 << "未定義のエラーが発生しました。";
        QTest::newRow("1006") << 1006 << "データが失われました。";
        QTest::newRow("1007") << 1007 << "未定義のエラーが発生しました。";
        QTest::newRow("1008") << 1008 << "受信バッファがオーバーフローしました。";
        QTest::newRow("1009") << 1009 << "パリティ エラーです。";
        QTest::newRow("1010") << 1010 << "送信バッファがいっぱいです。";
        QTest::newRow("1011")
            << 1011 << "デバイス コントロール ブロック (DCB) が取得される予期しないエラーです。";
        QTest::newRow("0") << 0 << "未定義のエラーが発生しました。";
        QTest::newRow("8") << 8 << "未定義のエラーが発生しました。";
        // The cast makes the cell an int, since QTest wants the type the column was declared with.
        QTest::newRow("device lost")
            << int(comm_event::kDeviceLost) << "通信ポートが使用できなくなりました。";
    }
    void eachCodeHasItsReport()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        LinkRig rig;
        rig.window.link().setReplyTarget({4, 1});
        rig.port.receive(QStringLiteral("\x02"
                                        "01"));
        // The received characters must be handled before the event is raised; otherwise the
        // partial line compared at the end would not yet be there to be disturbed.
        QCoreApplication::processEvents();
        rig.view.setText(TextBox::ReceiveLog, "log");

        rig.port.raiseEvent(code);
        QCoreApplication::processEvents();

        if (message.isEmpty()) {
            QVERIFY(rig.view.messages.isEmpty());
        } else {
            // The count comes first: a failed QCOMPARE leaves the function, so messages[0] is not
            // read from an empty list.
            QCOMPARE(rig.view.messages.size(), 1);
            QCOMPARE(rig.view.messages[0].text, message);
            QCOMPARE(rig.view.messages[0].icon, MsgIcon::Warning);
            QCOMPARE(rig.view.messages[0].title, QStringLiteral("通信エラー"));
        }
        // Nothing of the link state changes.
        QCOMPARE(rig.replyTarget().parameter, 4);
        QCOMPARE(rig.replyTarget().linkRange, 1);
        QCOMPARE(rig.window.link().partialLine(), QStringLiteral("\x02"
                                                                 "01"));
        QCOMPARE(rig.view.text(TextBox::ReceiveLog), QStringLiteral("log"));
    }
};

QTEST_GUILESS_MAIN(LineEventsTest)
#include "tst_line_events.moc"
