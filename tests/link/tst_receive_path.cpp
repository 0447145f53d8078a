// The receive path of the link on a fake port: chunks of received characters in, one handled
// reply per line out, with the data it carries, the target it is filed under and what was left
// out of it; the rest of a line waits in the partial line.

#include "link_rig.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <optional>
#include <utility>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

const QChar kStx(0x02);
const QChar kEtx(0x03);

} // namespace

class ReceivePathTest : public QObject {
    Q_OBJECT

private slots:
    void lineIsReadAsItCame_data()
    {
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<QString>("line");  // empty: no line handled
        QTest::addColumn<QString>("field"); // "-": no data field
        QTest::addColumn<qint64>("number"); // -1 with no number
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("partialLine");

        const auto row = [](const char* name, const QStringList& chunks, const QString& field,
                            qint64 number, const QString& tail, const QString& rest = {}) {
            const QString line = chunks.join(QString()).chopped(rest.size());
            QTest::newRow(name) << chunks << line << field << number << tail << rest;
        };
        row("data", {dataLine("1770")}, "1770", 0x1770, dataLine("1770").mid(3));
        row("in four chunks",
            {kStx + QStringLiteral("01"), "17", "70" + QString(kEtx) + "3F", "\r\n"}, "1770",
            0x1770,
            "1770\x03"
            "3F\r\n");
        row("negative as 16 bits", {dataLine("8CA0")}, "8CA0", -29536, dataLine("8CA0").mid(3));
        row("lower-case digits", {dataLine("2ee0")}, "2ee0", 12000, dataLine("2ee0").mid(3));
        row("read up to a non-digit", {dataLine("12G4")}, "12G4", 0x12, dataLine("12G4").mid(3));
        row("32-bit value", {dataLine("10000")}, "10000", 65536, dataLine("10000").mid(3));
        row("beyond FFFFFFFF", {dataLine("100000000")}, "100000000", -1,
            dataLine("100000000").mid(3));
        row("empty field", {dataLine("")}, "", 0, dataLine("").mid(3));
        row("no ETX", {QChar(0x15) + QStringLiteral("01B\r\n")}, "-", -1, "B\r\n");
        row("acknowledgement", {ackLine()}, "-", -1, "\r\n");
        // Chosen: an ETX inside the first three characters closes no data field.
        row("ETX among the first three", {kEtx + QStringLiteral("01B\r\n")}, "-", -1, "B\r\n");
        row("ETX in the header and behind it", {kEtx + QStringLiteral("011770") + kEtx + "3F\r\n"},
            "1770", 0x1770,
            "1770\x03"
            "3F\r\n");
        row("three characters or fewer", {"01\n"}, "-", -1, "");
        row("double-byte characters", {QChar(0x15) + QStringLiteral("01設定\r\n")}, "-", -1,
            "設定\r\n");
        // What follows the line feed in the same chunk starts the next line.
        row("characters after the line feed", {dataLine("1770") + kStx + QStringLiteral("01")},
            "1770", 0x1770, dataLine("1770").mid(3), kStx + QStringLiteral("01"));
        QTest::newRow("no line feed yet")
            << QStringList{kStx + QStringLiteral("01"), "17"} << QString() << QString()
            << qint64(-1) << QString() << kStx + QStringLiteral("0117");
    }
    void lineIsReadAsItCame()
    {
        QFETCH(QStringList, chunks);
        QFETCH(QString, line);
        LinkRig rig;
        rig.link.setReplyTarget({4, 1});
        // Each chunk arrives with its own turn of the event loop, during the exchange's wait.
        rig.port.onOutput = [&](const QString&) {
            for (const QString& chunk : chunks)
                rig.port.receive(chunk);
        };
        const ExchangeResult result = rig.exchange("04");
        QTEST(rig.link.partialLine(), "partialLine");
        if (line.isEmpty()) {
            QCOMPARE(result, ExchangeResult::NoReply);
            QVERIFY(rig.observer.replies.isEmpty());
            return;
        }
        QCOMPARE(result, ExchangeResult::Replied);
        QCOMPARE(rig.observer.replies.size(), 1);
        const HandledReply& handled = rig.observer.replies[0];
        QCOMPARE(handled.line, line);
        QCOMPARE(handled.leftOut, 0);
        QCOMPARE(handled.target.parameter, 4);
        QCOMPARE(handled.target.linkRange, 1);
        QFETCH(QString, field);
        QCOMPARE(handled.reply.dataField.value_or(QStringLiteral("-")), field);
        QFETCH(qint64, number);
        QCOMPARE(handled.reply.number ? qint64(*handled.reply.number) : -1, number);
        QTEST(handled.reply.tail, "tail");
        QCOMPARE(handled.reply.acknowledged, line.startsWith(QChar(0x06)));
        // The target stays until someone changes it.
        QCOMPARE(rig.link.replyTarget().parameter, 4);
    }

