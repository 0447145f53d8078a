// Replies that come after their exchange gave up, against the simulator: the next read files
// every value under its own parameter, or ends with a message; never a value under another one.

#include "simulator_values.h"
#include "support/simulator_rig.h"

#include <QTest>

#include <algorithm>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

// Short, so that the lateness can be many timeouts; far beyond the paced answers.
constexpr std::chrono::milliseconds kTimeout{200};
const QString kNoReply = QStringLiteral("応答がありません。\r\n局番と通信設定を確認してください。");

// The cells that hold a value, but not the inverter's value of that cell.
int wrongValues(const SimulatedInverter::Values& filled, const SimulatedInverter::Values& values)
{
    int wrong = 0;
    for (auto cell = filled.begin(); cell != filled.end(); ++cell)
        wrong += values.value(cell.key()) != cell.value();
    return wrong;
}

} // namespace

class LateRepliesTest : public QObject {
    Q_OBJECT

private slots:
    // The tenth answer of the first read (Pr.8's) comes late; the operator reads again at once or
    // after two timeouts. The re-read's first frame goes out once the late reply has come or the
    // line has been quiet for 1.5 timeouts. It is a range selection, which a late data reply
    // cannot answer: the reply is set aside, and the selection's ACK behind it answers. A late
    // reply that comes after the selection's own timeout ends the re-read with "no reply"; so does
    // one that comes in the same chunk of received characters as the ACK (a busy machine reads
    // late), which then goes with it. Both are sound endings; a value under another parameter is
    // never one.
    void nextReadNeverFilesValuesUnderAnotherParameter_data()
    {
        QTest::addColumn<double>("lateness"); // in reply timeouts
        QTest::addColumn<int>("operatorMs");  // from the first read's end to the next click
        // The late reply comes before the re-read's first frame, which must then complete.
        QTest::addColumn<bool>("completes");
        for (const double lateness : {1.05, 2.5, 3.0, 5.0})
            for (const int timeouts : {0, 2})
                QTest::addRow("%.2f timeouts late, next read after %d timeouts", lateness, timeouts)
                    << lateness << int(timeouts * kTimeout.count())
                    << (lateness + 0.25 < 1 + std::max(1.5, double(timeouts)));
    }
    void nextReadNeverFilesValuesUnderAnotherParameter()
    {
        QFETCH(double, lateness);
        QFETCH(int, operatorMs);
        QFETCH(bool, completes);
        const SimulatedInverter::Values values = distinctValues();
        const auto lateMs = qRound(lateness * double(kTimeout.count()));
        // Paced like a real line, so that the late answer and the next one arrive apart.
        SimulatorRig rig({QStringLiteral("--baud"), QStringLiteral("19200"),
                          QStringLiteral("--late"), QStringLiteral("10:%1").arg(lateMs)},
                         values, kTimeout);
        QVERIFY(rig.port.portOpen());

        rig.view.click("cmdReadData");
        QCOMPARE(rig.view.messages, QStringList{kNoReply});
        QTest::qWait(operatorMs);
        rig.view.messages.clear();
        rig.view.click("cmdReadData");

        const SimulatedInverter::Values filled = filledCells(rig.window.values());
        qInfo("re-read ended with \"%s\"; %lld values filed, %d of them wrong",
              qPrintable(rig.view.messages.value(0).section(QStringLiteral("\r\n"), 0, 0)),
              static_cast<long long>(filled.size()), wrongValues(filled, values));
        QCOMPARE(wrongValues(filled, values), 0);
        if (completes || rig.view.messages != QStringList{kNoReply}) {
            QCOMPARE(rig.view.messages, QStringList{"読み出し完了"});
            QCOMPARE(filled, values);
        }
    }
};

QTEST_MAIN(LateRepliesTest)
#include "tst_late_replies.moc"