// The differences between two value tables.

#include "cli_model/value_differences.h"

#include <QTest>

#include <memory>

using namespace tandrel;

class ValueDifferencesTest : public QObject {
    Q_OBJECT

private slots:
    void equalTablesHaveNone()
    {
        auto left = std::make_unique<ValueTable>();
        auto right = std::make_unique<ValueTable>();
        QVERIFY(valueDifferences(*left, *right).empty());
        left->set(4, 0, QStringLiteral("1770"));
        right->set(4, 0, QStringLiteral("1770"));
        QVERIFY(valueDifferences(*left, *right).empty());
    }

    // A changed value, a value on one side only (either side), a cell with the same number in
    // another link range, and a case difference, which is a difference of the texts.
    void eachDifferingCellOnceInOrder()
    {
        auto left = std::make_unique<ValueTable>();
        auto right = std::make_unique<ValueTable>();
        left->set(991, 9, QStringLiteral("0001"));
        left->set(7, 0, QStringLiteral("01F4"));
        right->set(7, 0, QStringLiteral("01F5"));
        right->set(7, 1, QStringLiteral("01F4"));
        left->set(0, 0, QStringLiteral("00ff"));
        right->set(0, 0, QStringLiteral("00FF"));

        const std::vector<ValueDifference> found = valueDifferences(*left, *right);
        QCOMPARE(found.size(), std::size_t(4));
        const auto row = [&](std::size_t i) {
            return QStringLiteral("%1/%2 %3|%4")
                .arg(found[i].number)
                .arg(found[i].linkRange)
                .arg(found[i].left, found[i].right);
        };
        QCOMPARE(row(0), QStringLiteral("0/0 00ff|00FF"));
        QCOMPARE(row(1), QStringLiteral("7/0 01F4|01F5"));
        QCOMPARE(row(2), QStringLiteral("7/1 |01F4"));
        QCOMPARE(row(3), QStringLiteral("991/9 0001|"));
    }
};

QTEST_GUILESS_MAIN(ValueDifferencesTest)
#include "tst_value_differences.moc"