    // The characters of a line that has not ended stay across exchanges: a line begun while no
    // exchange waited ends in the next one and is filed under its target.
    void partialLineEndsInTheNextExchange()
    {
        LinkRig rig;
        rig.port.receive(kStx + QStringLiteral("01"));
        QTRY_COMPARE(rig.link.partialLine(), kStx + QStringLiteral("01"));
        rig.link.setReplyTarget({5, 0});
        rig.port.onOutput = [&](const QString&) { rig.port.receive(dataLine("000C").mid(3)); };
        QCOMPARE(rig.exchange("05"), ExchangeResult::Replied);

        QCOMPARE(rig.observer.lines(), QStringList{dataLine("000C")});
        QCOMPARE(rig.observer.targets(), QList<int>{5});
    }

    // A handler that runs an event loop (a message box) while more characters come: every line is
    // still handled once, in the order it came.
    void linesComeInOrderWhileAHandlerRunsALoop()
    {
        LinkRig rig;
        bool boxShown = false;
        rig.observer.onReply = [&](const HandledReply&) {
            if (std::exchange(boxShown, true))
                return;
            QEventLoop box;
            rig.port.receive(dataLine("0003") + kStx);
            rig.port.receive(QStringLiteral("01"));
            QTimer::singleShot(50, &box, &QEventLoop::quit);
            box.exec();
        };
        rig.port.receive(dataLine("0001") + dataLine("0002"));
        QTRY_COMPARE(rig.observer.replies.size(), 3);
        QCOMPARE(rig.observer.lines(),
                 QStringList({dataLine("0001"), dataLine("0002"), dataLine("0003")}));
        QCOMPARE(rig.link.partialLine(), kStx + QStringLiteral("01"));
    }

    // A line that babbles on keeps only its start; the rest is counted.
    void longLineKeepsItsStartAndCountsTheRest()
    {
        LinkRig rig;
        rig.link.setReplyTarget({4, 0});
        constexpr qsizetype kChunk = 64 * 1024;
        constexpr int kChunks = 16;
        rig.port.onOutput = [&](const QString&) {
            rig.port.receive(kStx + QStringLiteral("01"));
            for (int i = 0; i < kChunks; ++i)
                rig.port.receive(QString(kChunk, QLatin1Char('7')));
        };
        QCOMPARE(rig.exchange("04"), ExchangeResult::NoReply);
        QCOMPARE(rig.link.partialLine().size(), InverterLink::kLongestLine);

        rig.port.receive(QStringLiteral("\r\n"));
        QTRY_COMPARE(rig.observer.replies.size(), 1);
        const HandledReply& handled = rig.observer.replies[0];
        QCOMPARE(handled.line, kStx + QStringLiteral("01")
                                   + QString(InverterLink::kLongestLine - 3, QLatin1Char('7')));
        QCOMPARE(handled.leftOut, 3 + kChunks * kChunk + 2 - InverterLink::kLongestLine);
        // Filed nowhere: no exchange awaited it.
        QCOMPARE(handled.target.parameter, ReplyTarget::kNowhere);
        QVERIFY(!handled.reply.dataField);
        QVERIFY(rig.link.partialLine().isEmpty());
    }
};

QTEST_GUILESS_MAIN(ReceivePathTest)
#include "tst_receive_path.moc"
