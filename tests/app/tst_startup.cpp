// Start-up and shut-down of the window, driven with fake adapters.

#include "support/window_on_fakes.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace tandrel;
using namespace tandrel::testing;

// Runs the window's start-up and its ways of ending against a fake view and a fake port, and
// judges the outcome by what these two recorded. Each test builds a fresh rig, so no state passes
// from one test to the next. Faults and read-back settings have to be put on the port before
// start(), which already applies the settings and opens the port. The meta-type declaration lets
// PortFault serve as a column of test data.
Q_DECLARE_METATYPE(tandrel::PortFault)

class StartupTest : public QObject {
    Q_OBJECT

    using Rig = WindowOnFakes;

private slots:
    void defaultsAreShownAndThePortOpens()
    {
        Rig rig;
        rig.window.start();

        QCOMPARE(rig.view.choices(PortSetting::Port),
                 QStringList({"Com1", "Com2", "Com3", "Com4"}));
        QCOMPARE(rig.view.choices(PortSetting::Baud),
                 QStringList({"1200", "2400", "4800", "9600", "19200"}));
        QCOMPARE(rig.view.choices(PortSetting::Parity), QStringList({"Even", "Odd", "None"}));
        QCOMPARE(rig.view.choices(PortSetting::DataBits), QStringList({"7", "8"}));
        QCOMPARE(rig.view.choices(PortSetting::StopBits), QStringList({"1", "2"}));
        QCOMPARE(rig.view.choices(PortSetting::LineEnd), QStringList({"CR+LF"}));
        const QStringList shown = {
            rig.view.choiceText(PortSetting::Port),     rig.view.choiceText(PortSetting::Baud),
            rig.view.choiceText(PortSetting::Parity),   rig.view.choiceText(PortSetting::DataBits),
            rig.view.choiceText(PortSetting::StopBits), rig.view.choiceText(PortSetting::LineEnd)};
        QCOMPARE(shown, QStringList({"Com1", "4800", "None", "7", "1", "CR+LF"}));
        QCOMPARE(rig.port.settingsHistory,
                 QList<LineSettings>({{4800, Parity::None, 7, StopBits::One}}));
        // The link asked for what it needs itself.
        QCOMPARE(rig.port.watched.receiveThreshold, 1);
        QVERIFY(rig.port.watched.outputDrained);
        QVERIFY(rig.port.portOpen());
        QVERIFY(rig.view.frameEnabled(Frame::SendReceive));
        QVERIFY(rig.view.frameEnabled(Frame::QuickPanel));
        QVERIFY(rig.view.messages.isEmpty());
        // Start-up leaves the form-level state as created.
        QCOMPARE(rig.replyTarget().parameter, 0);
    }

    void parityTheListDoesNotOfferLeavesItUnselected()
    {
        Rig rig;
        // Mark is a parity the port can report, but the list holds just Even, Odd and None, so the
        // index becomes -1. The other boxes still follow what the port reports, and no message
        // appears.
        rig.port.settingsReadBack = LineSettings{4800, Parity::Mark, 7, StopBits::One};
        rig.window.start();

        QCOMPARE(rig.view.choiceIndex(PortSetting::Parity), -1);
        QCOMPARE(rig.view.choiceText(PortSetting::Baud), QStringLiteral("4800"));
        QCOMPARE(rig.view.choiceText(PortSetting::DataBits), QStringLiteral("7"));
        QCOMPARE(rig.view.choiceText(PortSetting::StopBits), QStringLiteral("1"));
        QVERIFY(rig.view.messages.isEmpty());
    }

