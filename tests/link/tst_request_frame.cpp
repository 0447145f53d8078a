// The sum check and the request frame.

#include "link/request_frame.h"

#include <QTest>

using namespace tandrel;

// Checks the two characters of the sum check and the frame built around station and request text.
// The sum is taken over the code page 932 codes of both texts, and its lowest eight bits are
// written as two upper-case hex digits. The frame puts an ENQ in front of the texts and the sum
// and CR LF behind them.
class RequestFrameTest : public QObject {
    Q_OBJECT

private slots:
    void sumCheck_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("expected");
        QTest::newRow("00 01") << "00"
                               << "01"
                               << "C1";
        QTest::newRow("00 FF00") << "00"
                                 << "FF00"
                                 << "4C";
        QTest::newRow("01 write 84 1770") << "01"
                                          << "841770"
                                          << "9C";
        // In code page 932 the character is the single byte B1: 61 + B1 = 112, of which 12 is
        // kept.
        QTest::newRow("half-width katakana counts its byte") << "01"
                                                             << "ｱ"
                                                             << "12";
        // The code 90DD is added as one number: 61 + 90DD = 913E. Adding its two bytes one by one
        // would give CE.
        QTest::newRow("double-byte counts as signed 16 bits") << "01"
                                                              << "設"
                                                              << "3E";
        QTest::newRow("leading zero below 10 hex") << ""
                                                   << "\x05"
                                                   << "05";
        QTest::newRow("empty texts") << ""
                                     << ""
                                     << "00";
        QTest::newRow("lower case counted as typed") << "00"
                                                     << "ff00"
                                                     << "8C";
        // A character without a code in code page 932 goes on the line as "?" (3F).
        QTest::newRow("no code page 932 character") << "01"
                                                    << "\u2212"
                                                    << "A0";
        // The second character is a surrogate pair in the QString but counts as one "?": 61 + 31 +
        // 3F = D1.
        QTest::newRow("no code page 932 character beside others") << "01"
                                                                  << "1\U0001F600"
                                                                  << "D1";
    }
    void sumCheck()
    {
        QFETCH(QString, station);
        QFETCH(QString, request);
        QFETCH(QString, expected);
        // The slot has the same name and would hide the function, hence the namespace.
        QCOMPARE(tandrel::sumCheck(station, request), expected);
    }

    void frameCarriesTheTextsUnchanged()
    {
        // Spaces are neither trimmed nor skipped, and each adds its 20 to the sum: the second
        // frame comes to 1AC.
        QCOMPARE(requestFrame("00", "01"), QStringLiteral("\x05"
                                                          "0001C1\r\n"));
        QCOMPARE(requestFrame(" 1", "84 1770"), QStringLiteral("\x05"
                                                               " 184 1770AC\r\n"));
    }

    // Beyond the boxes' 32766 characters the sum keeps its meaning instead of overflowing.
    void longTextsAreSummedAlike()
    {
        const QString request(70000, QLatin1Char('F')); // 70000 * 0x46 = 0x4AC4A0
        QCOMPARE(tandrel::sumCheck(QString(), request), QStringLiteral("A0"));
        // The five extra characters are the ENQ, two sum digits, CR and LF.
        QCOMPARE(requestFrame(QString(), request).size(), 70000 + 5);
    }
};

QTEST_GUILESS_MAIN(RequestFrameTest)
#include "tst_request_frame.moc"
