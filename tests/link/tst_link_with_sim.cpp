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
        QCOMPARE(rig.window.values().at(4, 0), QString());
    }

    void exchangesWriteAndReadBack()
    {
        SimulatorRig rig({"--reply-delay", "5", "--baud", "4800", "--chunk", "3"});
        QVERIFY(cameUp(rig));
        rig.window.link().setReplyTarget({-1, 0});
        rig.view.setText(TextBox::Request, "FF00");
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::Replied);
        rig.window.link().setReplyTarget({7, 0});
        rig.view.setText(TextBox::Request, "872EE0");
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::Replied);
        rig.view.setText(TextBox::Request, "07");
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::Replied);

        QCOMPARE(rig.view.text(TextBox::ReceiveLog),
                 QStringLiteral("Pr.-1 = \r\nPr.7 = \r\nPr.7 = 12000\r\n"));
        QCOMPARE(rig.window.values().at(7, 0), QStringLiteral("2EE0"));
        QCOMPARE(rig.view.text(TextBox::AccelerationTime), QStringLiteral("12000"));
    }

    void silentInverterTimesOut()
    {
        SimulatorRig rig({"--silent-after", "0"});
        QVERIFY(cameUp(rig));
        rig.view.setText(TextBox::Request, "04");
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::NoReply);
        QVERIFY(rig.port.portOpen());
    }

    // The far end goes away during a wait: the wait ends and tells why, the port is closed.
    void vanishingDeviceEndsTheWait()
    {
        SimulatorRig rig({});
        QVERIFY(cameUp(rig));
        rig.view.setText(TextBox::Station, "02"); // a station that never answers
        rig.view.setText(TextBox::Request, "04");
        QTimer::singleShot(100, [&] { rig.inverter.kill(); });
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::PortFailed);
        QCOMPARE(rig.window.link().portFailure(), PortFault::DeviceLost);
        QVERIFY(rig.view.messages.isEmpty());
        QVERIFY(!rig.port.portOpen());
    }
};

QTEST_MAIN(LinkWithSimTest)
#include "tst_link_with_sim.moc"
