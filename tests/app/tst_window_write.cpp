// The window's continuous write against the fake inverter: the quick boxes' part in what it sends
// (the requests for the cells alone, and the stop, are tested on the transfer run in
// tests/params), the busy lock and the progress as each request goes out, and the message that
// counts the parameters refused.

#include "window_transfer_rig.h"

#include "support/cell_texts.h"
#include "support/complete_read.h"

#include <QTest>
#include <QTimer>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

// "Up=12000" names the box Up.
TextBox boxOf(const QString& setting)
{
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
    fillCells(rig.window.values(), cells);
    for (const QString& box : boxes)
        rig.view.setText(boxOf(box), box.section('=', 1));
}

} // namespace

class WindowWriteTest : public QObject {
    Q_OBJECT

private slots:
    void writeSends_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("the box wins over the cell")
            << QStringList{"7/0=1770"} << QStringList{"Up=12000"}
            << QStringList{"FF00", "872EE0"} + kSelectionsOnly.mid(1);
        QTest::newRow("every box in the panel's pairing")
            << QStringList{"4/0=0000", "5/0=0000", "7/0=0000", "8/0=0000", "26/0=0000"}
            << QStringList{"Inting=6000", "Low=12", "Up=12000", "Down=-29536", "High=-2"}
            << QStringList{"FF00", "841770", "85000C", "872EE0", "888CA0", "9AFFFE"}
                   + kSelectionsOnly.mid(1);
        QTest::newRow("a box without a cell sends nothing")
            << QStringList() << QStringList{"Inting=500"} << kSelectionsOnly;
        QTest::newRow("an empty box sends the cell")
            << QStringList{"4/0=1770"} << QStringList()
            << QStringList{"FF00", "841770"} + kSelectionsOnly.mid(1);
        QTest::newRow("quick parameter outside range 0 ignores the box")
            << QStringList{"4/1=0001"} << QStringList{"Inting=500"} << kSelectionsOnly;
    }
    void writeSends()
    {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, requests);
        TransferRig rig;
        fill(rig, cells, boxes);
        const QStringList before = filledCells(rig.window.values());
        rig.view.click(Button::StopTransfer); // a stop while idle does not carry over
        rig.watchEveryRequest();
        rig.view.click(Button::WriteAll);

        QCOMPARE(rig.inverter.requests, requests);
        rig.verifyCompleted("書込完了", requests.size());
        QCOMPARE(rig.replyTarget().linkRange, 9);
        QCOMPARE(filledCells(rig.window.values()), before);
        for (const QString& box : boxes)
            QCOMPARE(rig.view.text(boxOf(box)), box.section('=', 1));
    }

    // Where each stop ends the write is tested on the run; here what the window says of a write
    // that ends before its last request: how far it got, and what the inverter may hold. Three
    // values to write, in three link ranges.
    void earlyEndSaysHowFarTheWriteGot_data()
    {
        QTest::addColumn<QString>("stopAt"); // the stop is clicked in this request's wait
        QTest::addColumn<int>("answers");    // then the inverter falls silent (-1: never)
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("garbled"); // writes carried out, their ACK garbled
        const QString noReply =
            QStringLiteral("応答がありません。\r\n局番と通信設定を確認してください。\r\n");
        const QString mixed = QStringLiteral("インバータには新旧の値が混在しています。");
        QTest::newRow("stopped between two blocks")
            << "FF02" << -1 << QStringList{"FF00", "E00001", "FF01", "910002", "FF02"}
            << "書込を中止しました。\r\n3 件中 2 件を書き込みました。" + mixed << QStringList{};
        QTest::newRow("stopped before its first write")
            << "FF00" << -1 << QStringList{"FF00"}
            << "書込を中止しました。\r\nインバータの値は変わっていません。" << QStringList{};
        QTest::newRow("no reply to the second write")
            << "" << 3 << QStringList{"FF00", "E00001", "FF01", "910002"}
            << noReply + "3 件中 1 件を書き込みました。Pr.117 の値も書き込まれた可能性があります。"
                   + mixed
            << QStringList{};
        QTest::newRow("no reply to the first write")
            << "" << 1 << QStringList{"FF00", "E00001"}
            << noReply
                   + "最初の値 (Pr.96) "
                     "が書き込まれた可能性があります。ほかの値は変わっていません。"
            << QStringList{};
        QTest::newRow("no reply to a selection")
            << "" << 2 << QStringList{"FF00", "E00001", "FF01"}
            << noReply + "3 件中 1 件を書き込みました。" + mixed << QStringList{};
        const QString unknown =
            QStringLiteral("1 件は応答が乱れたため、書き込まれたかどうか分かりません。");
        QTest::newRow("stopped after a garbled ACK")
            << "FF02" << -1 << QStringList{"FF00", "E00001", "FF01", "910002", "FF02"}
            << "書込を中止しました。\r\n3 件中 1 件を書き込みました。ほかに " + unknown + mixed
            << QStringList{"910002"};
        QTest::newRow("no reply after a garbled first ACK")
            << "" << 3 << QStringList{"FF00", "E00001", "FF01", "910002"}
            << noReply + unknown
                   + "Pr.117 の値も書き込まれた可能性があります。ほかの値は変わっていません。"
            << QStringList{"E00001"};
    }
    void earlyEndSaysHowFarTheWriteGot()
    {
        QFETCH(QString, stopAt);
        QFETCH(int, answers);
        QFETCH(QStringList, requests);
        QFETCH(QString, message);
        QFETCH(QStringList, garbled);
        TransferRig rig;
        fill(rig, {"96/0=0001", "117/1=0002", "160/2=0003"}, {});
        rig.inverter.answersLeft = answers;
        rig.inverter.garbledWrites = garbled;
        rig.inverter.onRequest = [&](const QString& text) {
            if (text == stopAt)
                QTimer::singleShot(0, [&] { rig.view.click(Button::StopTransfer); });
        };
        rig.view.click(Button::WriteAll);

        QCOMPARE(rig.inverter.requests, requests);
        QCOMPARE(rig.messageTexts(), QStringList{message});
        QVERIFY(rig.unlocked());
        QVERIFY(!rig.view.progressVisible);
    }

    void errorAnswersDoNotStopTheWrite()
    {
        TransferRig rig;
        rig.inverter.refusesWrites = true;
        fill(rig, {"7/0=1770", "8/0=0BB8"}, {});
        rig.view.click(Button::WriteAll);

        QCOMPARE(rig.inverter.requests,
                 QStringList({"FF00", "871770", "880BB8"}) + kSelectionsOnly.mid(1));
        // The two refused parameters are counted; the range selections are not parameters.
        QCOMPARE(rig.messageTexts(),
                 QStringList{"書込完了\r\n2 件のパラメータを書き込めませんでした。"});
        QCOMPARE(rig.window.values().at(7, 0), QStringLiteral("1770"));
        QCOMPARE(rig.view.text(TextBox::AccelerationTime), QString());
        QVERIFY2(rig.view.text(TextBox::ReceiveLog)
                     .startsWith(QStringLiteral("Pr.-1 = \r\nPr.7 = 1（書込不可: NAK 1）\r\n"
                                                "Pr.8 = 1（書込不可: NAK 1）\r\n")),
                 qPrintable(rig.view.text(TextBox::ReceiveLog)));
    }

    // A damaged ACK ends its write's exchange: the write goes on, counts it as not known to be
    // written (the drive usually carried it out) and marks its line in the log; the next write's
    // ACK is its own.
    void garbledAcknowledgementCostsOneParameter()
    {
        TransferRig rig;
        rig.inverter.garbledWrites = {"871770"};
        fill(rig, {"7/0=1770", "8/0=0BB8"}, {});
        rig.view.click(Button::WriteAll);

        QCOMPARE(rig.inverter.requests,
                 QStringList({"FF00", "871770", "880BB8"}) + kSelectionsOnly.mid(1));
        QCOMPARE(rig.messageTexts(),
                 QStringList{"書込完了\r\n1 件のパラメータは応答が乱れたため、書き込まれたかどう"
                             "か分かりません。"});
        const QString log = rig.view.text(TextBox::ReceiveLog);
        QVERIFY2(log.startsWith(QStringLiteral("Pr.-1 = \r\nPr.7 = ?（応答異常）\r\nPr.8 = \r\n")),
                 qPrintable(log));
        QVERIFY(rig.unlocked());
    }
};

QTEST_GUILESS_MAIN(WindowWriteTest)
#include "tst_window_write.moc"
