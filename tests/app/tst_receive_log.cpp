// The window's side of the receive path: chunks of received characters in during an exchange; the
// receive log's lines, the value table, the quick-edit boxes and the link's reply target and
// partial line out.

#include "support/cell_texts.h"
#include "support/quick_box_parameters.h"
#include "support/reply_lines.h"
#include "support/window_on_fakes.h"

#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

namespace {
using Rig = ReadyWindowOnFakes;
} // namespace

namespace {

const QChar kStx(0x02);
const QChar kEtx(0x03);

QStringList quickBoxTexts(const FakeView& view)
{
    QStringList texts;
    for (const auto& [box, parameter] : kQuickBoxParameters)
        texts << view.text(box);
    return texts;
}

const QStringList kNoBoxes = {"", "", "", "", ""};

QStringList boxes(int index, const QString& text)
{
    QStringList texts = kNoBoxes;
    texts[index] = text;
    return texts;
}

} // namespace

class ReceiveLogTest : public QObject {
    Q_OBJECT

private slots:
    void lineHandling_data()
    {
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<int>("currentParam");
        QTest::addColumn<int>("linkRange");
        QTest::addColumn<QString>("log");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("quickBoxes"); // Inting, Low, Up, Down, High
        QTest::addColumn<QString>("partialLine");

        const auto row = [](const char* name, const QStringList& chunks, int param, int range,
                            const QString& log, const QStringList& cells,
                            const QStringList& quick = kNoBoxes, const QString& rest = QString()) {
            QTest::newRow(name) << chunks << param << range << log << cells << quick << rest;
        };

        // The display: zero-filled to four digits (Pr.37 in range 0: six), never cut, sign first.
        row("Pr.4 1770", {dataLine("1770")}, 4, 0, "Pr.4 = 6000\r\n", {"4/0=1770"},
            boxes(0, "6000"));
        row("Pr.5 000C", {dataLine("000C")}, 5, 0, "Pr.5 = 0012\r\n", {"5/0=000C"}, boxes(1, "12"));
        row("Pr.7 2EE0 not cut", {dataLine("2EE0")}, 7, 0, "Pr.7 = 12000\r\n", {"7/0=2EE0"},
            boxes(2, "12000"));
        row("Pr.8 8CA0 negative", {dataLine("8CA0")}, 8, 0, "Pr.8 = -29536\r\n", {"8/0=8CA0"},
            boxes(3, "-29536"));
        row("Pr.26 FFFE sign in front", {dataLine("FFFE")}, 26, 0, "Pr.26 = -0002\r\n",
            {"26/0=FFFE"}, boxes(4, "-2"));
        row("Pr.4 FFFF not set", {dataLine("FFFF")}, 4, 0, "Pr.4 = 9999\r\n", {"4/0=FFFF"},
            boxes(0, "-1"));
        row("ffff in lower case is a number", {dataLine("ffff")}, 2, 0,
            "Pr.2 = -0001（保存不可）\r\n", {});
        row("Pr.1 empty field", {dataLine("")}, 1, 0, "Pr.1 = 0000（保存不可）\r\n", {});
        row("Pr.37 0BB8 six digits", {dataLine("0BB8")}, 37, 0, "Pr.37 = 003000\r\n",
            {"37/0=0BB8"});
        row("Pr.37 FFFF", {dataLine("FFFF")}, 37, 0, "Pr.37 = -000001\r\n", {"37/0=FFFF"});
        row("Pr.37 of range 1 has four", {dataLine("0BB8")}, 37, 1, "Pr.37 = 3000\r\n",
            {"37/1=0BB8"});
        // Shown, but kept only when it is a value (value_rules.h): four upper-case hexadecimal
        // digits, which a write can send back. A value beyond FFFFFFFF is shown as received.
        row("lower-case digits", {dataLine("2ee0")}, 2, 0, "Pr.2 = 12000（保存不可）\r\n", {});
        row("read up to a non-digit", {dataLine("12G4")}, 2, 0, "Pr.2 = 0018（保存不可）\r\n", {});
        row("32-bit value", {dataLine("10000")}, 2, 0, "Pr.2 = 65536（保存不可）\r\n", {});
        row("FFFFFFFF", {dataLine("FFFFFFFF")}, 2, 0, "Pr.2 = -0001（保存不可）\r\n", {});
        row("beyond FFFFFFFF", {dataLine("100000000")}, 4, 0, "Pr.4 = 100000000（保存不可）\r\n",
            {});
        row("leading zeros do not count", {dataLine("0000000001")}, 2, 0,
            "Pr.2 = 0001（保存不可）\r\n", {});
        row("six characters", {dataLine("012345")}, 2, 0, "Pr.2 = 74565（保存不可）\r\n", {});
        // A control character would break the request frame the value is written back in.
        row("control character kept nowhere", {dataLine(QStringLiteral("00\u001A0"))}, 4, 0,
            QStringLiteral("Pr.4 = 0000（保存不可）\r\n"), {});

        // Lines and chunks.
        row("reply in four chunks",
            {kStx + QStringLiteral("01"), "17", "70" + QString(kEtx) + "3F", "\r\n"}, 4, 0,
            "Pr.4 = 6000\r\n", {"4/0=1770"}, boxes(0, "6000"));
        row("no line feed yet", {kStx + QStringLiteral("01"), "17"}, 4, 0, "", {}, kNoBoxes,
            kStx + QStringLiteral("0117"));
        row("characters after the line feed start the next line",
            {dataLine("1770") + kStx + QStringLiteral("01")}, 4, 0, "Pr.4 = 6000\r\n", {"4/0=1770"},
            boxes(0, "6000"), kStx + QStringLiteral("01"));
        row("a NAK: its error code and why", {QChar(0x15) + QStringLiteral("01B\r\n")}, 4, 0,
            "Pr.4 = B（読出不可: NAK B）\r\n", {});
        row("acknowledgement", {ackLine()}, 5, 0, "Pr.5 = \r\n", {});
        row("three characters or fewer", {"01\n"}, 4, 0, "Pr.4 = ", {});
        // Chosen: an ETX inside the first three characters closes no data field.
        row("ETX among the first three", {kEtx + QStringLiteral("01B\r\n")}, 4, 0, "Pr.4 = B\r\n",
            {});
        row("ETX in the header and behind it", {kEtx + QStringLiteral("011770") + kEtx + "3F\r\n"},
            4, 0, "Pr.4 = 6000\r\n", {"4/0=1770"}, boxes(0, "6000"));
        row("CurrentParam -1 stores nothing", {dataLine("1770")}, -1, 0, "Pr.-1 = 6000\r\n", {});
        row("before any request", {dataLine("0064")}, 0, 0, "Pr.0 = 0100\r\n", {"0/0=0064"});
        row("range 1 does not mirror", {dataLine("1770")}, 4, 1, "Pr.4 = 6000\r\n", {"4/1=1770"});
        row("range 9 cell", {dataLine("0001")}, 991, 9, "Pr.991 = 0001\r\n", {"991/9=0001"});
        row("double-byte characters decoded", {QChar(0x15) + QStringLiteral("01設定\r\n")}, 4, 0,
            "Pr.4 = 設定\r\n", {});
    }
    void lineHandling()
    {
        QFETCH(QStringList, chunks);
        QFETCH(int, currentParam);
        QFETCH(int, linkRange);

        Rig rig;
        rig.window.link().setReplyTarget({std::int16_t(currentParam), std::int16_t(linkRange)});
        rig.view.setText(TextBox::Request, QStringLiteral("04"));
        // Each chunk arrives with its own turn of the event loop, during the exchange's wait.
        rig.port.onOutput = [&](const QString&) {
            for (const QString& chunk : chunks)
                rig.port.receive(chunk);
        };
        rig.exchangeTypedRequest();

        QTEST(rig.view.text(TextBox::ReceiveLog), "log");
        QTEST(filledCells(rig.window.values()), "cells");
        QTEST(quickBoxTexts(rig.view), "quickBoxes");
        QTEST(rig.window.link().partialLine(), "partialLine");
        QCOMPARE(rig.replyTarget().parameter, currentParam);
        QCOMPARE(rig.replyTarget().linkRange, linkRange);
    }

