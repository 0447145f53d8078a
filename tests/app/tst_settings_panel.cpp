// The port settings panel, driven with fake adapters.

#include "app/line_settings_choices.h"
#include "support/window_on_fakes.h"

#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

// The data tables below use both types as columns, which QTest::addColumn and QFETCH handle
// through the meta-type system.
Q_DECLARE_METATYPE(tandrel::PortFault)
Q_DECLARE_METATYPE(tandrel::LineSettings)

class SettingsPanelTest : public QObject {
    Q_OBJECT

    // The window as start-up leaves it.
    struct Rig : WindowOnFakes {
        // Start-up opens the port once and applies one set of settings, which is why the counts
        // below begin at 1. A test that must change the fake port beforehand uses WindowOnFakes
        // and calls start() itself.
        Rig() { window.start(); }
    };

private slots:
    // Each port entry names the device behind it, as it is when the list opens.
    void portEntriesNameTheirDevices()
    {
        WindowOnFakes rig;
        // Keyed by port number, so this is Com2, at index 1 of the list. It has to be in place
        // before start(), which fills the tool tips.
        rig.port.devices[2] = {"/dev/ttyUSB0", "FT232R USB UART", "A50285BI"};
        rig.window.start();
        QCOMPARE(rig.view.choices(PortSetting::Port),
                 QStringList({"Com1", "Com2", "Com3", "Com4"}));
        // The tool tip has one line each for the device path, the description and the serial
        // number; a port without details shows its path alone.
        QCOMPARE(rig.view.choiceToolTips.value(int(PortSetting::Port)),
                 QStringList({"/dev/fake1", "/dev/ttyUSB0\nFT232R USB UART\nシリアル番号: A50285BI",
                              "/dev/fake3", "/dev/fake4"}));

        rig.port.devices.clear(); // unplugged
        // Opening another list does not look the devices up again, so the old tool tip stays
        // although the device is gone.
        rig.view.userOpenChoices(PortSetting::Baud);
        QCOMPARE(rig.view.choiceToolTips.value(int(PortSetting::Port))[1],
                 QStringLiteral("/dev/ttyUSB0\nFT232R USB UART\nシリアル番号: A50285BI"));
        // Only opening the port list refreshes the tips; Com2 then falls back to the fake's plain
        // path.
        rig.view.userOpenChoices(PortSetting::Port);
        QCOMPARE(rig.view.choiceToolTips.value(int(PortSetting::Port))[1],
                 QStringLiteral("/dev/fake2"));
    }

