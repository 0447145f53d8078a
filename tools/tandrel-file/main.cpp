// tandrel-file: looks into a parameter file from the command line, with the reader of the window.
//   tandrel-file show FILE.mdb    the rows as CSV (UTF-8)
//   tandrel-file check FILE.mdb   whether the window can open the file
//   tandrel-file verify FILE.mdb  whether the file is a sound Jet 4.0 database, with every fault

#include "param_file_csv.h"

#include "english/param_file_english.h"
#include "platform/jet/jet.h"
#include "store/param_file_reader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

enum ExitCode { kOk = 0, kRefused = 1, kUsage = 2 };

constexpr char kUsageText[] =
    "usage: tandrel-file show FILE.mdb    print the rows of a parameter file as CSV (UTF-8)\n"
    "       tandrel-file check FILE.mdb   tell whether the window can open the file\n"
    "       tandrel-file verify FILE.mdb  check the whole Jet database: pages, usage maps, row\n"
    "                                     counts and every index; one line per fault\n"
    "Exit status: 0 the file can be opened (verify: is sound), 1 it cannot (verify: has faults),\n"
    "2 wrong usage.\n";

int verify(const QString& path, QTextStream& out)
{
    const jet::Verification verification = jet::verifyDatabase(path);
    for (const QString& fault : verification.faultLines())
        out << path << ": " << fault << '\n';
    out << path << ": " << verification.summary() << '\n';
    return verification.faults.empty() ? kOk : kRefused;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1
        && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        out << kUsageText;
        return kOk;
    }
    const QString command = args.value(0);
    if (args.size() != 2
        || (command != QLatin1String("show") && command != QLatin1String("check")
            && command != QLatin1String("verify"))) {
        err << kUsageText;
        return kUsage;
    }

    const QString& path = args[1];
    if (command == QLatin1String("verify"))
        return verify(path, out);
    if (!QFileInfo(path).isFile()) {
        err << "tandrel-file: " << path << ": no such file\n";
        return kRefused;
    }
    const tandrel::ParamFileRead read = tandrel::readParamFile(path);
    if (!read.content) {
        err << "tandrel-file: " << path << ": not a parameter file the window can open: "
            << tandrel::english::openRefusalText(read.refusal) << '\n';
        return kRefused;
    }

    const tandrel::ParamFileContent& content = *read.content;
    if (command == QLatin1String("show")) {
        out << tandrel::paramFileCsv(content.table);
        return kOk;
    }
    const std::size_t rows = content.table.rows.size();
    const std::size_t replaced = rows - std::size_t(content.passedOver) - content.cells.size();
    out << path << ": can be opened: " << rows << " rows, " << content.cells.size()
        << " values to load, " << content.passedOver << " rows passed over, " << replaced
        << " rows replaced by a later row for the same cell\n";
    return kOk;
}
