// The data field that a quick-edit box's decimal text is sent as, and the texts it refuses.

#include "model/quick_boxes.h"

#include <QTest>

using namespace tandrel;

// Feeds texts to quickBoxDataField() and compares the four hexadecimal digits it returns, or the
// lack of a result for a refused text. The accepted rows show the steps: surrounding blanks are
// dropped, a decimal number is rounded to a whole one with halves going to the even neighbour, and
// the result is written as 16 bits. The range from -32768 to 65535 applies to the rounded number.
// It joins the signed and the unsigned 16-bit range, so two different texts can give the same
// field.
class QuickBoxFieldTest : public QObject {
    Q_OBJECT

private slots:
    void field_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field"); // empty: refused
        QTest::newRow("6000") << "6000"
                              << "1770";
        QTest::newRow("12000") << "12000"
                               << "2EE0";
        QTest::newRow("500") << "500"
                             << "01F4";
        QTest::newRow("255") << "255"
                             << "00FF";
        QTest::newRow("0") << "0"
                           << "0000";
        // Negative numbers become two's complement in 16 bits, so -1 gives the same field as
        // 65535.
        QTest::newRow("-1") << "-1"
                            << "FFFF";
        // 8CA0 is 36000 unsigned, and 36000 - 65536 = -29536. The signed form of a large value
        // must lead back to the same field.
        QTest::newRow("-29536 as read back") << "-29536"
                                             << "8CA0";
        QTest::newRow("lowest") << "-32768"
                                << "8000";
        QTest::newRow("highest") << "65535"
                                 << "FFFF";
        QTest::newRow("plus sign and blanks") << " +12 "
                                              << "000C";
        // 2.5 lies midway between 2 and 3 and goes to the even 2, while 3.5 below goes to 4.
        // Rounding halves upward would give 0003 here.
        QTest::newRow("half to even, down") << "2.5"
                                            << "0002";
        QTest::newRow("half to even, up") << "3.5"
                                          << "0004";
        QTest::newRow("above half") << "2.500001"
                                    << "0003";
        QTest::newRow("below half") << "2.4999"
                                    << "0002";
        // Goes to the even -2, and 65536 - 2 = 65534 is FFFE.
        QTest::newRow("negative half") << "-2.5"
                                       << "FFFE";
        QTest::newRow("no whole digits") << ".5"
                                         << "0000";
        QTest::newRow("trailing point") << "7."
                                        << "0007";
        // Over the limit as typed, but 65535 once rounded. Checking the range before rounding
        // would refuse it.
        QTest::newRow("rounds into range") << "65535.4"
                                           << "FFFF";
        // The even neighbour of this half is 65536, one past the limit.
        QTest::newRow("rounds out of range") << "65535.5"
                                             << "";
        QTest::newRow("65536 would wrap to 0000") << "65536"
                                                  << "";
        QTest::newRow("below lowest") << "-32769"
                                      << "";
        QTest::newRow("beyond 32 bits") << "99999999999"
                                        << "";
        QTest::newRow("letters") << "abc"
                                 << "";
        QTest::newRow("trailing letter") << "12a"
                                         << "";
        QTest::newRow("exponent") << "1e3"
                                  << "";
        QTest::newRow("hexadecimal") << "&H10"
                                     << "";
        QTest::newRow("thousands separator") << "1,000"
                                             << "";
        QTest::newRow("two points") << "1.2.3"
                                    << "";
        QTest::newRow("sign alone") << "-"
                                    << "";
        // At least one digit is needed: ".5" and "7." pass, the point by itself does not.
        QTest::newRow("point alone") << "."
                                     << "";
        QTest::newRow("blank") << " "
                               << "";
        // QChar::isDigit() is true for these characters as well, so a check built on it would let
        // them through.
        QTest::newRow("full-width digits") << "６０"
                                           << "";
    }
    void field()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        // Turns a refusal into an empty string, which compares equal to the empty field column of
        // the refused rows.
        QCOMPARE(quickBoxDataField(text).value_or(QString()), field);
    }
};

QTEST_GUILESS_MAIN(QuickBoxFieldTest)
#include "tst_quick_box_field.moc"
