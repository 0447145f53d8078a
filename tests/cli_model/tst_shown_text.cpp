// Outside text as the command-line tools show it: the escapes of what cannot be seen, the columns
// a text takes on a terminal and its cut to a width, counts with their nouns.

#include "cli_model/shown_text.h"

#include <QTest>

using namespace tandrel;

class ShownTextTest : public QObject {
    Q_OBJECT

private slots:
    void printableEscapesWhatCannotBeSeen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain ASCII") << "Pr.7 01F4 ~!"
                                     << "Pr.7 01F4 ~!";
        QTest::newRow("spaces stay") << "a b\u3000c\u00A0d"
                                     << "a b\u3000c\u00A0d";
        QTest::newRow("Japanese and half-width katakana") << "加速時間 ﾘﾝｸﾊﾟﾗﾒｰﾀ"
                                                          << "加速時間 ﾘﾝｸﾊﾟﾗﾒｰﾀ";
        QTest::newRow("C0 controls") << QStringLiteral("\x05"
                                                       "01\r\n\t\x1b[2J")
                                     << "\\x0501\\x0d\\x0a\\x09\\x1b[2J";
        QTest::newRow("NUL") << QString(QChar(0)) << "\\x00";
        QTest::newRow("DEL") << "a\x7F"
                             << "a\\x7f";
        QTest::newRow("C1 controls") << "\u0080\u0085\u009B"
                                     << "\\u0080\\u0085\\u009b";
        QTest::newRow("format characters") << "a\u200Bb\u202Ec\uFEFF\u00AD"
                                           << "a\\u200bb\\u202ec\\ufeff\\u00ad";
        QTest::newRow("line and paragraph separators") << "\u2028\u2029"
                                                       << "\\u2028\\u2029";
        QTest::newRow("private use") << "\uE000\uF8FF"
                                     << "\\ue000\\uf8ff";
        QTest::newRow("private use beyond the basic plane")
            << QString::fromUcs4(U"\U000F0000\U0010FFFD") << "\\U000f0000\\U0010fffd";
        QTest::newRow("unassigned") << "\u0378"
                                    << "\\u0378";
        QTest::newRow("lone surrogates")
            << QString(QChar(0xD800)) + QLatin1Char('x') + QChar(0xDFFF) + QChar(0xDC00)
            << "\\ud800x\\udfff\\udc00";
        QTest::newRow("a character beyond the basic plane stays")
            << QString::fromUcs4(U"\U0001F600\U00020B9F")
            << QString::fromUcs4(U"\U0001F600\U00020B9F");
        QTest::newRow("a backslash stays") << "C:\\x05"
                                           << "C:\\x05";
    }
    void printableEscapesWhatCannotBeSeen()
    {
        QFETCH(QString, text);
        QTEST(printable(text), "shown");
        QCOMPARE(printable(printable(text)), printable(text));
    }

    void columnsOnATerminal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("ASCII") << "[####......] 3/201" << 18;
        QTest::newRow("kanji and kana take two") << "加速時間かな" << 12;
        QTest::newRow("half-width katakana take one") << "ﾘﾝｸﾊﾟﾗﾒｰﾀ" << 9;
        QTest::newRow("full-width forms take two") << "ＡＢ１" << 6;
        QTest::newRow("a combining mark takes none") << "e\u0301" << 1;
        QTest::newRow("beyond the basic plane") << QString::fromUcs4(U"\U00020B9Fa") << 3;
    }
    void columnsOnATerminal()
    {
        QFETCH(QString, text);
        QTEST(terminalColumns(text), "columns");
    }

    // The progress line's cut: never more columns than given, never half a character, and as
    // much of the start as fits.
    void fitToColumnsKeepsTheStartThatFits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("fitted");
        const QString line = QStringLiteral(
            "[##########..........] 97/201 station 01 Pr.7 (link range 0, 加速時間)");
        QTest::newRow("fits whole") << line << 79 << line;
        QTest::newRow("exactly") << line << terminalColumns(line) << line;
        QTest::newRow("cut in ASCII") << line << 40 << "[##########..........] 97/201 station 01";
        QTest::newRow("a wide character that does not fit is left out")
            << line << 62 << "[##########..........] 97/201 station 01 Pr.7 (link range 0, ";
        QTest::newRow("a wide character that fits")
            << line << 63 << "[##########..........] 97/201 station 01 Pr.7 (link range 0, 加";
        QTest::newRow("half-width katakana") << "ﾘﾝｸﾊﾟﾗﾒｰﾀ" << 4 << "ﾘﾝｸﾊ";
        QTest::newRow("a combining mark stays with its letter") << "ae\u0301b" << 2 << "ae\u0301";
        QTest::newRow("a surrogate pair is not split")
            << QString::fromUcs4(U"a\U00020B9F") << 2 << "a";
        QTest::newRow("no columns") << line << 0 << "";
        QTest::newRow("a negative width") << line << -1 << "";
    }
    void fitToColumnsKeepsTheStartThatFits()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        const QString fitted = fitToColumns(text, columns);
        QTEST(fitted, "fitted");
        QVERIFY(terminalColumns(fitted) <= std::max(columns, 0));
    }

    void countsTakeTheirNounInTheRightNumber()
    {
        QCOMPARE(counted(0, "parameter", "parameters"), QStringLiteral("0 parameters"));
        QCOMPARE(counted(1, "parameter", "parameters"), QStringLiteral("1 parameter"));
        QCOMPARE(counted(2, "station", "stations"), QStringLiteral("2 stations"));
        QCOMPARE(counted(195, "entry", "entries"), QStringLiteral("195 entries"));
    }
};

QTEST_MAIN(ShownTextTest)
#include "tst_shown_text.moc"
