// The port settings panel, driven with fake adapters.

#include "support/window_on_fakes.h"

#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

class SettingsPanelTest : public QObject {
    Q_OBJECT

    // The window as start-up leaves it.
    struct Rig : WindowOnFakes {
        Rig() { window.start(); }
    };

private slots:
    void anySelectionDisablesTheSendingFrames_data()
    {
        QTest::addColumn<int>("combo");
        for (int combo = 0; combo < kPortSettingCount; ++combo)
            QTest::newRow(qPrintable(QStringLiteral("Combo2(%1)").arg(combo))) << combo;
    }
    void anySelectionDisablesTheSendingFrames()
    {
        QFETCH(int, combo);
        Rig rig;
        rig.view.userChoose(PortSetting(combo), 0);

        QVERIFY(!rig.view.frameEnabled(Frame::SendReceive));
        QVERIFY(!rig.view.frameEnabled(Frame::QuickPanel));
        QVERIFY(!rig.view.isUsable(Button::ReadAll));
        QVERIFY(!rig.view.isUsable(Button::WriteQuick));
        QVERIFY(rig.port.portOpen()); // the port keeps its state
        QCOMPARE(rig.port.openCount, 1);
    }

    void applyingClosesSetsAndReopens()
    {
        Rig rig;
        rig.view.userChoose(PortSetting::Port, 1);     // Com2
        rig.view.userChoose(PortSetting::Baud, 3);     // 9600
        rig.view.userChoose(PortSetting::Parity, 0);   // Even
        rig.view.userChoose(PortSetting::DataBits, 1); // 8
        rig.view.userChoose(PortSetting::StopBits, 0); // 1
        rig.view.click(Button::ApplyPortSettings);

        QCOMPARE(rig.port.commPort(), 2);
        QCOMPARE(rig.port.settingsHistory.last(), QStringLiteral("9600,E,8,1"));
        QVERIFY(rig.port.portOpen());
        QCOMPARE(rig.port.openCount, 2); // closed before the number changed, opened again
        QVERIFY(rig.view.frameEnabled(Frame::SendReceive));
        QVERIFY(rig.view.frameEnabled(Frame::QuickPanel));
        QVERIFY(rig.view.messages.isEmpty());
    }

    void applyingOnAClosedPortOnlySetsAndOpens()
    {
        Rig rig;
        rig.port.setPortOpen(false);
        rig.view.click(Button::ApplyPortSettings);
        QVERIFY(rig.port.portOpen());
        QVERIFY(rig.view.messages.isEmpty());
    }

    void aPortThatCannotBeOpenedIsReported_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("focus");
        QTest::newRow("8002 moves the focus to the port list")
            << 8002 << QStringLiteral("Combo2(0)");
        QTest::newRow("8005 leaves the focus") << 8005 << QString();
    }
    void aPortThatCannotBeOpenedIsReported()
    {
        QFETCH(int, number);
        QFETCH(QString, focus);
        Rig rig;
        rig.view.userChoose(PortSetting::Port, 2); // Com3
        rig.port.failOpen = ControlError{number, QStringLiteral("ポート番号が無効です。")};
        rig.view.click(Button::ApplyPortSettings);

        QCOMPARE(rig.view.messages.size(), 1);
        QCOMPARE(rig.view.messages[0].text,
                 QStringLiteral("エラーが発生しました。\r\nポート番号が無効です。ErrNo.=")
                     + QString::number(number)
                     + QStringLiteral(
                         "\r\n\r\nエラー番号が 8002 の場合、ポート番号を変更してみて下さい。"));
        QCOMPARE(rig.view.focus, focus);
        QVERIFY(!rig.port.portOpen());
        QVERIFY(!rig.view.frameEnabled(Frame::SendReceive));
        QVERIFY(!rig.view.frameEnabled(Frame::QuickPanel));
        QVERIFY(!rig.view.ended);
    }

    void aRefusedSettingIsReportedAndTheStepsGoOn()
    {
        Rig rig;
        rig.port.failSettings = ControlError{380, QStringLiteral("プロパティの値が不正です。")};
        rig.view.click(Button::ApplyPortSettings);

        QCOMPARE(rig.view.messages.size(), 1);
        QVERIFY(rig.port.portOpen()); // opened with the previous settings
        QVERIFY(!rig.view.frameEnabled(Frame::SendReceive));
        QVERIFY(!rig.view.frameEnabled(Frame::QuickPanel));
    }
};

QTEST_GUILESS_MAIN(SettingsPanelTest)
#include "tst_settings_panel.moc"
