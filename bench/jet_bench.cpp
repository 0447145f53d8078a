// Times the Jet engine on the largest parameter file a save produces: creating a database and
// writing 310 rows with every text field full, opening it and reading the rows back, and verifying
// the whole file.
// Prints the median of repeated runs in milliseconds. Usage: jet_bench [RUNS]

#include "platform/jet/jet.h"
#include "run_timing.h"
#include "store/param_file_format.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int defaultRuns = 50;
constexpr int rowCount = 310;
const QString& tableName = tandrel::param_file::kTable;

QString fullText(int number, int size, QChar fill)
{
    return QString::number(number).leftJustified(size, fill, true);
}

void writeDatabase(const QString& path)
{
    jet::NewDatabase database;
    jet::NewTable& table = database.createTable(tableName, tandrel::param_file::fields());
    for (int i = 0; i < rowCount; ++i) {
        table.append({fullText(i, 20, u'機'), i, fullText(i, 50, u'名'), fullText(i, 2, u'0'),
                      fullText(i, 2, u'8'), fullText(i, 2, u'1'), QStringLiteral("01"),
                      fullText(i, 6, u'F')});
    }
    database.write(path);
}

std::size_t readDatabase(const QString& path)
{
    return jet::Database::open(path).readTable(tableName).rows.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int runs = runCount(argc, argv, defaultRuns);
    const QTemporaryDir dir;
    const QString path = scratchDatabasePath(dir);
    try {
        const double writeMs = timeRuns(runs, [&] { writeDatabase(path); }).median;
        std::size_t rowsRead = 0;
        const double readMs = timeRuns(runs, [&] { rowsRead = readDatabase(path); }).median;
        std::size_t faults = 0;
        const double verifyMs =
            timeRuns(runs, [&] { faults = jet::verifyDatabase(path).faults.size(); }).median;
        std::printf("create and write %d rows: %.2f ms (median of %d; goal under 20 ms)\n",
                    rowCount, writeMs, runs);
        std::printf("open and read %zu rows:    %.2f ms (median of %d; goal under 20 ms)\n",
                    rowsRead, readMs, runs);
        std::printf("verify the file:           %.2f ms (median of %d; goal well under 20 ms), "
                    "%zu faults\n",
                    verifyMs, runs, faults);
    } catch (const jet::Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
