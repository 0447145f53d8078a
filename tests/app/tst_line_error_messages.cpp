// The window's reports of the port's events that are no received characters.

#include "support/reply_lines.h"
#include "support/window_on_fakes.h"

#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

// QFETCH and addColumn pass the event through QVariant, which needs this declaration at global
// scope, outside the namespaces.
Q_DECLARE_METATYPE(tandrel::LineEvent)

namespace {
using Rig = ReadyWindowOnFakes;
} // namespace

// Raises one port event per data row while a reply is half received, then checks both the message
// shown and that the reply target, the partial line and the log are unchanged.
class LineErrorMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void eachEventHasItsReport_data()
    {
        QTest::addColumn<LineEvent>("event");
        QTest::addColumn<QString>("message"); // empty: no report
        QTest::newRow("output drained") << LineEvent::OutputDrained << "";
        QTest::newRow("break") << LineEvent::Break << "中断信号が受信されました。";
        QTest::newRow("framing") << LineEvent::FramingError << "フレーム エラーです。";
        QTest::newRow("overrun") << LineEvent::Overrun << "データが失われました。";
        QTest::newRow("receive overflow")
            << LineEvent::ReceiveOverflow << "受信バッファがオーバーフローしました。";
        QTest::newRow("parity") << LineEvent::ParityError << "パリティ エラーです。";
        QTest::newRow("device lost")
            << LineEvent::DeviceLost << "通信ポートが使用できなくなりました。";
    }
    void eachEventHasItsReport()
    {
        QFETCH(LineEvent, event);
        QFETCH(QString, message);
        Rig rig;
        // Parameter 4 and link range 1 differ from each other, so swapped or reset fields would
        // show in the comparisons at the end.
        rig.window.link().setReplyTarget({4, 1});
        // No line end follows, so the characters stay in the partial line. The literal is split
        // because \x02 would otherwise take the digits 01 into its escape.
        rig.port.receive(QStringLiteral("\x02"
                                        "01"));
        // Pending events run before the log is set to a known text, so that handling of the
        // received characters cannot alter it later.
        QCoreApplication::processEvents();
        rig.view.setText(TextBox::ReceiveLog, "log");

        rig.port.raiseEvent(event);
        // Lets a report that is posted rather than shown directly reach the view before the
        // checks.
        QCoreApplication::processEvents();

        if (message.isEmpty()) {
            QVERIFY(rig.view.messages.isEmpty());
        } else {
            // QCOMPARE leaves the function on failure, so the first message is not read from an
            // empty list.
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

// The guiless main still creates a QCoreApplication, which processEvents relies on.
QTEST_GUILESS_MAIN(LineErrorMessagesTest)
#include "tst_line_error_messages.moc"
