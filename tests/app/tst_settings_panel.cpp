// The port settings panel, driven with fake adapters.

#include "support/fake_form.h"

#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

class SettingsPanelTest : public QObject {
    Q_OBJECT

    // The window as start-up leaves it.
    struct Rig : FakeForm {
        Rig() { form.Form_Load(); }
    };

private slots:
    void anySelectionDisablesTheSendingFrames_data()
    {
        QTest::addColumn<int>("combo");
        for (int combo = 0; combo < kComboCount; ++combo)
            QTest::newRow(qPrintable(QStringLiteral("Combo2(%1)").arg(combo))) << combo;
    }
    void anySelectionDisablesTheSendingFrames()
    {
        QFETCH(int, combo);
        Rig rig;
        rig.view.userSelect(combo, 0);

        QVERIFY(!rig.view.frameEnabled(Frame::Frame1));
        QVERIFY(!rig.view.frameEnabled(Frame::Frame3));
        QVERIFY(!rig.view.isUsable(Button::cmdReadData));
        QVERIFY(!rig.view.isUsable(Button::Command5));
        QVERIFY(rig.port.portOpen());   // the port keeps its state
        QCOMPARE(rig.port.openCount, 1);
    }

    void applyingClosesSetsAndReopens()
    {
        Rig rig;
        rig.view.userSelect(0, 1);  // Com2
        rig.view.userSelect(1, 3);  // 9600
        rig.view.userSelect(2, 0);  // Even
        rig.view.userSelect(3, 1);  // 8
        rig.view.userSelect(4, 0);  // 1
        rig.view.click(Button::cmdSetting);

        QCOMPARE(rig.port.commPort(), 2);
        QCOMPARE(rig.port.settingsHistory.last(), QStringLiteral("9600,E,8,1"));
        QVERIFY(rig.port.portOpen());
        QCOMPARE(rig.port.openCount, 2);  // closed before the number changed, opened again
        QVERIFY(rig.view.frameEnabled(Frame::Frame1));
        QVERIFY(rig.view.frameEnabled(Frame::Frame3));
        QVERIFY(rig.view.messages.isEmpty());
    }

    void applyingOnAClosedPortOnlySetsAndOpens()
    {
        Rig rig;
        rig.port.setPortOpen(false);
        rig.view.click(Button::cmdSetting);
        QVERIFY(rig.port.portOpen());
        QVERIFY(rig.view.messages.isEmpty());
    }

    void aPortThatCannotBeOpenedIsReported_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("focus");
        QTest::newRow("8002 moves the focus to the port list") << 8002 << QStringLiteral("Combo2(0)");
        QTest::newRow("8005 leaves the focus") << 8005 << QString();
    }
    void aPortThatCannotBeOpenedIsReported()
    {
        QFETCH(int, number);
        QFETCH(QString, focus);
        Rig rig;
        rig.view.userSelect(0, 2);  // Com3
        rig.port.failOpen = ControlError{number, QStringLiteral("ポート番号が無効です。")};
        rig.view.click(Button::cmdSetting);

        QCOMPARE(rig.view.messages.size(), 1);
        QCOMPARE(rig.view.messages[0].text,
                 QStringLiteral("エラーが発生しました。\r\nポート番号が無効です。ErrNo.=") + QString::number(number)
                     + QStringLiteral("\r\n\r\nエラー番号が 8002 の場合、ポート番号を変更してみて下さい。"));
        QCOMPARE(rig.view.focus, focus);
        QVERIFY(!rig.port.portOpen());
        QVERIFY(!rig.view.frameEnabled(Frame::Frame1));
        QVERIFY(!rig.view.frameEnabled(Frame::Frame3));
        QVERIFY(!rig.view.ended);
    }

    void aRefusedSettingIsReportedAndTheStepsGoOn()
    {
        Rig rig;
        rig.port.failSettings = ControlError{380, QStringLiteral("プロパティの値が不正です。")};
        rig.view.click(Button::cmdSetting);

        QCOMPARE(rig.view.messages.size(), 1);
        QVERIFY(rig.port.portOpen());  // opened with the previous settings
        QVERIFY(!rig.view.frameEnabled(Frame::Frame1));
        QVERIFY(!rig.view.frameEnabled(Frame::Frame3));
    }
};

QTEST_GUILESS_MAIN(SettingsPanelTest)
#include "tst_settings_panel.moc"
