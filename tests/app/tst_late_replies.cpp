// Replies that come after their exchange gave up, against the simulator: the next read files every
// value under its own parameter or ends with a message. The reply timeout is short and the
// lateness scaled to it: just past the timeout, a quarter past it and twice it, each arriving
// before the next read or while it waits for the line to settle.

#include "simulator_values.h"
#include "support/simulator_rig.h"

#include <QTest>

#include <chrono>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

constexpr std::chrono::milliseconds kReplyTimeout{200};

} // namespace

class LateRepliesTest : public QObject {
    Q_OBJECT

private slots:
    void nextReadNeverFilesValuesUnderAnotherParameter_data()
    {
        QTest::addColumn<int>("lateMs");     // how late the first read's first answer comes
        QTest::addColumn<int>("operatorMs"); // from the first read's end to the next click
        const int timeout = int(kReplyTimeout.count());
        for (const int late : {timeout * 21 / 20, timeout * 5 / 4, timeout * 2})
            for (const int wait : {0, timeout * 3 / 20})
                QTest::addRow("%d ms late, next read after %d ms", late, wait) << late << wait;
    }
    void nextReadNeverFilesValuesUnderAnotherParameter()
    {
        QFETCH(int, lateMs);
        QFETCH(int, operatorMs);
        const SimulatedInverter::Values values = distinctValues();
        // Paced like a real line, so that the late answer and the next one arrive apart.
        SimulatorRig rig({QStringLiteral("--baud"), QStringLiteral("19200"),
                          QStringLiteral("--late"), QStringLiteral("1:%1").arg(lateMs)},
                         values, kReplyTimeout);
        QVERIFY(rig.port.portOpen());

        rig.view.click("cmdReadData");
        QCOMPARE(rig.view.messages,
                 QStringList{"応答がありません。\r\n局番と通信設定を確認してください。"});
        QTest::qWait(operatorMs);
        rig.view.messages.clear();
        rig.view.click("cmdReadData");

        QCOMPARE(rig.view.messages, QStringList{"読み出し完了"});
        QCOMPARE(filledCells(rig.window.values()), values);
    }
};

QTEST_MAIN(LateRepliesTest)
#include "tst_late_replies.moc"