    void portErrorsOnOpenLetTheWindowComeUpClosed_data()
    {
        QTest::addColumn<PortFault>("fault");
        QTest::addColumn<QString>("error");
        // InUse and NoPermission share the number 8005 and differ in their text, so each has its
        // own row.
        QTest::newRow("held by another program")
            << PortFault::InUse << "ポートは既に開いています。ErrNo.=8005\r\nデバイス: /dev/fake1";
        QTest::newRow("no permission")
            << PortFault::NoPermission
            << "ポートにアクセスする権限がありません。ErrNo.=8005\r\nデバイス: /dev/fake1";
        QTest::newRow("no such device")
            << PortFault::NoSuchDevice
            << "ポート番号が無効です。ErrNo.=8002\r\nデバイス: /dev/fake1";
        // Only the errors that ask for another port name the device.
        QTest::newRow("line state")
            << PortFault::SettingsRefused << "ポートの状態を設定できません。ErrNo.=8015";
    }
    void portErrorsOnOpenLetTheWindowComeUpClosed()
    {
        QFETCH(PortFault, fault);
        QFETCH(QString, error);
        Rig rig;
        rig.port.failOpen = fault;
        rig.window.start();

        QCOMPARE(rig.view.messages.size(), 1);
        const QString expected = QStringLiteral("エラーが発生しました。\r\n") + error
                                 + QStringLiteral("\r\n\r\nエラー番号が 8005,8002 または 8015 "
                                                  "の場合、ポート番号を変更してみて下さい。\r\n"
                                                  "その他のエラーの場合、終了します。");
        QCOMPARE(rig.view.messages[0].text, expected);
        QCOMPARE(rig.view.messages[0].icon, MsgIcon::None);
        QCOMPARE(rig.view.messages[0].title, QStringLiteral("Tandrel"));
        QVERIFY(!rig.port.portOpen());
        // Without an open port the send and receive frame is off, while the quick panel stays
        // enabled. The program has not ended, so the user can still choose another port.
        QVERIFY(!rig.view.frameEnabled(Frame::SendReceive));
        QVERIFY(rig.view.frameEnabled(Frame::QuickPanel));
        QVERIFY(!rig.view.ended);
    }

    void anotherErrorEndsTheProgramAfterItsMessage()
    {
        Rig rig;
        // The settings are applied before the port is opened, so this fault leaves openCount at 0.
        // Its number, 380, is not among 8005, 8002 and 8015, which let the window stay up, so the
        // program ends once the message has been shown.
        rig.port.failSettings = PortFault::InvalidSettings;
        rig.window.start();

        QCOMPARE(rig.view.messages.size(), 1);
        QVERIFY(rig.view.messages[0].text.contains(
            QStringLiteral("プロパティの値が不正です。ErrNo.=380")));
        QVERIFY(rig.view.ended);
        QVERIFY(rig.window.link().isShutDown());
        QCOMPARE(rig.port.openCount, 0);
        QVERIFY(
            rig.view.choices(PortSetting::Port).isEmpty()); // nothing after the failing step ran
    }

    void exitAndCloseBoxCloseThePortAndEnd_data()
    {
        QTest::addColumn<bool>("byExitButton");
        QTest::addColumn<bool>("portOpen");
        QTest::newRow("exit button, open port") << true << true;
        QTest::newRow("exit button, closed port") << true << false;
        QTest::newRow("close box, open port") << false << true;
        QTest::newRow("close box, closed port") << false << false;
    }
    void exitAndCloseBoxCloseThePortAndEnd()
    {
        QFETCH(bool, byExitButton);
        QFETCH(bool, portOpen);
        Rig rig;
        rig.window.start();
        // start() has already opened the port, so the rows with false close it here to show that
        // ending works from a closed port too.
        rig.port.setPortOpen(portOpen);

        if (byExitButton)
            rig.view.click(Button::Exit);
        else
            rig.view.close();

        QVERIFY(!rig.port.portOpen());
        QVERIFY(rig.view.ended);
        QVERIFY(rig.window.ending());
        QVERIFY(rig.window.link().isShutDown());
        QVERIFY(rig.view.messages.isEmpty());
    }

    void closingTheWindowEndsAWaitAtOnce()
    {
        ReadyWindowOnFakes rig;
        rig.view.setText(TextBox::Request, "04");
        // The hook runs while the request is being output. The zero timer puts the close off until
        // events are processed, which happens inside the wait for the reply; a close made directly
        // in the hook would come before that wait.
        rig.port.onOutput = [&](const QString&) {
            QTimer::singleShot(0, [&] { rig.view.close(); });
        };

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::Ending);
        // A wait that ran its full length would take about the whole reply timeout, so a shorter
        // time shows that the close cut it short.
        QVERIFY(clock.elapsed() < kTestReplyTimeout.count());
        QVERIFY(rig.view.ended);
        QVERIFY(!rig.port.portOpen());
        // Nothing more is sent once the program is ending.
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::Ending);
        // This is still the one frame of the first exchange: the second returned Ending without
        // any output.
        QCOMPARE(rig.port.frames.size(), 1);
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
