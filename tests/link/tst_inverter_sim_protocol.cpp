// The simulated inverter's answers, frame by frame.

#include "protocol.h"

#include <QTest>

#include <sstream>

using namespace inverter_sim;

namespace {

// A request frame as the program builds it.
QByteArray request(const QByteArray& station, const QByteArray& text)
{
    // The sum covers the station and the text only; the ENQ before them and the CR LF behind them
    // stay out of it.
    const std::string payload = (station + text).toStdString();
    // For station 01 and text "04" the bytes 30+31+30+34 add up to C5 hexadecimal, so the frame is
    // ENQ, "0104C5", CR, LF. Rows that need a broken frame spell it out by hand instead, since
    // this helper always adds a fitting sum.
    return "\x05" + station + text + QByteArray::fromStdString(sumCheck(payload)) + "\r\n";
}

QByteArray answerTo(Inverter& inverter, const QByteArray& frame)
{
    // The simulator may give no answer at all. That silence becomes the text "(none)", so that it
    // fits the same column as real answers and differs from an empty one.
    const std::optional<std::string> answer = inverter.answer(frame.toStdString());
    return answer ? QByteArray::fromStdString(*answer) : QByteArray("(none)");
}

} // namespace

// Frames are written as one line each, adjacent literals parted where a control character ends; the
// formatter would put every part on a line of its own.
// clang-format off
class InverterSimProtocolTest : public QObject {
    Q_OBJECT

private slots:
    // Each row runs on a fresh inverter after the frames of `before`.
    void answers_data()
    {
        // The frames of `before` only bring the inverter into a state, such as a selected range or
        // a written value; their answers are thrown away, and only the answer to `frame` is
        // compared.
        QTest::addColumn<QByteArrayList>("before");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("answer");

        // The literal is split because a hexadecimal escape takes every hex digit that follows:
        // unsplit, the 01 would become part of the control character. An ACK names the station but
        // carries no sum.
        const QByteArray ack = "\x06" "01\r\n";
        QTest::newRow("range selection") << QByteArrayList() << request("01", "FF01") << ack;
        // A new inverter starts in link range 0, so no FF frame is needed. The sum covers station
        // and data: "011770" adds up to 130 hexadecimal, of which the last two digits, 30, are
        // sent.
        QTest::newRow("read in range 0") << QByteArrayList() << request("01", "04") << QByteArray("\x02" "011770\x03" "30\r\n");
        // A write code is the read code plus 80 hexadecimal: 84 writes what 04 reads. The value
        // grows by one and the sum with it, from 30 to 31.
        QTest::newRow("read after a write") << QByteArrayList({request("01", "841771")}) << request("01", "04")
                                            << QByteArray("\x02" "011771\x03" "31\r\n");
        // The write goes to code 80, which is 00 plus 80, while range 2 is selected, so the read
        // of 00 must return that 0007.
        QTest::newRow("range 2 code 00 is Pr.160") << QByteArrayList({request("01", "FF02"), request("01", "800007")})
                                                   << request("01", "00") << QByteArray("\x02" "010007\x03" "28\r\n");
        // The same write as in the row above, then back to range 0: code 00 now gives the seeded
        // 0258, which shows that the two ranges do not share a value.
        QTest::newRow("range 0 keeps Pr.0 apart") << QByteArrayList({request("01", "FF02"), request("01", "800007"), request("01", "FF00")})
                                                  << request("01", "00") << QByteArray("\x02" "010258\x03" "30\r\n");
        QTest::newRow("range 1 second block") << QByteArrayList({request("01", "FF01")}) << request("01", "5C")
                                              << QByteArray("\x02" "010000\x03" "21\r\n");
        // A refusal is NAK, the station and one error character, without a sum. B stands for a
        // code that the selected range does not have; C, in the rows below, for data that does not
        // fit the code.
        QTest::newRow("code outside the range") << QByteArrayList() << request("01", "75") << QByteArray("\x15" "01B\r\n");
        // A5 is the write code for 25, so a write is refused for its code in the same way as a
        // read.
        QTest::newRow("write outside the range") << QByteArrayList({request("01", "FF03")}) << request("01", "A50001")
                                                 << QByteArray("\x15" "01B\r\n");
        QTest::newRow("range beyond 09") << QByteArrayList() << request("01", "FF0A") << QByteArray("\x15" "01C\r\n");
        // A write needs exactly four digits after its code; here only "17" follows the 84.
        QTest::newRow("write without four digits") << QByteArrayList() << request("01", "8417") << QByteArray("\x15" "01C\r\n");
        QTest::newRow("read with data") << QByteArrayList() << request("01", "0412") << QByteArray("\x15" "01C\r\n");
        // Hex digits count in upper case only: "ff" is not taken for the range selection FF, but
        // refused as an unknown code.
        QTest::newRow("lower-case code") << QByteArrayList() << request("01", "ff00") << QByteArray("\x15" "01B\r\n");
        // The right sum is C5, as in the rows below, so C6 is off by one. The error character is
        // 1, and the read is not carried out.
        QTest::newRow("bad sum check") << QByteArrayList() << QByteArray("\x05" "0104C6\r\n") << QByteArray("\x15" "011\r\n");
        QTest::newRow("no ENQ: no request") << QByteArrayList() << QByteArray("0104C5\r\n") << QByteArray("(none)");
        // What stands before the ENQ is skipped and does not enter the sum, so the answer is the
        // ordinary one.
        QTest::newRow("noise before the ENQ") << QByteArrayList() << QByteArray("\x7F" "1\x05" "0104C5\r\n")
                                              << QByteArray("\x02" "011770\x03" "30\r\n");
        // A frame with a broken shape gets error 3, be it for a missing CR or, in the next row,
        // for having too few characters.
        QTest::newRow("no CR") << QByteArrayList() << QByteArray("\x05" "0104C5\n") << QByteArray("\x15" "013\r\n");
        QTest::newRow("too short") << QByteArrayList() << QByteArray("\x05" "01C\r\n") << QByteArray("\x15" "013\r\n");
        // A frame for another station gets silence, not a NAK. The next row shows that this holds
        // for a malformed frame too: the station is looked at before the shape is complained
        // about.
        QTest::newRow("another station") << QByteArrayList() << request("02", "04") << QByteArray("(none)");
        QTest::newRow("another station, malformed") << QByteArrayList() << QByteArray("\x05" "02C\r\n") << QByteArray("(none)");
    }
    void answers()
    {
        QFETCH(QByteArrayList, before);
        QFETCH(QByteArray, frame);
        Inverter inverter("01", ValueTable::seeded());
        // The order matters: a range selected by one frame decides which parameter the codes of
        // the following frames mean.
        for (const QByteArray& earlier : before)
            answerTo(inverter, earlier);
        QTEST(answerTo(inverter, frame), "answer");
    }