    // One row for each setting's list, numbered from 0 as PortSetting is, so a setting added to
    // kPortSettingCount is covered without a new row.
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
        // The one opening is start-up's: a choice alone neither closes nor reopens the port, that
        // waits for the apply button.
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
        // The last entry, because start-up's settings come before it in the history.
        QCOMPARE(rig.port.settingsHistory.last(),
                 LineSettings({9600, Parity::Even, 8, StopBits::One}));
        QVERIFY(rig.port.portOpen());
        QCOMPARE(rig.port.openCount, 2); // closed before the number changed, opened again
        // The choices above had disabled both frames; a successful application enables them again.
        QVERIFY(rig.view.frameEnabled(Frame::SendReceive));
        QVERIFY(rig.view.frameEnabled(Frame::QuickPanel));
        QVERIFY(rig.view.messages.isEmpty());
    }

    void applyingOnAClosedPortOnlySetsAndOpens()
    {
        Rig rig;
        // Closed behind the window's back, so that applying finds nothing to close and must not
        // report that as an error.
        rig.port.setPortOpen(false);
        rig.view.click(Button::ApplyPortSettings);
        QVERIFY(rig.port.portOpen());
        QVERIFY(rig.view.messages.isEmpty());
    }

    // The device named in the message is that of the newly chosen Com3, not of the port open
    // before. An empty `focus` means that the focus was not moved.
    void aPortThatCannotBeOpenedIsReported_data()
    {
        QTest::addColumn<PortFault>("fault");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("focus");
        QTest::newRow("8002 moves the focus to the port list")
            << PortFault::NoSuchDevice
            << "ポート番号が無効です。ErrNo.=8002\r\nデバイス: /dev/fake3"
            << QStringLiteral("Combo2(0)");
        QTest::newRow("8005 leaves the focus")
            << PortFault::InUse << "ポートは既に開いています。ErrNo.=8005\r\nデバイス: /dev/fake3"
            << QString();
    }
    void aPortThatCannotBeOpenedIsReported()
    {
        QFETCH(PortFault, fault);
        QFETCH(QString, error);
        QFETCH(QString, focus);
        Rig rig;
        rig.view.userChoose(PortSetting::Port, 2); // Com3
        // Set after start-up's own opening has succeeded, so that the fault strikes the reopening
        // on the new port.
        rig.port.failOpen = fault;
        rig.view.click(Button::ApplyPortSettings);

        QCOMPARE(rig.view.messages.size(), 1);
        // The heading and the closing hint about 8002 are the same for each fault, so the hint
        // appears with 8005 too; only the middle part differs.
        QCOMPARE(rig.view.messages[0].text,
                 QStringLiteral("エラーが発生しました。\r\n") + error
                     + QStringLiteral(
                         "\r\n\r\nエラー番号が 8002 の場合、ポート番号を変更してみて下さい。"));
        QCOMPARE(rig.view.focus, focus);
        // The old port was closed before the attempt and is not reopened as a fallback, so the
        // sending frames stay disabled as well.
        QVERIFY(!rig.port.portOpen());
        QVERIFY(!rig.view.frameEnabled(Frame::SendReceive));
        QVERIFY(!rig.view.frameEnabled(Frame::QuickPanel));
        QVERIFY(!rig.view.ended);
    }

    // Unlike a failed opening, a refused setting does not end the sequence: the port is opened all
    // the same, but the frames stay disabled because the line does not run with the settings the
    // panel shows.
    void aRefusedSettingIsReportedAndTheStepsGoOn()
    {
        Rig rig;
        rig.port.failSettings = PortFault::InvalidSettings;
        rig.view.click(Button::ApplyPortSettings);

        QCOMPARE(rig.view.messages.size(), 1);
        QVERIFY(rig.view.messages[0].text.contains(
            QStringLiteral("プロパティの値が不正です。ErrNo.=380")));
        QVERIFY(rig.port.portOpen()); // opened with the previous settings
        QVERIFY(!rig.view.frameEnabled(Frame::SendReceive));
        QVERIFY(!rig.view.frameEnabled(Frame::QuickPanel));
    }

    // A list without a selection stands for no setting: the port is not asked, the report is
    // the one of a value it refuses.
    void aListWithoutSelectionIsReportedLikeARefusedSetting()
    {
        Rig rig;
        // Index -1 is no selection, so there is no parity text to turn into a setting.
        rig.view.setChoiceIndex(PortSetting::Parity, -1);
        rig.view.click(Button::ApplyPortSettings);

        QCOMPARE(rig.view.messages.size(), 1);
        QVERIFY(rig.view.messages[0].text.contains(
            QStringLiteral("プロパティの値が不正です。ErrNo.=380")));
        // A second entry would mean that the incomplete choices had been handed to the port.
        QCOMPARE(rig.port.settingsHistory.size(), 1); // only start-up's
        QVERIFY(rig.port.portOpen());
    }

    // The panel's texts and the settings they stand for.
    void choicesStandForSettings_data()
    {
        QTest::addColumn<QStringList>("texts"); // baud, parity, data bits, stop bits
        QTest::addColumn<bool>("valid");
        QTest::addColumn<LineSettings>("settings");
        QTest::newRow("start-up") << QStringList{"4800", "None", "7", "1"} << true
                                  << LineSettings{4800, Parity::None, 7, StopBits::One};
        QTest::newRow("even, 8, 2") << QStringList{"19200", "Even", "8", "2"} << true
                                    << LineSettings{19200, Parity::Even, 8, StopBits::Two};
        // Parity is recognised by its first letter in either case here: "o" stands for Odd just as
        // "Even" stands for Even.
        QTest::newRow("odd by its letter")
            << QStringList{"1200", "o", "7", "1.5"} << true
            << LineSettings{1200, Parity::Odd, 7, StopBits::OneAndHalf};
        QTest::newRow("no baud rate")
            << QStringList{"", "None", "7", "1"} << false << LineSettings{};
        QTest::newRow("no parity") << QStringList{"4800", "", "7", "1"} << false << LineSettings{};
        QTest::newRow("unknown parity")
            << QStringList{"4800", "X", "7", "1"} << false << LineSettings{};
        QTest::newRow("no data bits")
            << QStringList{"4800", "None", "", "1"} << false << LineSettings{};
        QTest::newRow("three stop bits")
            << QStringList{"4800", "None", "7", "3"} << false << LineSettings{};
    }
    void choicesStandForSettings()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, valid);
        QFETCH(LineSettings, settings);
        const std::optional<LineSettings> read =
            lineSettingsOfChoices(texts[0], texts[1], texts[2], texts[3]);
        QCOMPARE(read.has_value(), valid);
        // The comparison above has already ended the test if `read` is empty where a value was
        // expected, so the dereference below always has one.
        if (valid)
            QCOMPARE(*read, settings);
    }
};

QTEST_GUILESS_MAIN(SettingsPanelTest)
#include "tst_settings_panel.moc"
