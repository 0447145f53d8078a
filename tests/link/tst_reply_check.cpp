// The strict check of a reply line against the station asked.

#include "link/reply_check.h"

#include <QTest>

using namespace tandrel;

// Gives checkReply whole lines and compares what it makes of them: the verdict, the data, the
// station named, the noise and the error code. The function needs nothing but the line and the
// station asked, so the rows are independent of each other. The declaration here lets a
// ReplyVerdict stand in a QTest data column.
Q_DECLARE_METATYPE(tandrel::ReplyVerdict)

// Frames are written as one line each, adjacent literals parted where a control character ends; the
// formatter would put every part on a line of its own.
// clang-format off
class ReplyCheckTest : public QObject {
    Q_OBJECT

private slots:
    void verdicts_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<ReplyVerdict>("verdict");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("named");

        // Sum checks of the inverter's own replies: "011770" adds up to 130 hexadecimal.
        QTest::newRow("data") << "\x02" "011770\x03" "30\r\n" << ReplyVerdict::Data << "1770" << "01";
        // A data field is four upper-case hexadecimal digits; any other came damaged, and the line
        // keeps the station it seems to name.
        QTest::newRow("data, empty field") << "\x02" "01\x03" "61\r\n" << ReplyVerdict::Malformed << "" << "01";
        QTest::newRow("data in lower case") << "\x02" "01abcd\x03" "EB\r\n" << ReplyVerdict::Malformed << "" << "01";
        QTest::newRow("data of five digits") << "\x02" "0110000\x03" "52\r\n" << ReplyVerdict::Malformed << "" << "01";
        QTest::newRow("sum off by one") << "\x02" "011770\x03" "31\r\n" << ReplyVerdict::WrongSum << "" << "01";
        QTest::newRow("sum in lower case") << "\x02" "0100FF\x03" "4d\r\n" << ReplyVerdict::WrongSum << "" << "01";
        QTest::newRow("a digit garbled") << "\x02" "011771\x03" "30\r\n" << ReplyVerdict::WrongSum << "" << "01";
        QTest::newRow("another station, fitting sum") << "\x02" "021770\x03" "31\r\n" << ReplyVerdict::WrongStation << "1770" << "02";
        QTest::newRow("ACK") << "\x06" "01\r\n" << ReplyVerdict::Acknowledged << "" << "01";
        QTest::newRow("ACK of another station") << "\x06" "05\r\n" << ReplyVerdict::WrongStation << "" << "05";
        QTest::newRow("NAK") << "\x15" "01C\r\n" << ReplyVerdict::Refused << "" << "01";
        QTest::newRow("NAK of another station") << "\x15" "02C\r\n" << ReplyVerdict::WrongStation << "" << "02";
        QTest::newRow("no CR") << "\x02" "011770\x03" "30\n" << ReplyVerdict::Malformed << "" << "01";
        QTest::newRow("no ETX") << "\x02" "011770" "30\r\n" << ReplyVerdict::Malformed << "" << "01";
        QTest::newRow("noise before STX") << "x\x02" "011770\x03" "30\r\n" << ReplyVerdict::Data << "1770" << "01";
        QTest::newRow("noise holding a start character") << "\x15" "1\x06" "\x02" "011770\x03" "30\r\n" << ReplyVerdict::Data << "1770" << "01";
        QTest::newRow("noise before a damaged reply") << "1\x02" "01177030\r\n" << ReplyVerdict::Malformed << "" << "01";
        QTest::newRow("a start character inside the data") << "\x02" "0117\x06" "70\x03" "30\r\n" << ReplyVerdict::Malformed << "" << "70";
        QTest::newRow("ACK with more") << "\x06" "011\r\n" << ReplyVerdict::Malformed << "" << "01";
        QTest::newRow("bare line end") << "\r\n" << ReplyVerdict::Malformed << "" << "";
        QTest::newRow("garbage") << "k#Q9!pz0a\r\n" << ReplyVerdict::Malformed << "" << "";
    }
    void verdicts()
    {
        QFETCH(QString, line);
        const CheckedReply reply = checkReply(line, QStringLiteral("01"));
        QTEST(reply.verdict, "verdict");
        QTEST(reply.data, "data");
        QTEST(reply.station, "named");
    }

    // The reply starts at the last start character before the line feed; what is before it is
    // noise, kept for the log.
    void noiseIsWhatPrecedesTheReply_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("noise");
        QTest::newRow("none") << "\x02" "011770\x03" "30\r\n" << "";
        QTest::newRow("one byte") << "1\x02" "011770\x03" "30\r\n" << "1";
        QTest::newRow("with a NAK") << "\x15" "1\x06" "01\r\n" << "\x15" "1";
        QTest::newRow("no start character: all malformed") << "k#Q9!pz0a\r\n" << "";
    }
    void noiseIsWhatPrecedesTheReply()
    {
        QFETCH(QString, line);
        QTEST(checkReply(line, QStringLiteral("01")).noise, "noise");
    }

    // The error code is the character behind the station. The station asked is 07 here, so the
    // code is read from a reply that does name the right station.
    void nakCarriesItsErrorCode()
    {
        QCOMPARE(checkReply(QStringLiteral("\x15" "07B\r\n"), QStringLiteral("07")).errorCode, QChar(u'B'));
    }
};
// clang-format on

QTEST_GUILESS_MAIN(ReplyCheckTest)
#include "tst_reply_check.moc"
