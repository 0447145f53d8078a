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
    // An answer of the first read comes late: the first (the range selection's ACK) or the tenth
    // (Pr.8's data); the operator reads again at once or after a while. The re-read's first frame
    // goes out once the late reply has come or the line has been quiet for 1.5 timeouts. It is a
    // range selection, which a late data reply cannot answer: the reply is set aside, and the
    // selection's ACK behind it answers. A late reply that comes after the selection's own timeout
    // ends the re-read with "no reply"; so does one that comes in the same chunk of received
    // characters as the ACK (a busy machine reads late), which then goes with it. One that comes
    // after the quiet wait, while the selection waits, is a data reply where none can be: the
    // re-read ends as out of step and keeps nothing. All are sound endings; a value under another
    // parameter is never one.
    void nextReadNeverFilesValuesUnderAnotherParameter_data()
    {
        QTest::addColumn<int>("answer");      // the late one, counted from 1
        QTest::addColumn<double>("lateness"); // in reply timeouts
        QTest::addColumn<int>("operatorMs");  // from the first read's end to the next click
        // The late reply comes before the re-read's first frame, which must then complete.
        QTest::addColumn<bool>("completes");
        const auto row = [](int answer, double lateness, double wait) {
            QTest::addRow("answer %d %.2f timeouts late, next read after %.2f timeouts", answer,
                          lateness, wait)
                << answer << lateness << qRound(wait * double(kTimeout.count()))
                << (lateness + 0.25 < 1 + std::max(1.5, wait));
        };
        for (const double lateness : {1.05, 1.25, 2.0})
            for (const double wait : {0.0, 0.15})
                row(1, lateness, wait);
        for (const double lateness : {1.05, 2.5, 3.0, 5.0})
            for (const double wait : {0.0, 2.0})
                row(10, lateness, wait);
    }
    void nextReadNeverFilesValuesUnderAnotherParameter()
    {
        QFETCH(int, answer);
        QFETCH(double, lateness);
        QFETCH(int, operatorMs);
        QFETCH(bool, completes);
        const SimulatedInverter::Values values = distinctValues();
        const auto lateMs = qRound(lateness * double(kTimeout.count()));
        // Paced like a real line, so that the late answer and the next one arrive apart.
        SimulatorRig rig({QStringLiteral("--baud"), QStringLiteral("19200"),
                          QStringLiteral("--late"),
                          QStringLiteral("%1:%2").arg(answer).arg(lateMs)},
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
        const bool outOfStep = rig.view.messages.value(0).startsWith(
            QStringLiteral("1 つの要求に 2 つの応答が届きました。"));
        if (completes || (rig.view.messages != QStringList{kNoReply} && !outOfStep)) {
            QCOMPARE(rig.view.messages, QStringList{"読み出し完了"});
            QCOMPARE(filled, values);
        }
    }
};

QTEST_MAIN(LateRepliesTest)
#include "tst_late_replies.moc"