// The line's code page against code page 932 as Microsoft's published table for it lists the
// system's conversion: byte to character, and character to byte including the near characters
// it sends for characters without a code.

#include "platform/api/line_code_page.h"

#include <QTest>

using namespace tandrel;
using namespace Qt::StringLiterals;

namespace {

QString decoded(const QByteArray& bytes)
{
    LineDecoder decoder;
    return decoder.decode(bytes);
}

QString character(char32_t code)
{
    return QString::fromUcs4(&code, 1);
}

} // namespace

class LineCodePageTest : public QObject {
    Q_OBJECT

private slots:
    // The ASCII half is carried as it is, the control codes 1A, 1C and 7F among them.
    void everyAsciiCodeBothWays()
    {
        for (int code = 0; code < 0x80; ++code) {
            const QByteArray byte(1, char(code));
            QCOMPARE(decoded(byte), QString(QChar(code)));
            QCOMPARE(toLineBytes(QString(QChar(code))), byte);
        }
    }

    void singleByteKatakanaBothWays()
    {
        for (int code = 0xA1; code <= 0xDF; ++code) {
            const QByteArray byte(1, char(code));
            const QString katakana(QChar(0xFF61 + code - 0xA1));
            QCOMPARE(decoded(byte), katakana);
            QCOMPARE(toLineBytes(katakana), byte);
        }
    }

