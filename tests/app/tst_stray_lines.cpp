// Lines that are not the awaited reply, against the simulator: a babbling line and a stray
// character in front of a reply. Each read files every value under its own parameter.

#include "simulator_values.h"
#include "support/simulator_rig.h"

#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

class StrayLinesTest : public QObject {
    Q_OBJECT

private slots:
    // Random bytes with a line feed every 100 come ahead of every answer, paced like a real line,
    // so that each answer lands in the middle of a babbled line: the babble is shown and set
    // aside, and the reply behind it read from its STX. A chunk of received characters that
    // holds a line feed ends the line with all of it; should the babble's last line feed and the
    // reply come in one chunk (a busy machine reads late), the reply goes with the babble and the
    // read ends with "no reply": a sound ending, never a value under another parameter.
    void babblingLineFilesNothingWrong()
    {
        const SimulatedInverter::Values values = distinctValues();
        SimulatorRig rig({QStringLiteral("--babble"), QStringLiteral("150"),
                          QStringLiteral("--baud"), QStringLiteral("19200"),
                          QStringLiteral("--chunk"), QStringLiteral("1")},
                         values);
        QVERIFY(rig.port.portOpen());

        rig.view.click("cmdReadData");
        const SimulatedInverter::Values filled = filledCells(rig.window.values());
        qInfo("the read ended with \"%s\", %lld values filed",
              qPrintable(rig.view.messages.value(0).section(QStringLiteral("\r\n"), 0, 0)),
              static_cast<long long>(filled.size()));
        for (auto cell = filled.begin(); cell != filled.end(); ++cell)
            QCOMPARE(cell.value(), values.value(cell.key()));
        if (rig.view.messages
            != QStringList{"応答がありません。\r\n局番と通信設定を確認してください。"}) {
            QCOMPARE(rig.view.messages, QStringList{"読み出し完了"});
            QCOMPARE(filled, values);
        }
    }

    // The stray character is shown on a line of its own, and the value is the reply's.
    void strayCharacterBeforeAReplyIsNoPartOfIt()
    {
        const SimulatedInverter::Values values = distinctValues();
        SimulatorRig rig({QStringLiteral("--noise-before"), QStringLiteral("0:8")}, values);
        QVERIFY(rig.port.portOpen());

        rig.view.click("cmdReadData");
        QCOMPARE(rig.view.messages, QStringList{"読み出し完了"});
        QCOMPARE(filledCells(rig.window.values()), values);
        QCOMPARE(rig.window.values().at(8, 0), QStringLiteral("8CA0"));
        QVERIFY(rig.view.text(TextBox::ReceiveLog)
                    .contains(QStringLiteral("Pr.7 = 0007\r\nPr.-1 = 1\r\nPr.8 = -29536\r\n")));
    }
};

QTEST_MAIN(StrayLinesTest)
#include "tst_stray_lines.moc"
