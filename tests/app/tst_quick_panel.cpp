// The quick panel: its write with the box/parameter pairing, and its clear.

#include "window_transfer_rig.h"

#include "support/quick_box_parameters.h"

#include <QTest>
#include <QTimer>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

// Pairs texts with boxes by position, so `texts` follows the order of kQuickBoxParameters (Inting,
// Low, Up, Down, High) and must not be longer than that table.
void fillBoxes(TransferRig& rig, const QStringList& texts)
{
    for (int i = 0; i < texts.size(); ++i)
        rig.view.setText(kQuickBoxParameters[i].first, texts[i]);
}

} // namespace

class QuickPanelTest : public QObject {
    Q_OBJECT

private slots:
    // A request is 80 hex plus the parameter number, then the value as four hex digits: 500 for
    // Up, parameter 7, gives 87 and 01F4. -1 goes out as its 16-bit two's complement, FFFF. Empty
    // boxes are skipped, but FF00, the range selection, goes out even when all are empty.
    void quickWriteSends_data()
    {
        QTest::addColumn<QStringList>("boxes"); // Inting, Low, Up, Down, High
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("only Up") << QStringList{"", "", "500", "", ""}
                                 << QStringList{"FF00", "8701F4"};
        QTest::newRow("Inting and High")
            << QStringList{"6000", "", "", "", "12000"} << QStringList{"FF00", "841770", "9A2EE0"};
        QTest::newRow("Down -1") << QStringList{"", "", "", "-1", ""}
                                 << QStringList{"FF00", "88FFFF"};
        QTest::newRow("all five in the panel's order")
            << QStringList{"1", "2", "3", "4", "5"}
            << QStringList{"FF00", "840001", "850002", "870003", "880004", "9A0005"};
        QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << QStringList{"FF00"};
    }
    void quickWriteSends()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, requests);
        TransferRig rig;
        fillBoxes(rig, boxes);
        rig.view.click(Button::StopTransfer); // neither cleared nor tested by the quick write
        rig.watchEveryRequest();
        rig.view.click(Button::WriteQuick);

        QCOMPARE(rig.inverter.requests, requests);
        rig.verifyCompleted("書込完了", requests.size());
        QCOMPARE(rig.replyTarget().linkRange, 0);
        // Still set after a completed write, so the earlier stop was neither cleared nor obeyed.
        QVERIFY(rig.window.transfers().stopRequested());
        for (int i = 0; i < boxes.size(); ++i)
            QCOMPARE(rig.view.text(kQuickBoxParameters[i].first), boxes[i]);
    }

    void stopDoesNotShortenTheQuickWrite()
    {
        TransferRig rig;
        fillBoxes(rig, {"1", "2", "3", "4", "5"});
        bool stoppingAfterStop = false;
        rig.inverter.onRequest = [&](const QString& request) {
            // The zero timer delays the click until the event loop turns again, so it lands while
            // the write is under way and not inside the simulator's callback.
            if (request == "FF00")
                QTimer::singleShot(0, [&] { rig.view.click(Button::StopTransfer); });
            // Sampled at the last request, which proves the stop was already registered while the
            // write carried on.
            if (request == "9A0005")
                stoppingAfterStop = rig.stopping();
        };
        rig.view.click(Button::WriteQuick);

        // The range selection and all five values.
        QCOMPARE(rig.inverter.requests.size(), 6);
        QVERIFY(stoppingAfterStop);
        QCOMPARE(rig.messageTexts(), QStringList{"書込完了"});
        QVERIFY(rig.unlocked());
    }

    void clearEmptiesTheBoxesOnly()
    {
        TransferRig rig;
        fillBoxes(rig, {"1", "2", "3", "4", "5"});
        // Parameter 4 belongs to the Inting box, so a clear that also reached the table would show
        // here.
        rig.window.values().set(4, 0, "0001");
        rig.view.click(Button::ClearQuick);

        for (const auto& [box, parameter] : kQuickBoxParameters)
            QCOMPARE(rig.view.text(box), QString());
        QCOMPARE(rig.window.values().at(4, 0), QStringLiteral("0001"));
        QVERIFY(rig.inverter.requests.isEmpty());
        // With empty boxes the write sends only the range selection; the table's value for
        // parameter 4 is not used instead.
        rig.view.click(Button::WriteQuick);
        QCOMPARE(rig.inverter.requests, QStringList{"FF00"});
    }
};

QTEST_GUILESS_MAIN(QuickPanelTest)
#include "tst_quick_panel.moc"