    // Station 01 with faults about Pr.4 of link range 0 and Pr.990 of link range 9.
    void faults_data()
    {
        QTest::addColumn<QByteArrayList>("before");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("answer");

        // In range 9 the code is the parameter number less 900, so 990 is 5A, 991 is 5B and 922 is
        // 16 hexadecimal.
        const QByteArrayList range9{request("01", "FF09")};
        // The data are right and would add up to 30; only the sum sent is one higher.
        QTest::newRow("sum check off by one") << QByteArrayList() << request("01", "04") << QByteArray("\x02" "011770\x03" "31\r\n");
        QTest::newRow("other parameters untouched") << QByteArrayList() << request("01", "06")
                                                    << QByteArray("\x02" "0103E8\x03" "41\r\n");
        QTest::newRow("a stray character before the reply") << QByteArrayList() << request("01", "05")
                                                            << QByteArray("1\x02" "010BB8\x03" "4D\r\n");
        QTest::newRow("and before the ACK of a write") << QByteArrayList() << request("01", "850BB9")
                                                       << QByteArray("1\x06" "01\r\n");
        // The sum is worked out after the station is changed: "020001" adds up to 123 hexadecimal,
        // so 23 fits and only the station gives the fault away.
        QTest::newRow("wrong station, fitting sum") << range9 << request("01", "5A") << QByteArray("\x02" "020001\x03" "23\r\n");
        QTest::newRow("wrong station in the ACK") << range9 << request("01", "DA0005") << QByteArray("\x06" "02\r\n");
        QTest::newRow("NAK to a read") << range9 << request("01", "5B") << QByteArray("\x15" "01C\r\n");
        // The read is refused as well, so its answer cannot tell whether the 0007 was stored; the
        // look into the table at the end of faults() does.
        QTest::newRow("NAK to a write, not done") << QByteArrayList({request("01", "FF09"), request("01", "DB0007")})
                                                  << request("01", "5B") << QByteArray("\x15" "01C\r\n");
        // 96 writes Pr.922 and 16 reads it back: the value is still the seeded 0000 and not 0007.
        QTest::newRow("dropped write, acknowledged") << QByteArrayList({request("01", "FF09"), request("01", "960007")})
                                                     << request("01", "16") << QByteArray("\x02" "010000\x03" "21\r\n");
    }
    void faults()
    {
        QFETCH(QByteArrayList, before);
        QFETCH(QByteArray, frame);
        using Kind = ParameterFault::Kind;
        // Each fault names its kind, the link range and the parameter. It strikes only there,
        // which is why Pr.6 is answered normally on this same inverter.
        Inverter inverter("01", ValueTable::seeded(),
                          {{Kind::CorruptSum, 0, 4}, {Kind::WrongStation, 9, 990}, {Kind::Nak, 9, 991}, {Kind::DropWrite, 9, 922},
                           {Kind::NoiseBefore, 0, 5}});
        for (const QByteArray& earlier : before)
            answerTo(inverter, earlier);
        QTEST(answerTo(inverter, frame), "answer");
        // Checked after every row, this holds even for the one that writes 0007 to Pr.991: a write
        // answered with NAK leaves the value as it was.
        QCOMPARE(inverter.table().value(9, 991), std::optional<unsigned>(0));
    }

