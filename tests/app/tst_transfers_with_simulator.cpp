// The transfers end to end: the real window offscreen, the serial port adapter, and the inverter
// simulator on a pseudo-terminal.

#include "simulator_values.h"
#include "support/quick_box_parameters.h"
#include "support/simulator_rig.h"

#include <QElapsedTimer>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

// Runs whole reads and writes against a simulator that is given a table of values at its start and
// hands its table back from finish(), so the tests can compare complete tables. The simulator's
// values are keyed by link range and then number. Quick boxes show a cell as a signed decimal,
// which signed16 reproduces: 8CA0 is 36000 unsigned and becomes -29536. The last test uses a
// simulator that falls silent partway.
int signed16(const QString& field)
{
    return int(qint16(field.toUShort(nullptr, 16)));
}

} // namespace

class TransfersWithSimulatorTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this first and skips the other tests if it fails, so a simulator that cannot
    // start is reported once.
    void initTestCase()
    {
        SimulatedInverter probe({});
        QVERIFY2(probe.isReady(),
                 "the inverter simulator did not start (is tools/inverter-sim built?)");
    }

    void readFillsTheTableAndTheQuickBoxes()
    {
        const SimulatedInverter::Values values = distinctValues();
        SimulatorRig rig({}, values);
        QVERIFY(rig.port.portOpen());
        rig.view.click("cmdReadData");

        QCOMPARE(rig.view.messages, QStringList{"読み出し完了"});
        QCOMPARE(filledCells(rig.window.values()), values);
        for (const auto& [box, parameter] : kQuickBoxParameters)
            QCOMPARE(rig.view.text(box), QString::number(signed16(values[{0, parameter}])));
        // A literal value, so the sign is also checked without relying on signed16.
        QCOMPARE(rig.view.text(TextBox::DecelerationTime), QStringLiteral("-29536"));
    }

    // Read from one inverter, written to another that holds other values in every cell: its
    // whole table afterwards is what was read, with the edits.
    void writtenValuesReachTheInverter()
    {
        SimulatorRig rig({}, distinctValues());
        rig.view.click("cmdReadData");
        QCOMPARE(rig.view.messages, QStringList{"読み出し完了"});

        SimulatedInverter::Values others = distinctValues();
        // Flipping one bit makes each cell differ from what was read, for example 04D2 becomes
        // 0CD2, so a cell the write skipped would show up in the final comparison.
        for (QString& value : others)
            value = QString::asprintf("%04X", value.toUInt(nullptr, 16) ^ 0x0800);
        SimulatedInverter second({}, others);
        QVERIFY(second.isReady());
        // Names the device behind the second port choice, so it must be set before cmdSetting
        // opens that port.
        qputenv("TANDREL_COM2", second.devicePath().toLocal8Bit());
        rig.view.setChoiceIndex(PortSetting::Port, 1);
        rig.view.click("cmdSetting");
        QVERIFY(rig.port.portOpen());

        // Boxes win over the cells that were read: 1234 is sent as 04D2, and -1 below as FFFF.
        rig.view.setText(TextBox::HighSpeed, QStringLiteral("1234"));
        rig.view.setText(TextBox::AccelerationTime, QStringLiteral("-1"));
        rig.window.values().set(171, 2, QStringLiteral("0064"));
        rig.window.values().set(900, 1, QStringLiteral("0BB8"));
        rig.window.values().set(991, 9, QStringLiteral("0007"));
        rig.view.messages.clear();
        rig.view.click("cmdWriteData");
        QCOMPARE(rig.view.messages, QStringList{"書込完了"});

        SimulatedInverter::Values expected = distinctValues();
        expected[{0, 26}] = QStringLiteral("04D2");
        expected[{0, 7}] = QStringLiteral("FFFF");
        // The key order is the reverse of set(171, 2) above: link range first, then number.
        expected[{2, 171}] = QStringLiteral("0064");
        expected[{1, 900}] = QStringLiteral("0BB8");
        expected[{9, 991}] = QStringLiteral("0007");
        QCOMPARE(second.finish(), expected);
    }

    void silentInverterEndsTheReadWithinTheTimeout()
    {
        // A full read takes 201 requests, so silence after 50 falls well inside it.
        SimulatorRig rig({QStringLiteral("--silent-after"), QStringLiteral("50")});
        QElapsedTimer clock;
        clock.start();
        rig.view.click("cmdReadData");
        // The exchange gives up after two seconds without a reply; the read may take one more.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));

        QCOMPARE(rig.view.messages,
                 QStringList{"応答がありません。\r\n局番と通信設定を確認してください。"});
        QCOMPARE(rig.window.link().replyTarget().parameter, -1);
        // These three buttons and the two frames below are what the busy lock turns off during a
        // transfer.
        for (const char* name : {"cmdSendData", "Command2", "Command3"})
            QVERIFY(rig.view.findChild<QPushButton*>(QLatin1String(name))->isEnabled());
        for (const char* name : {"Frame2", "Frame3"})
            QVERIFY(rig.view.findChild<QWidget*>(QLatin1String(name))->isEnabled());
    }
};

// The window here is made of real widgets, so a full QApplication is needed.
QTEST_MAIN(TransfersWithSimulatorTest)
#include "tst_transfers_with_simulator.moc"
