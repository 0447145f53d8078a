// The link in the real window on the real port adapter, against the simulated inverter on a
// pseudo-terminal.

#include "model/hex_text.h"
#include "params/reply_filing.h"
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

    // Reads of Pr.0 to Pr.9 as one transfer, by the link alone, the simulator holding 100 + the
    // parameter's number for each, what answered filed as a transfer files it. What each exchange
    // returned, then what the end of the transfer did.
    static QList<ExchangeResult> readTen(SimulatorRig& rig)
    {
        InverterLink& link = rig.window.link();
        QList<ExchangeResult> results;
        link.beginTransfer(QStringLiteral("01"));
        for (std::int16_t number = 0; number < 10; ++number) {
            link.setReplyTarget({number, 0});
            const Exchange exchange = link.exchange(
                QStringLiteral("01"), upperHex(unsigned(number), 2), AwaitedReply::Data);
            if (exchange.reply)
                fileReply(rig.window.values(), *exchange.reply);
            results << exchange.result;
            if (results.last() == ExchangeResult::OutOfStep)
                return results;
        }
        results << link.endTransfer();
        return results;
    }
    static SimulatedInverter::Values hundredAndNumber()
    {
        SimulatedInverter::Values values;
        for (int number = 0; number < 10; ++number)
            values[{0, number}] = upperHex(unsigned(0x100 + number), 4);
        return values;
    }

    // A second drive set to the same station answers every frame too, the answers as the port
    // delivers them: the transfer ends out of step.
    void twinRepliesEndTheTransferOutOfStep()
    {
        SimulatorRig rig({"--baud", "19200", "--twin", "20"}, hundredAndNumber());
        QVERIFY(cameUp(rig));
        QCOMPARE(readTen(rig).last(), ExchangeResult::OutOfStep);
        QVERIFY(rig.window.link().outOfStep());
    }

    // Every third answer damaged: each costs its parameter, and the value after it is its own.
    void garbledRepliesCostTheirParameterAlone()
    {
        SimulatorRig rig({"--baud", "19200", "--garble-every", "3"}, hundredAndNumber());
        QVERIFY(cameUp(rig));
        QCOMPARE(readTen(rig), QList<ExchangeResult>(11, ExchangeResult::Replied));
        for (int number = 0; number < 10; ++number)
            QCOMPARE(rig.window.values().at(number, 0),
                     (number + 1) % 3 == 0 ? QString() : upperHex(unsigned(0x100 + number), 4));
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