    // The babble is one stream, a line feed after every 99 other bytes however it is taken, and
    // the same for the same seed.
    void babbleHasALineFeedEveryHundredBytes()
    {
        Babble babble;
        std::string stream;
        // The pieces add up to 1000 and are cut at uneven places, so a line feed counted anew for
        // each call would land at the wrong position.
        for (const std::size_t piece : {1, 57, 250, 3, 689})
            stream += babble.take(piece);
        QCOMPARE(stream.size(), std::size_t(1000));
        // Both directions are checked: a line feed at 99, 199 and so on, and none anywhere else.
        // The message names the position that failed.
        for (std::size_t at = 0; at < stream.size(); ++at)
            QVERIFY2((stream[at] == '\n') == (at % 100 == 99), qPrintable(QString::number(at)));
        // A new Babble taken in one go must give the same bytes as the five pieces above.
        QCOMPARE(Babble().take(1000), stream);
        QVERIFY(Babble(2).take(1000) != stream);
        // Every kind of byte comes up, the reply's start characters among them.
        for (const char c : {'\x02', '\x06', '\x15', '\r', '\x81'})
            QVERIFY(Babble().take(100000).find(c) != std::string::npos);
    }

    // Each station keeps its own values and its own link range; a station not on the bus is silent.
    void busAnswersTheAddressedStation()
    {
        Bus bus;
        QVERIFY(bus.add(Inverter("01", ValueTable::seeded(1))));
        QVERIFY(bus.add(Inverter("05", ValueTable::seeded(5))));
        // A second inverter with a station number already on the bus is refused, so the bus still
        // holds two stations.
        QVERIFY(!bus.add(Inverter("05", ValueTable::seeded(5))));
        const auto answer = [&](const QByteArray& frame) {
            const std::optional<std::string> reply = bus.answer(frame.toStdString());
            return reply ? QByteArray::fromStdString(*reply) : QByteArray("(none)");
        };
        QCOMPARE(answer(request("05", "FF01")), QByteArray("\x06" "05\r\n"));
        QCOMPARE(answer(request("05", "11")), QByteArray("\x02" "050005\x03" "2A\r\n"));   // Pr.117, its number
        // Station 01 has had no range selection and is still in range 0, where 61 means nothing.
        // Had the FF01 sent to station 05 reached it too, it would answer with data.
        QCOMPARE(answer(request("01", "61")), QByteArray("\x15" "01B\r\n"));   // Pr.905 in range 1 only
        // E1 is the write code for 61, so this puts 9 into Pr.905 of station 05.
        QCOMPARE(answer(request("05", "E10009")), QByteArray("\x06" "05\r\n"));
        QCOMPARE(answer(request("02", "05")), QByteArray("(none)"));
        // The stations are kept in the order they were added: index 0 is station 01, index 1 is
        // station 05. Only the second may have changed.
        QCOMPARE(bus.stations()[1].table().value(1, 905), std::optional<unsigned>(9));
        QCOMPARE(bus.stations()[0].table().value(1, 905), std::optional<unsigned>(0));
        QCOMPARE(bus.stations()[1].table().value(1, 117), std::optional<unsigned>(5));
        QCOMPARE(bus.stations()[0].table().value(1, 117), std::optional<unsigned>(1));
    }

