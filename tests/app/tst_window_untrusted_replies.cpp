// The window's transfers when the inverter's replies cannot be trusted: two replies to one request
// (a second drive set to the same station number) put the line out of step, and a refused range
// selection leaves the inverter answering for the range selected before.

#include "window_transfer_rig.h"

#include "support/cell_texts.h"

#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

Q_DECLARE_METATYPE(tandrel::Button)

namespace {

const QString kTwoReplies =
    QStringLiteral("1 つの要求に 2 つの応答が届きました。局番 01 に設定された"
                   "別のインバータがありませんか。");

} // namespace

class WindowUntrustedRepliesTest : public QObject {
    Q_OBJECT

private slots:
    // Every value the read filed may be another request's or the other drive's: the table and the
    // quick boxes are put back as they were before the read.
    void twinRepliesPutTheReadsValuesBack()
    {
        TransferRig rig;
        const QStringList before{"4/0=0001", "171/2=0064", "991/9=0007"};
        fillCells(rig.window.values(), before);
        rig.view.setText(TextBox::InchingSpeed, QStringLiteral("1"));
        rig.inverter.twin = true;
        rig.view.click(Button::ReadAll);

        QCOMPARE(rig.messageTexts(),
                 QStringList{kTwoReplies + QStringLiteral("\r\n読み出した値は元に戻しました。")});
        QCOMPARE(filledCells(rig.window.values()), before);
        QCOMPARE(rig.view.text(TextBox::InchingSpeed), QStringLiteral("1"));
        QCOMPARE(rig.view.text(TextBox::LowSpeed), QString());
        QVERIFY(rig.unlocked());
        QVERIFY(!rig.view.progressVisible);
    }

    // A write found out of step may have put any of its values into either drive.
    void twinRepliesDuringAWriteWarnOfAMix()
    {
        TransferRig rig;
        fillCells(rig.window.values(), {"7/0=1770", "171/2=0064"});
        rig.inverter.twin = true;
        rig.view.click(Button::WriteAll);

        QCOMPARE(rig.messageTexts(),
                 QStringList{kTwoReplies
                             + QStringLiteral("\r\nインバータには新旧の値が混在しているおそれがあり"
                                              "ます。")});
        QCOMPARE(filledCells(rig.window.values()), QStringList({"7/0=1770", "171/2=0064"}));
    }

    // No request of the range goes out once its selection is refused, or answered with a damaged
    // ACK that does not confirm it; what the read filed before stays.
    void aRefusedRangeSelectionEndsTheTransfer_data()
    {
        QTest::addColumn<Button>("button");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<bool>("garbled"); // the selection's ACK comes damaged, not a NAK
        QTest::newRow("read") << Button::ReadAll << "FF01" << false;
        QTest::newRow("write") << Button::WriteAll << "FF01" << false;
        QTest::newRow("quick write") << Button::WriteQuick << "FF00" << false;
        QTest::newRow("read, a damaged ACK") << Button::ReadAll << "FF01" << true;
        QTest::newRow("write, a damaged ACK") << Button::WriteAll << "FF01" << true;
    }
    void aRefusedRangeSelectionEndsTheTransfer()
    {
        QFETCH(Button, button);
        QFETCH(QString, refused);
        QFETCH(bool, garbled);
        TransferRig rig;
        fillCells(rig.window.values(), {"7/0=1770", "900/1=0BB8"});
        rig.view.setText(TextBox::HighSpeed, QStringLiteral("60"));
        (garbled ? rig.inverter.garbledRanges : rig.inverter.refusedRanges) = {refused};
        rig.view.click(button);

        QCOMPARE(rig.inverter.requests.last(), refused);
        // A write adds how far it got (written_so_far.h) on the lines below.
        QCOMPARE(rig.messageTexts().size(), 1);
        QCOMPARE(rig.messageTexts().first().section(QStringLiteral("\r\n"), 0, 0),
                 (garbled ? QStringLiteral("リンク範囲 %1 の選択を確認できませんでした。")
                          : QStringLiteral("リンク範囲 %1 の選択が拒否されました。"))
                     .arg(refused));
        QVERIFY(rig.unlocked());
        QVERIFY(!rig.view.progressVisible);
        QCOMPARE(rig.replyTarget().parameter, -1);
        if (button == Button::ReadAll)
            QCOMPARE(rig.window.values().at(96, 0), FakeInverter::valueFor(0, 96));
        else
            QCOMPARE(rig.inverter.written.size(), refused == "FF00" ? 0 : 1);
        QCOMPARE(rig.window.values().at(900, 1), QStringLiteral("0BB8"));
    }
};

QTEST_GUILESS_MAIN(WindowUntrustedRepliesTest)
#include "tst_window_untrusted_replies.moc"
