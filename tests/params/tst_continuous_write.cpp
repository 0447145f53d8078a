// The continuous write against the fake inverter: what it sends for which cells and boxes, the
// stop, and the answers it does not look at.

#include "transfer_rig.h"

#include <QTest>
#include <QTimer>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

// FF01 stands twice because range 1 holds two separate blocks, 117 to 156 and 900 to 905, and the
// blocks of ranges 2 and 3 go between them. The selections go out even when no parameter does.
// Rows with range 0 writes put them after FF00 and append the rest with mid(1).
const QStringList kSelectionsOnly = {"FF00", "FF01", "FF02", "FF03", "FF01", "FF09"};

// "Up=12000" names the box Up.
TextBox boxOf(const QString& setting)
{
    // A name missing here yields the default TextBox value instead of a failure, so a row that
    // uses another box needs an entry first.
    const QHash<QString, TextBox> named = {{"Inting", TextBox::InchingSpeed},
                                           {"Low", TextBox::LowSpeed},
                                           {"Up", TextBox::AccelerationTime},
                                           {"Down", TextBox::DecelerationTime},
                                           {"High", TextBox::HighSpeed}};
    return named.value(setting.section('=', 0, 0));
}

// Cells as "number/column=text", boxes as "box=text".
void fill(TransferRig& rig, const QStringList& cells, const QStringList& boxes)
{
    for (const QString& cell : cells) {
        // "160/2=0001" splits into number 160, column 2 and text "0001". The text runs from the
        // first "=" to the end and is stored without any check of its digits.
        const QString place = cell.section('=', 0, 0);
        rig.window.values().set(place.section('/', 0, 0).toInt(), place.section('/', 1, 1).toInt(),
                                cell.section('=', 1));
    }
    for (const QString& box : boxes)
        rig.view.setText(boxOf(box), box.section('=', 1));
}

QStringList cellTexts(const ValueTable& table)
{
    // Goes by number, then by column, and skips empty cells, so two lists are equal only if the
    // same cells hold the same texts.
    QStringList texts;
    for (int n = 0; n < ValueTable::kNumbers; ++n)
        for (int r = 0; r < ValueTable::kLinkRanges; ++r)
            if (!table.at(n, r).isEmpty())
                texts << QStringLiteral("%1/%2=%3").arg(n).arg(r).arg(table.at(n, r));
    return texts;
}

} // namespace