    // `code` decodes to `character`; `character` goes out as `sent` (empty: as `code` itself).
    void codes_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("character");
        QTest::addColumn<QByteArray>("sent");
        const auto row = [](const char* name, const QByteArray& code, char32_t unicode,
                            const QByteArray& sent = {}) {
            QTest::newRow(name) << code << character(unicode) << (sent.isEmpty() ? code : sent);
        };
        // Single bytes outside the ASCII half and the katakana.
        row("80", "\x80", 0x0080);
        row("A0", "\xA0", 0xF8F0);
        row("FD", "\xFD", 0xF8F1);
        row("FE", "\xFE", 0xF8F2);
        row("FF", "\xFF", 0xF8F3);
        // Symbols, kana and kanji.
        row("81 40 ideographic space", "\x81\x40", 0x3000);
        row("81 5C horizontal bar", "\x81\x5C", 0x2015);
        row("81 60 fullwidth tilde", "\x81\x60", 0xFF5E);
        row("81 61 parallel to", "\x81\x61", 0x2225);
        row("81 7C fullwidth hyphen-minus", "\x81\x7C", 0xFF0D);
        row("81 91 fullwidth cent", "\x81\x91", 0xFFE0);
        row("81 92 fullwidth pound", "\x81\x92", 0xFFE1);
        row("81 CA fullwidth not", "\x81\xCA", 0xFFE2);
        row("81 E0 approximately equal", "\x81\xE0", 0x2252);
        row("82 A0 hiragana a", "\x82\xA0", 0x3042);
        row("83 94 katakana vu", "\x83\x94", 0x30F4);
        row("88 9F first kanji", "\x88\x9F", 0x4E9C);
        row("90 DD", "\x90\xDD", 0x8A2D);
        row("9F FC", "\x9F\xFC", 0x6ECC);
        row("E0 40", "\xE0\x40", 0x6F3E);
        row("EA A4 last kanji", "\xEA\xA4", 0x7199);
        // Row 13 (87): circled digits, roman numerals, the numero sign; the symbols it shares
        // with row 1 go out as row 1's codes.
        row("87 40 circled one", "\x87\x40", 0x2460);
        row("87 54 roman one", "\x87\x54", 0x2160);
        row("87 82 numero", "\x87\x82", 0x2116);
        row("87 90 approximately equal", "\x87\x90", 0x2252, "\x81\xE0");
        row("87 9A because", "\x87\x9A", 0x2235, "\x81\xE6");
        // The extension rows ED-EE decode like FA-FC, which the characters go out as.
        row("ED 40", "\xED\x40", 0x7E8A, "\xFA\x5C");
        row("EE EF small roman one", "\xEE\xEF", 0x2170, "\xFA\x40");
        row("EE F9 fullwidth not", "\xEE\xF9", 0xFFE2, "\x81\xCA");
        row("FA 40 small roman one", "\xFA\x40", 0x2170);
        row("FA 4A roman one", "\xFA\x4A", 0x2160, "\x87\x54");
        row("FA 54 fullwidth not", "\xFA\x54", 0xFFE2, "\x81\xCA");
        row("FA 55 fullwidth broken bar", "\xFA\x55", 0xFFE4);
        row("FA 5C", "\xFA\x5C", 0x7E8A);
        row("FC 4B last code", "\xFC\x4B", 0x9ED1);
        // The user-defined rows F0-F9.
        row("F0 40", "\xF0\x40", 0xE000);
        row("F9 FC", "\xF9\xFC", 0xE757);
    }

    void codes()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, character);
        QFETCH(QByteArray, sent);
        QCOMPARE(decoded(code), character);
        QCOMPARE(toLineBytes(character), sent);
    }

    // A code that stands for no character comes in as the katakana middle dot.
    void codesWithoutACharacter_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("85 40, an empty row") << QByteArray("\x85\x40") << u"・"_s;
        QTest::newRow("EB 40, an empty row") << QByteArray("\xEB\x40") << u"・"_s;
        QTest::newRow("81 AD, a gap in row 1") << QByteArray("\x81\xAD") << u"・"_s;
        // A lead byte that no trail byte follows: the byte after it is read on its own.
        QTest::newRow("lead byte before CR LF") << QByteArray("\x81\r\n") << u"・\r\n"_s;
        QTest::newRow("lead byte before 7F") << QByteArray("\x90\x7F"
                                                           "0")
                                             << u"・\u007F0"_s;
        QTest::newRow("lead byte before a space") << QByteArray("\xE0 1") << u"・ 1"_s;
    }

    void codesWithoutACharacter()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decoded(bytes), text);
    }

    // Characters the code page has no code for: the near character the system's conversion
    // sends for some of them, "?" for the others.
    void charactersWithoutACode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("U+301C wave dash") << u"\u301C"_s << QByteArray("?");
        QTest::newRow("U+2212 minus sign") << u"\u2212"_s << QByteArray("?");
        QTest::newRow("U+2016 double vertical line") << u"\u2016"_s << QByteArray("?");
        QTest::newRow("U+2014 em dash") << u"\u2014"_s << QByteArray("?");
        QTest::newRow("U+20AC euro sign") << u"\u20AC"_s << QByteArray("?");
        QTest::newRow("U+F86F") << u"\uF86F"_s << QByteArray("?");
        QTest::newRow("U+00A2 cent sign") << u"\u00A2"_s << QByteArray("\x81\x91");
        QTest::newRow("U+00A3 pound sign") << u"\u00A3"_s << QByteArray("\x81\x92");
        QTest::newRow("U+00AC not sign") << u"\u00AC"_s << QByteArray("\x81\xCA");
        QTest::newRow("U+00A5 yen sign") << u"\u00A5"_s << QByteArray("\x5C");
        QTest::newRow("U+00A6 broken bar") << u"\u00A6"_s << QByteArray("\x7C");
        QTest::newRow("U+00E9 e acute") << u"\u00E9"_s << QByteArray("e");
        QTest::newRow("U+3094 hiragana vu") << u"\u3094"_s << QByteArray("\x83\x94");
        // Every character without a code is "?" wherever it stands: after another one, and
        // between coded ones (あ 82 A0, 設 90 DD, ｱ B1, 亜 88 9F).
        QTest::newRow("two wave dashes") << u"\u301C\u301C"_s << QByteArray("??");
        QTest::newRow("em dash, minus sign, euro sign")
            << u"\u2014\u2212\u20AC"_s << QByteArray("???");
        QTest::newRow("mixed with kana, kanji and ASCII")
            << u"あ\u301C設\u2014ｱ\u2212A\u20AC1\u301C\u301C亜"_s
            << QByteArray("\x82\xA0?\x90\xDD?\xB1?A?1??\x88\x9F");
        QTest::newRow("after a near character")
            << u"\u00A2\u2016\u00E9\u2016"_s << QByteArray("\x81\x91?e?");
        QTest::newRow("in a frame") << u"\u0005"
                                       "01\u2212\u00A5ｱ\r\n"_s
                                    << QByteArray("\x05"
                                                  "01?\x5C\xB1\r\n");
    }

    void charactersWithoutACode()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, sent);
        QCOMPARE(toLineBytes(text), sent);
    }

    void aDoubleByteCharacterSplitBetweenReads()
    {
        LineDecoder decoder;
        QCOMPARE(decoder.decode("01\x90"), u"01"_s);
        QCOMPARE(decoder.decode("\xDD\r\n"), u"設\r\n"_s);
        QCOMPARE(decoder.decode("\x90"), QString());
        decoder.reset();
        QCOMPARE(decoder.decode("\xDD"), u"ﾝ"_s);
    }
};

QTEST_GUILESS_MAIN(LineCodePageTest)
#include "tst_line_code_page.moc"
