// The parameter catalogue: its rows, their codes and link ranges from the parameter blocks, the
// ranges the parameter file walks, the lookup, and its agreement with the requests of the read.

#include "model/param_catalogue.h"
#include "model/quick_boxes.h"
#include "params/transfer_plan.h"
#include "support/complete_read.h"

#include <QTest>

#include <algorithm>

using namespace tandrel;

// Compares the catalogue with expectations written out here and, at the end, with the plan of the
// read and the quick boxes. catalogueRows() supplies the rows, findCatalogueRow() looks one up by
// number, and blockOf() leads from a row to the block that decides its link range and its read and
// write codes. Qt Test runs a function ending in _data first and then calls the test of the same
// name once for each row of that table. The tests share no state, so they can be run singly or in
// another order.
class ParamCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void everyRowLiesInTheRangeOfItsLinkRange()
    {
        // The number 141 is the sum of the row counts in the range table further down: 77 + 22 +
        // 29 + 4 + 5 + 4. Adding or removing a catalogue row means changing both places.
        const auto rows = catalogueRows();
        QCOMPARE(rows.size(), std::size_t(141));
        // Starts below the lowest number, so that row 0 passes the strict comparison. Strict means
        // that a number listed twice fails just as a wrong order does.
        int previous = -1;
        for (const CatalogueRow& row : rows) {
            QVERIFY2(row.number > previous, qPrintable(QString::number(row.number)));
            previous = row.number;
            const auto ranges = catalogueRanges();
            const auto range =
                std::find_if(ranges.begin(), ranges.end(),
                             [&](const CatalogueRange& r) { return r.contains(row.number); });
            // Has to come before the next comparison: a failing QVERIFY2 leaves the function, so
            // the end iterator is never dereferenced.
            QVERIFY2(range != ranges.end(), qPrintable(QString::number(row.number)));
            QCOMPARE(blockOf(row).linkRange, range->linkRange);
            QVERIFY(row.group.size() <= 20);
            QVERIFY(row.name.size() <= 50);
        }
    }

    void rangesInSavingOrderWithTheirRows_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("linkRange");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("unlisted");
        // Both ends are included: span(85, 89) gives the five numbers 85, 86, 87, 88 and 89.
        const auto span = [](int from, int to) {
            QList<int> numbers;
            for (int n = from; n <= to; ++n)
                numbers << n;
            return numbers;
        };
        // 0 to 96 are 97 numbers. Ten single ones and two spans of five have no row, which leaves
        // 77.
        QTest::newRow("0 to 96") << 0 << 0 << 96 << 0 << 77
                                 << QList<int>{17, 28, 40, 49, 50, 51, 53, 64, 76, 81}
                                        + span(85, 89) + span(91, 95);
        // 40 numbers less 3 + 10 + 3 + 2 without a row leaves 22.
        QTest::newRow("117 to 156")
            << 1 << 117 << 156 << 1 << 22
            << span(125, 127) + span(135, 144) + span(147, 149) + QList<int>{154, 155};
        // 92 numbers less 10 + 1 + 3 + 6 + 39 + 3 + 1 = 63 without a row leaves 29.
        QTest::newRow("160 to 251")
            << 2 << 160 << 251 << 2 << 29
            << span(161, 170) + QList<int>{172} + span(177, 179) + span(184, 189) + span(193, 231)
                   + span(241, 243) + QList<int>{248};
        QTest::newRow("338 to 342") << 3 << 338 << 342 << 3 << 4 << QList<int>{341};
        // Link range 1 comes a second time here, after 117 to 156. A link range therefore does not
        // identify a catalogue range, which is why the table goes by index.
        QTest::newRow("900 to 905") << 4 << 900 << 905 << 1 << 5 << QList<int>{901};
        // Only the two numbers at each end have a row: 922, 923, 990 and 991.
        QTest::newRow("922 to 991") << 5 << 922 << 991 << 9 << 4 << span(924, 989);
    }
    void rangesInSavingOrderWithTheirRows()
    {
        QFETCH(int, index);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, linkRange);
        QFETCH(int, rows);
        QFETCH(QList<int>, unlisted);
        // Guards the indexing below: with fewer ranges the test ends here instead of reading past
        // the last one.
        QCOMPARE(catalogueRanges().size(), std::size_t(6));
        const CatalogueRange& range = catalogueRanges()[std::size_t(index)];
        QCOMPARE(range.first, first);
        QCOMPARE(range.last, last);
        QCOMPARE(range.linkRange, linkRange);

        int listed = 0;
        for (int n = first; n <= last; ++n) {
            const CatalogueRow* row = findCatalogueRow(n);
            // Works in both directions: a number missing from the catalogue must be in the
            // unlisted column, and a number in that column must not have a row.
            QCOMPARE(row == nullptr, unlisted.contains(n));
            listed += row != nullptr;
        }
        // Ties the numbers walked to the written row count, and so to the total of 141 in the
        // first test.
        QCOMPARE(listed, rows);
    }

    // In these rows the read code is the number less its block's offset, as two hexadecimal
    // digits, and the write code is 80 hexadecimal more. Number 96 gives 60 and E0; 117 gives 11
    // hexadecimal, which is 17, so its offset is 100.
    void tellingRows_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("write");
        QTest::newRow("0") << 0 << "00"
                           << "80";
        QTest::newRow("96") << 96 << "60"
                            << "E0";
        QTest::newRow("117") << 117 << "11"
                             << "91";
        // The same codes as for number 0. Only the link range, 2 here and 0 there, tells the two
        // parameters apart.
        QTest::newRow("160") << 160 << "00"
                             << "80";
        QTest::newRow("192") << 192 << "20"
                             << "A0";
        // 232 - 192 = 40, which is 28 hexadecimal. Number 192 just above has the code 20, 32 in
        // decimal, and so the offset 160: one link range can hold blocks with different offsets.
        QTest::newRow("232 uses offset 192") << 232 << "28"
                                             << "A8";
        QTest::newRow("251") << 251 << "3B"
                             << "BB";
        QTest::newRow("338") << 338 << "26"
                             << "A6";
        // 900 - 808 = 92, which is 5C hexadecimal; 905 gives 97, or 61, with the same offset.
        QTest::newRow("900") << 900 << "5C"
                             << "DC";
        QTest::newRow("905") << 905 << "61"
                             << "E1";
        QTest::newRow("922") << 922 << "16"
                             << "96";
        QTest::newRow("991") << 991 << "5B"
                             << "DB";
    }
    void tellingRows()
    {
        QFETCH(int, number);
        QFETCH(QString, read);
        QFETCH(QString, write);
        const CatalogueRow* row = findCatalogueRow(number);
        QVERIFY(row);
        QCOMPARE(readCode(blockOf(*row), number), read);
        QCOMPARE(writeCode(blockOf(*row), number), write);
    }

    void textsAsTheInverterNamesThem_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("linkRange");
        QTest::newRow("half-width katakana") << 0 << "基本機能"
                                             << "ﾄﾙｸﾌﾞｰｽﾄ" << 0;
        QTest::newRow("parameter 4") << 4 << "基本機能"
                                     << "3速設定(高速)" << 0;
        // U+FF5E looks much like the wave dash U+301C but does not compare equal to it, so it is
        // written as an escape. The escape takes exactly four digits, and the 5 after it is text.
        QTest::newRow("full-width tilde") << 73 << "動作選択機能"
                                          << "0\uFF5E5V.0\uFF5E10V選択" << 0;
        QTest::newRow("slashes") << 75 << "動作選択機能"
                                 << "ﾘｾｯﾄ選択/PU抜け検出/PU停止選択" << 0;
        QTest::newRow("station number") << 117 << "通信機能"
                                        << "局番" << 1;
        QTest::newRow("katakana middle dot") << 124 << "通信機能"
                                             << "CR\u30FBLF有無選択" << 1;
        QTest::newRow("group returns in range 1") << 145 << "付加機能"
                                                  << "ﾊﾟﾗﾒｰﾀﾕﾆｯﾄ言語切換" << 1;
        QTest::newRow("dots") << 192 << "端子割付機能"
                              << "A.B.C端子機能選択" << 2;
        QTest::newRow("hyphen") << 240 << "補助機能"
                                << "Soft-PWM設定" << 2;
        QTest::newRow("brackets in range 3") << 342 << "計算機ﾘﾝｸ機能"
                                             << "E2PROM書込有無(400Vｸﾗｽ)" << 3;
        // Shares its group text with number 991 but not the link range, so the group cannot stand
        // in for the range.
        QTest::newRow("900 in range 1") << 900 << "校正機能"
                                        << "FM端子校正" << 1;
        QTest::newRow("last") << 991 << "校正機能"
                              << "LCDｺﾝﾄﾗｽﾄ" << 9;
    }
    void textsAsTheInverterNamesThem()
    {
        QFETCH(int, number);
        QFETCH(QString, group);
        QFETCH(QString, name);
        QFETCH(int, linkRange);
        const CatalogueRow* row = findCatalogueRow(number);
        QVERIFY(row);
        QCOMPARE(row->group.toString(), group);
        QCOMPARE(row->name.toString(), name);
        QCOMPARE(blockOf(*row).linkRange, linkRange);
    }

    void numbersWithoutRowFindNothing()
    {
        // Covers a number below the first row, gaps inside ranges (17, 161, 341, 901, 924), the
        // numbers just past a range (97, 157, 252, 992) and larger ones.
        for (int number : {-1, 17, 97, 157, 161, 252, 341, 901, 924, 992, 999, 1000})
            QVERIFY2(!findCatalogueRow(number), qPrintable(QString::number(number)));
    }

    // The parameter file names each row with the code the read asks for it with.
    void theReadAsksForEveryRowWithItsCode()
    {
        const TransferPlan plan = readPlan();
        for (const CatalogueRow& row : catalogueRows()) {
            const auto item = std::find_if(plan.begin(), plan.end(), [&](const TransferItem& i) {
                // The kind is compared too, so that an item of another kind with the same number
                // is not taken for the request.
                return i.kind == TransferItem::Kind::ParameterRequest && i.number == row.number;
            });
            QVERIFY2(item != plan.end(), qPrintable(QString::number(row.number)));
            // The expected code comes from the blocks of the test support, not from blockOf(), so
            // that the catalogue is not checked against itself.
            const auto block = std::find_if(
                std::begin(testing::kReadBlocks), std::end(testing::kReadBlocks),
                [&](const auto& b) { return row.number >= b.first && row.number <= b.last; });
            QVERIFY2(block != std::end(testing::kReadBlocks),
                     qPrintable(QString::number(row.number)));
            QCOMPARE(item->linkRange, block->linkRange);
            // The two-digit format keeps the leading zero: a difference of 0 must read 00, not 0.
            QCOMPARE(item->text, QString::asprintf("%02X", row.number - block->offset));
        }
    }

    // The quick write selects kQuickLinkRange and codes each box's parameter by its block.
    void quickBoxParametersLieInTheQuickLinkRange()
    {
        for (const QuickBox& box : kQuickBoxes) {
            const ParameterBlock* block = findParameterBlock(box.parameter);
            // findParameterBlock() returns a pointer; a box whose parameter has no block fails
            // here, before the pointer is used.
            QVERIFY(block);
            QCOMPARE(block->linkRange, kQuickLinkRange);
        }
    }
};

QTEST_GUILESS_MAIN(ParamCatalogueTest)
#include "tst_param_catalogue.moc"