    // The rest of a line stays in the buffer across exchanges and is the front of the next line.
    void consecutiveLinesAppendToTheLog()
    {
        Rig rig;
        rig.view.setText(TextBox::Request, QStringLiteral("04"));
        rig.window.link().setReplyTarget({4, 0});
        rig.port.onOutput = [&](const QString&) {
            rig.port.receive(dataLine("1770") + kStx + QStringLiteral("01"));
        };
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::Replied);
        rig.window.link().setReplyTarget({5, 0});
        rig.port.onOutput = [&](const QString&) {
            rig.port.receive(QStringLiteral("000C") + kEtx + QStringLiteral("00\r\n"));
        };
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::Replied);

        QCOMPARE(rig.view.text(TextBox::ReceiveLog),
                 QStringLiteral("Pr.4 = 6000\r\nPr.5 = 0012\r\n"));
        QCOMPARE(rig.view.text(TextBox::LowSpeed), QStringLiteral("12"));
    }

    // A line that babbles on keeps only its start; the log says how much was left out.
    void longLineIsCutWithAMark()
    {
        Rig rig;
        rig.view.setText(TextBox::Request, QStringLiteral("04"));
        rig.window.link().setReplyTarget({4, 0});
        constexpr qsizetype kChunk = 64 * 1024;
        constexpr int kChunks = 16;
        rig.port.onOutput = [&](const QString&) {
            rig.port.receive(kStx + QStringLiteral("01"));
            for (int i = 0; i < kChunks; ++i)
                rig.port.receive(QString(kChunk, QLatin1Char('7')));
        };
        QCOMPARE(rig.exchangeTypedRequest(), ExchangeResult::NoReply);
        QCOMPARE(rig.window.link().partialLine().size(), InverterLink::kLongestLine);

        rig.port.receive(QStringLiteral("\r\n"));
        const qsizetype leftOut = 3 + kChunks * kChunk + 2 - InverterLink::kLongestLine;
        QTRY_COMPARE(rig.view.text(TextBox::ReceiveLog),
                     QStringLiteral("Pr.-1 = ")
                         + QString(InverterLink::kLongestLine - 3, QLatin1Char('7'))
                         + QStringLiteral("…（%1 文字省略）\r\n").arg(leftOut));
        QVERIFY(rig.window.values().at(4, 0).isEmpty());
    }
};

QTEST_GUILESS_MAIN(ReceiveLogTest)
#include "tst_receive_log.moc"
