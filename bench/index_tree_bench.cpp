// Times lookups through, and the verification of, an index of 5,000 to 50,000 text entries built
// as a tree of 100 entries a page (two levels for 5,000 entries, three from 20,000 on), in a table
// of as many rows. A lookup descends the tree, so its time follows the depth, not the entries, for
// the last key (below the tail page of every level) as for any other; the verification reads every
// page and row, so its time per entry stays level.
// Prints medians in milliseconds. Usage: index_tree_bench [RUNS]

#include "jet/index_tree_builder.h"
#include "platform/jet/jet.h"
#include "run_timing.h"

#include <QCoreApplication>

#include <cstdio>
#include <random>

namespace {

constexpr int defaultRuns = 3;
constexpr int lookupsPerRun = 1000;
constexpr std::size_t entriesPerPage = 100;

struct Figures {
    double lookupMs;  // a row picked at random
    double lastKeyMs; // the last row, below the tail of every level
    double verifyMs;
    std::size_t faults;
    std::size_t levels;
};

Figures measure(int entries, int runs)
{
    const jet::test::IndexedDatabase built =
        jet::test::databaseWithIndexTree(entries, {entriesPerPage, true});
    const jet::Database database = jet::Database::fromBytes(built.bytes);
    const QString table = QString::fromLatin1(jet::test::keysTable);
    const QString index = QString::fromLatin1(jet::test::nameIndex);
    std::size_t found = 0;
    const auto lookUp = [&](int row) {
        found += database.findRows(table, index, {jet::test::nameOfRow(row)}).size();
    };
    std::mt19937 random(1);
    std::uniform_int_distribution<int> anyRow(0, entries - 1);
    const int lookups = runs * lookupsPerRun;
    const double lookupMs = timeRuns(lookups, [&] { lookUp(anyRow(random)); }).median;
    const double lastKeyMs = timeRuns(lookups, [&] { lookUp(entries - 1); }).median;
    if (found != 2 * static_cast<std::size_t>(lookups))
        throw jet::Error("a lookup missed its row");
    jet::Verification verification;
    const double verifyMs =
        timeRuns(runs, [&] { verification = jet::verifyDatabase(built.bytes); }).median;
    return {lookupMs, lastKeyMs, verifyMs, verification.faults.size(), built.tree.levels};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int runs = runCount(argc, argv, defaultRuns);
    try {
        for (const int entries : {5000, 20000, 50000}) {
            const Figures figures = measure(entries, runs);
            std::printf("%6d entries, %zu levels: lookup %.4f ms, of the last key %.4f ms (medians "
                        "of %d), verify %.1f ms (median of %d; %.2f us an entry), %zu faults\n",
                        entries, figures.levels, figures.lookupMs, figures.lastKeyMs,
                        runs * lookupsPerRun, figures.verifyMs, runs,
                        1000.0 * figures.verifyMs / entries, figures.faults);
        }
    } catch (const jet::Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
