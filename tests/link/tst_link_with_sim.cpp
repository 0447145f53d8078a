// The link in the real window on the real port adapter, against the simulated inverter on a
// pseudo-terminal.

#include "support/simulator_rig.h"

#include <QTest>
#include <QTimer>

using namespace tandrel;
using namespace tandrel::testing;

class LinkWithSimTest : public QObject {
    Q_OBJECT

    // Start-up opened Com1, the simulator's device, without a message.
    static bool cameUp(SimulatorRig& rig)
    {
        return rig.inverter.isReady() && rig.port.portOpen() && rig.view.messages.isEmpty();
    }

private slots:
    void handTypedRequestIsLoggedUnderMinusOne()
    {
        SimulatorRig rig({});
        QVERIFY(cameUp(rig));
        rig.view.setText(TextBox::Request, "04");
        rig.view.click("cmdSendData");
        QTRY_COMPARE(rig.view.text(TextBox::ReceiveLog), QStringLiteral("Pr.-1 = 6000\r\n"));
        QCOMPARE(rig.form.ParamData.at(4, 0), QString());
    }

    void exchangesWriteAndReadBack()
    {
        SimulatorRig rig({"--reply-delay", "5", "--baud", "4800", "--chunk", "3"});
        QVERIFY(cameUp(rig));
        rig.form.CurrentParam = -1;
        rig.view.setText(TextBox::Request, "FF00");
        QCOMPARE(rig.form.SendRequest(), ExchangeResult::Replied);
        rig.form.CurrentParam = 7;
        rig.view.setText(TextBox::Request, "872EE0");
        QCOMPARE(rig.form.SendRequest(), ExchangeResult::Replied);
        rig.view.setText(TextBox::Request, "07");
        QCOMPARE(rig.form.SendRequest(), ExchangeResult::Replied);

        QCOMPARE(rig.view.text(TextBox::ReceiveLog), QStringLiteral("Pr.-1 = \r\nPr.7 = \r\nPr.7 = 12000\r\n"));
        QCOMPARE(rig.form.ParamData.at(7, 0), QStringLiteral("2EE0"));
        QCOMPARE(rig.view.text(TextBox::AccelerationTime), QStringLiteral("12000"));
    }

    void silentInverterTimesOut()
    {
        SimulatorRig rig({"--silent-after", "0"});
        QVERIFY(cameUp(rig));
        rig.view.setText(TextBox::Request, "04");
        QCOMPARE(rig.form.SendRequest(), ExchangeResult::NoReply);
        QVERIFY(rig.port.portOpen());
    }

    // The far end goes away during a wait: the wait ends and tells why, the port is closed.
    void vanishingDeviceEndsTheWait()
    {
        SimulatorRig rig({});
        QVERIFY(cameUp(rig));
        rig.view.setText(TextBox::Station, "02");   // a station that never answers
        rig.view.setText(TextBox::Request, "04");
        QTimer::singleShot(100, [&] { rig.inverter.kill(); });
        QCOMPARE(rig.form.SendRequest(), ExchangeResult::PortFailed);
        QCOMPARE(rig.form.portFailure(), QStringLiteral("通信ポートが使用できなくなりました。"));
        QVERIFY(rig.view.messages.isEmpty());
        QVERIFY(!rig.port.portOpen());
    }
};

QTEST_MAIN(LinkWithSimTest)
#include "tst_link_with_sim.moc"
