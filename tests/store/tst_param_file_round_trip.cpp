// A parameter set carried from one inverter to another through a parameter file: the real window
// offscreen, the serial port adapter and two inverter simulators on pseudo-terminals.

#include "support/simulator_rig.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

class ParamFileRoundTripTest : public QObject {
    Q_OBJECT

private slots:
    // Read the first inverter, save; in a fresh window open the file and write it to a second
    // inverter that holds other values: the second then holds the first one's table.
    void aSavedReadWritesTheFirstInvertersTableToAnother()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("inverter.mdb"));
        SimulatedInverter::Values first;
        {
            SimulatorRig reading({});
            QVERIFY(reading.inverter.isReady());
            reading.view.click("cmdReadData");
            reading.dialog.answers << path;
            reading.view.click("Command2");
            QCOMPARE(reading.view.messages, QStringList({"読み出し完了", "保存完了"}));
            first = reading.inverter.finish();
        }
        QVERIFY(!first.isEmpty());
        SimulatedInverter::Values other = first;
        for (QString& value : other)
            value = QString::asprintf("%04X", value.toUShort(nullptr, 16) ^ 0x5A5Au);

        SimulatorRig writing({}, other);
        QVERIFY(writing.inverter.isReady());
        writing.dialog.answers << path;
        writing.view.click("Command3");
        QVERIFY(writing.view.messages.isEmpty());
        writing.view.click("cmdWriteData");
        QCOMPARE(writing.view.messages, QStringList{"書込完了"});
        QCOMPARE(writing.inverter.finish(), first);
    }
};

QTEST_MAIN(ParamFileRoundTripTest)
#include "tst_param_file_round_trip.moc"
