// tandrel-file: looks into a parameter file from the command line, with the reader of the window.
//   tandrel-file show FILE.mdb    the rows as CSV (UTF-8)
//   tandrel-file check FILE.mdb   whether the window can open the file and it is undamaged
//   tandrel-file verify FILE.mdb  whether the file is a sound Jet 4.0 database, with every fault
//   tandrel-file export FILE.mdb [-o OUT] [--format csv|json]   the file as text
//   tandrel-file import FILE.csv -o FILE.mdb                    a file from that text

#include "binary_output.h"
#include "exit_code.h"
#include "param_file_csv.h"

#include "cli_model/shown_text.h"
#include "english/param_file_english.h"
#include "platform/jet/jet.h"
#include "program_version.h"
#include "store/param_file_reader.h"
#include "text_commands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

using namespace tandrel;

constexpr char kUsageText[] =
    "usage: tandrel-file show FILE.mdb    print the rows of a parameter file as CSV (UTF-8)\n"
    "       tandrel-file check FILE.mdb   tell whether the window can open the file and the\n"
    "                                     engine's check of the whole file (verify) finds no\n"
    "                                     fault; tandrel-cli uses such files only\n"
    "       tandrel-file verify FILE.mdb  check the whole Jet database: pages, usage maps, every\n"
    "                                     column of every row, long values, row counts and every\n"
    "                                     index; one line per fault\n"
    "       tandrel-file export FILE.mdb [-o OUT] [--format csv|json]\n"
    "                                     write the parameter file as text (UTF-8) to OUT or to\n"
    "                                     standard output; csv (the default) is what show prints\n"
    "       tandrel-file import FILE.csv -o FILE.mdb\n"
    "                                     build a parameter file from that csv: the same rows in\n"
    "                                     the same order\n"
    "\n"
    "CSV: a header line with the eight field names, then one line per row in the file's\n"
    "order. Texts are quoted (\"\" is an empty text), an empty unquoted field is a null, the\n"
    "parameter number is a whole number. Import takes the columns in any order, UTF-8 with or\n"
    "without a byte-order mark, lines ending in LF or CR LF, and refuses, naming the line, what\n"
    "the file cannot hold or the window would not open: a missing column, a parameter number\n"
    "that is no whole number, a link range that is no number, a text longer than its field, a\n"
    "value that is none (a value is four upper-case hexadecimal digits) in a row the open\n"
    "would load.\n"
    "\n"
    "JSON: {\"station\": ..., \"parameters\": [...]}. \"station\" is the station field (局番)\n"
    "of the first row. \"parameters\" holds one object per row in the file's order, with the\n"
    "fields as stored (a text as a string, a number as a number, a null as null): \"group\"\n"
    "(機能), \"number\" (ﾊﾟﾗﾒｰﾀ), \"name\" (名称), \"readCode\" (読出), \"writeCode\" (書込),\n"
    "\"linkRange\" (ﾘﾝｸﾊﾟﾗﾒｰﾀ), \"value\" (設定値); \"station\" only in a row whose station\n"
    "differs from the first row's; and \"decimal\", the value as the window's receive log shows\n"
    "it, as a string (\"0100\" for 0064, \"9999\" for FFFF, six digits for Pr.37 in link range\n"
    "0; null for a row without a value).\n"
    "\n"
    "Parameter files in git: a .gitattributes line \"*.mdb diff=tandrel-mdb\" and\n"
    "git config diff.tandrel-mdb.textconv \"tandrel-file export\" make git diff show rows.\n"
    "\n"
    "Exit status: show, check, verify: 0 the file can be opened (verify: is sound), 1 it cannot\n"
    "(verify: has faults), 2 wrong usage. export, import: 0 done, 2 wrong usage, a file that\n"
    "cannot be read or a csv that is not one (the message names the line); nothing is then\n"
    "written and no file is replaced. tandrel-file --version prints the version.\n";

int verify(const QString& path, QTextStream& out)
{
    const jet::Verification verification = jet::verifyDatabase(path);
    for (const QString& fault : verification.faultLines())
        out << printable(path + QStringLiteral(": ") + fault) << '\n';
    out << printable(path + QStringLiteral(": ") + verification.summary()) << '\n';
    return verification.faults.empty() ? kOk : kRefused;
}

} // namespace

int main(int argc, char* argv[])
{
    useBinaryOutput();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1
        && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        out << kUsageText;
        return kOk;
    }
    if (args.size() == 1 && args[0] == QLatin1String("--version")) {
        out << "tandrel-file " << kProgramVersion << '\n';
        return kOk;
    }
    const QString command = args.value(0);
    if (command == QLatin1String("export"))
        return exportParamFile(args.mid(1), err);
    if (command == QLatin1String("import"))
        return importParamFile(args.mid(1), err);
    if (args.size() != 2
        || (command != QLatin1String("show") && command != QLatin1String("check")
            && command != QLatin1String("verify"))) {
        err << kUsageText;
        return kFailed;
    }

    const QString& path = args[1];
    if (command == QLatin1String("verify"))
        return verify(path, out);
    if (!QFileInfo(path).isFile()) {
        err << "tandrel-file: " << printable(path) << ": no such file\n";
        return kRefused;
    }
    // Only the check runs the engine's check of the whole file too; show prints what the open
    // reads.
    const ParamFileRead read =
        command == QLatin1String("check") ? readVerifiedParamFile(path) : readParamFile(path);
    if (!read.content) {
        err << "tandrel-file: " << printable(english::unopenableFileText(path, read.refusal))
            << '\n';
        return kRefused;
    }

    const ParamFileContent& content = *read.content;
    if (command == QLatin1String("show")) {
        out << paramFileCsv(content.table);
        return kOk;
    }
    const std::size_t rows = content.table.rows.size();
    const std::size_t replaced = rows - std::size_t(content.passedOver) - content.cells.size();
    out << printable(path) << ": can be opened: " << counted(qsizetype(rows), "row", "rows") << ", "
        << counted(qsizetype(content.cells.size()), "value", "values") << " to load, "
        << counted(content.passedOver, "row", "rows") << " passed over, "
        << counted(qsizetype(replaced), "row", "rows")
        << " replaced by a later row for the same cell\n";
    return kOk;
}