// Each row builds its own rig, so no cell, box text or stop carries over from one row to the next.
class ContinuousWriteTest : public QObject {
    Q_OBJECT

private slots:
    void writeSends_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("every cell empty") << QStringList() << QStringList() << kSelectionsOnly;
        // The code is the number less its block's offset, plus 80 hex for a write: 171 - 160 = 11,
        // which is 0B, so 8B, followed by the cell's text.
        QTest::newRow("171 in column 2")
            << QStringList{"171/2=0064"} << QStringList()
            << QStringList{"FF00", "FF01", "FF02", "8B0064", "FF03", "FF01", "FF09"};
        // The cells are listed out of order on purpose of the check: requests follow the blocks of
        // the plan, not the order in which cells were filled.
        QTest::newRow("160, 900 and 991")
            << QStringList{"160/2=0001", "991/9=0000", "900/1=0BB8"} << QStringList()
            << QStringList{"FF00", "FF01",   "FF02", "800001", "FF03",
                           "FF01", "DC0BB8", "FF09", "DB0000"};
        QTest::newRow("first and last of every block")
            << QStringList{"0/0=0000",   "96/0=0001",  "117/1=0002", "156/1=0003", "160/2=0004",
                           "171/2=0005", "192/2=0006", "232/2=0007", "251/2=0008", "338/3=0009",
                           "342/3=000A", "900/1=000B", "905/1=000C", "922/9=000D", "923/9=000E",
                           "990/9=000F", "991/9=0010"}
            << QStringList()
            << QStringList{"FF00", "800000", "E00001", "FF01",   "910002", "B80003",
                           "FF02", "800004", "8B0005", "A00006", "A80007", "BB0008",
                           "FF03", "A60009", "AA000A", "FF01",   "DC000B", "E1000C",
                           "FF09", "96000D", "97000E", "DA000F", "DB0010"};
        // Box texts are decimal and go out as four hex digits: 12000 is 2EE0, which replaces the
        // cell's 1770.
        QTest::newRow("the box wins over the cell")
            << QStringList{"7/0=1770"} << QStringList{"Up=12000"}
            << QStringList{"FF00", "872EE0"} + kSelectionsOnly.mid(1);
        // Negative numbers go out as 16-bit two's complement: -29536 + 65536 = 36000, which is
        // 8CA0, and -2 becomes FFFE.
        QTest::newRow("every box in the panel's pairing")
            << QStringList{"4/0=0000", "5/0=0000", "7/0=0000", "8/0=0000", "26/0=0000"}
            << QStringList{"Inting=6000", "Low=12", "Up=12000", "Down=-29536", "High=-2"}
            << QStringList{"FF00", "841770", "85000C", "872EE0", "888CA0", "9AFFFE"}
                   + kSelectionsOnly.mid(1);
        // The cell decides whether a parameter is sent at all; the box only replaces the data of
        // one that is.
        QTest::newRow("a box without a cell sends nothing")
            << QStringList() << QStringList{"Inting=500"} << kSelectionsOnly;
        QTest::newRow("an empty box sends the cell")
            << QStringList{"4/0=1770"} << QStringList()
            << QStringList{"FF00", "841770"} + kSelectionsOnly.mid(1);
        QTest::newRow("quick parameter outside range 0 ignores the box")
            << QStringList{"4/1=0001"} << QStringList{"Inting=500"} << kSelectionsOnly;
        // Some numbers here lie in no block, such as 100 between 96 and 117. Others lie in a block
        // but in the wrong column, such as 117 in column 0 instead of 1.
        QTest::newRow("cells outside the blocks or their columns")
            << QStringList{"5/1=0001",   "100/0=0001", "161/2=0001", "193/2=0001",
                           "252/2=0001", "341/2=0001", "906/1=0001", "924/9=0001",
                           "999/0=0001", "4/10=0001",  "117/0=0001"}
            << QStringList() << kSelectionsOnly;
        QTest::newRow("a cell is sent as it stands")
            << QStringList{"10/0=12", "20/0=zz!"} << QStringList()
            << QStringList{"FF00", "8A12", "94zz!"} + kSelectionsOnly.mid(1);
    }
    void writeSends()
    {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, requests);
        TransferRig rig;
        fill(rig, cells, boxes);
        const QStringList before = cellTexts(rig.window.values());
        rig.view.click(Button::StopTransfer); // a stop while idle does not carry over
        // Must be set before the click, since the hook runs while the transfer is under way. The
        // checks after the click rely on it returning only once the transfer is over.
        rig.watchEveryRequest();
        rig.view.click(Button::WriteAll);

        QCOMPARE(rig.inverter.requests, requests);
        rig.verifyCompleted("書込完了", requests.size());
        // FF09 is the last selection of the plan, so range 9 remains the target even when none of
        // its parameters was sent.
        QCOMPARE(rig.replyTarget().linkRange, 9);
        QCOMPARE(cellTexts(rig.window.values()), before);
        // The box keeps the decimal text as typed; the hex form exists only in the request.
        for (const QString& box : boxes)
            QCOMPARE(rig.view.text(boxOf(box)), box.section('=', 1));
    }

    // A stop takes effect at the plan's next stop test, not at once, so a row may list requests
    // sent after the stop. The current parameter is -1 when the last request was a range
    // selection.
    void stopDuringTheWaitFor_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<int>("currentParam");
        const QStringList head = {"FF00", "E00001", "FF01", "910002", "FF02"};
        QTest::newRow("parameter 96: FF01 still goes") << "E00001" << head.mid(0, 3) << -1;
        QTest::newRow("FF02: 160 is not sent") << "FF02" << head << -1;
        QTest::newRow("parameter 160") << "800003" << head + QStringList{"800003"} << 160;
        QTest::newRow("parameter 923: nothing for 990 and 991")
            << "970005" << head + QStringList{"800003", "8B0004", "FF03", "FF01", "FF09", "970005"}
            << 923;
    }
    void stopDuringTheWaitFor()
    {
        QFETCH(QString, request);
        QFETCH(QStringList, sent);
        QFETCH(int, currentParam);
        TransferRig rig;
        fill(rig,
             {"96/0=0001", "117/1=0002", "160/2=0003", "171/2=0004", "923/9=0005", "990/9=0006",
              "991/9=0007"},
             {});
        // The zero timer fires when the event loop next runs, which is inside the wait for this
        // request's reply. Clicking directly here would stop the transfer before that wait.
        rig.inverter.onRequest = [&](const QString& text) {
            if (text == request)
                QTimer::singleShot(0, [&] { rig.view.click(Button::StopTransfer); });
        };
        rig.view.click(Button::WriteAll);

        QCOMPARE(rig.inverter.requests, sent);
        // A stopped transfer gives no completion message, yet the lock and the progress display
        // must be released as after a full one.
        QVERIFY(rig.messageTexts().isEmpty());
        QVERIFY(rig.unlocked());
        QVERIFY(!rig.view.progressVisible);
        QCOMPARE(rig.replyTarget().parameter, currentParam);
    }

    void errorAnswersDoNotStopTheWrite()
    {
        TransferRig rig;
        // Only parameter writes get a NAK; the fake checks for FF first and still acknowledges the
        // range selections.
        rig.inverter.refusesWrites = true;
        fill(rig, {"7/0=1770", "8/0=0BB8"}, {});
        rig.view.click(Button::WriteAll);

        QCOMPARE(rig.inverter.requests,
                 QStringList({"FF00", "871770", "880BB8"}) + kSelectionsOnly.mid(1));
        // The two refused parameters are counted; the range selections are not parameters.
        QCOMPARE(rig.messageTexts(),
                 QStringList{"書込完了\r\n2 件のパラメータを書き込めませんでした。"});
        // A refusal neither clears the cell nor copies its value into the matching box.
        QCOMPARE(rig.window.values().at(7, 0), QStringLiteral("1770"));
        QCOMPARE(rig.view.text(TextBox::AccelerationTime), QString());
    }
};

QTEST_GUILESS_MAIN(ContinuousWriteTest)
#include "tst_continuous_write.moc"