    // The fixed count keeps the loop from passing on an empty or shortened list. Parameter 97 of
    // range 0 is a counterexample: a number that is not addressed has no value, rather than a
    // zero.
    void everyAddressedParameterHasAValue()
    {
        const ValueTable table = ValueTable::seeded();
        QCOMPARE(addressedParameters().size(), std::size_t(195));
        for (const auto& [range, parameter] : addressedParameters())
            QVERIFY(table.value(range, parameter).has_value());
        QVERIFY(!table.value(0, 97).has_value());
    }

    // One value set by hand and one seeded value must both come back, so the dump holds the
    // current values and not just the seeds.
    void tableSurvivesDumpAndLoad()
    {
        ValueTable table = ValueTable::seeded();
        table.setValue(9, 991, 0x1234);
        std::stringstream file;
        table.dump(file);

        ValueTable loaded;
        std::string error;
        QVERIFY(loaded.load(file, error));
        QCOMPARE(loaded.value(9, 991), std::optional<unsigned>(0x1234));
        QCOMPARE(loaded.value(0, 4), std::optional<unsigned>(0x1770));

        std::istringstream bad("0 4 1770\n# fine\n\n0 5 12\n");
        QVERIFY(!loaded.load(bad, error));
        QCOMPARE(QString::fromStdString(error), QStringLiteral("line 4: expected \"range parameter HHHH\""));
    }

    // A line may arrive in pieces, and a piece may hold the end of one line and the start of the
    // next. next() gives a line only once its line feed has come, CR LF included, and keeps the
    // unfinished rest for later.
    void linesAreCutAtTheLineFeed()
    {
        LineAssembler lines;
        lines.feed("\x05" "01");
        QVERIFY(!lines.next());
        lines.feed("04C5\r\n\x05" "0105");
        QCOMPARE(lines.next(), std::optional<std::string>("\x05" "0104C5\r\n"));
        QVERIFY(!lines.next());
    }
};
// clang-format on

QTEST_GUILESS_MAIN(InverterSimProtocolTest)
#include "tst_inverter_sim_protocol.moc"
