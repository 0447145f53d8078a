// Start-up and shut-down of the window, driven with fake adapters.

#include "support/window_on_fakes.h"

#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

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
        QCOMPARE(rig.port.settingsHistory, QStringList({"4800,N,7,1"}));
        QVERIFY(rig.port.portOpen());
        QVERIFY(rig.view.frameEnabled(Frame::SendReceive));
        QVERIFY(rig.view.frameEnabled(Frame::QuickPanel));
        QVERIFY(rig.view.messages.isEmpty());
        // Start-up leaves the form-level state as created.
        QCOMPARE(rig.replyTarget().parameter, 0);
    }

    void upperCaseParityReadBackLeavesParityUnselected()
    {
        Rig rig;
        rig.port.settingsReadBack = QStringLiteral("4800,N,7,1");
        rig.window.start();

        QCOMPARE(rig.view.choiceIndex(PortSetting::Parity), -1);
        QCOMPARE(rig.view.choiceText(PortSetting::Baud), QStringLiteral("4800"));
        QCOMPARE(rig.view.choiceText(PortSetting::DataBits), QStringLiteral("7"));
        QCOMPARE(rig.view.choiceText(PortSetting::StopBits), QStringLiteral("1"));
        QVERIFY(rig.view.messages.isEmpty());
    }

    void portErrorsOnOpenLetTheWindowComeUpClosed_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("8005 held by another program") << 8005;
        QTest::newRow("8002 no such port") << 8002;
        QTest::newRow("8015 line state") << 8015;
    }
    void portErrorsOnOpenLetTheWindowComeUpClosed()
    {
        QFETCH(int, number);
        Rig rig;
        rig.port.failOpen = ControlError{number, QStringLiteral("ポートは既に開いています。")};
        rig.window.start();

        QCOMPARE(rig.view.messages.size(), 1);
        const QString expected =
            QStringLiteral("エラーが発生しました。\r\nポートは既に開いています。ErrNo.=")
            + QString::number(number)
            + QStringLiteral("\r\n\r\nエラー番号が 8005,8002 または 8015 "
                             "の場合、ポート番号を変更してみて下さい。\r\n"
                             "その他のエラーの場合、終了します。");
        QCOMPARE(rig.view.messages[0].text, expected);
        QCOMPARE(rig.view.messages[0].icon, MsgIcon::None);
        QCOMPARE(rig.view.messages[0].title, QStringLiteral("Tandrel"));
        QVERIFY(!rig.port.portOpen());
        QVERIFY(!rig.view.frameEnabled(Frame::SendReceive));
        QVERIFY(rig.view.frameEnabled(Frame::QuickPanel));
        QVERIFY(!rig.view.ended);
    }

    void anotherErrorEndsTheProgramAfterItsMessage()
    {
        Rig rig;
        rig.port.failSettings = ControlError{380, QStringLiteral("プロパティの値が不正です。")};
        rig.window.start();

        QCOMPARE(rig.view.messages.size(), 1);
        QVERIFY(rig.view.messages[0].text.contains(QStringLiteral("ErrNo.=380")));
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
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
