// tandrel-file: looks into a parameter file from the command line, with the reader of the window.
//   tandrel-file show FILE.mdb    the rows as CSV (UTF-8), each value with its number
//   tandrel-file check FILE.mdb   whether the window can open the file and it is undamaged
//   tandrel-file verify FILE.mdb  whether the file is a sound Jet 4.0 database, with every fault
//   tandrel-file export FILE.mdb [-o OUT] [--format csv|json]   the file as text
//   tandrel-file import FILE.csv -o FILE.mdb                    a file from that text (or .json)
//   tandrel-file describe [-o FILE [--overwrite]]               the parameter description

#include "binary_output.h"
#include "command_options.h"
#include "describe_command.h"
#include "description_option.h"
#include "exit_code.h"
#include "param_file_csv.h"

#include "cli_model/shown_text.h"
#include "english/param_file_english.h"
#include "parameter_description/value_number.h"
#include "platform/jet/jet.h"
#include "program_version.h"
#include "store/param_file_reader.h"
#include "text_commands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

using namespace tandrel;

// Goes to standard output when asked for and to standard error after wrong usage. Its examples
// work out as follows: 1770 is hexadecimal for 6000, and 6000 steps of 0.01 Hz are 60.00 Hz; the
// other way round, 50.00 is 5000 steps, which is 1388. A change to a command's options, its output
// or its exit codes has to be carried into this text by hand.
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
    "                                     build a parameter file from that csv (or json, named\n"
    "                                     .json): the same rows in the same order; an OUT that\n"
    "                                     holds them already is left untouched\n"
    "       tandrel-file describe [-o FILE [--overwrite]]\n"
    "                                     write the parameter description as csv, to be completed\n"
    "                                     from the drive's manual; an existing FILE is replaced\n"
    "                                     only with --overwrite\n"
    "show, check, export and import take --parameters FILE, the parameter description; without\n"
    "it they take parameters.csv in ~/.config/Tandrel (or $XDG_CONFIG_HOME/Tandrel) when it is\n"
    "there.\n"
    "\n"
    "CSV: a header line with the eight field names and \"number\", then one line per row in the\n"
    "file's order. Texts are quoted (\"\" is an empty text), an empty unquoted field is a null,\n"
    "the parameter number is a whole number. \"number\" is the row's value as a number: without\n"
    "a parameter description as the window's receive log shows it (\"0100\" for 0064, \"9999\"\n"
    "for FFFF), with one in the described unit (\"60.00 Hz\" for 1770 in steps of 0.01 Hz), read\n"
    "as unsigned 16 bits unless described signed. Import takes the columns in any order,\n"
    "\"number\" may be left out, UTF-8 with or without a byte-order mark, lines ending in LF or\n"
    "CR LF, and refuses, naming the line, what the file cannot hold or the window would not\n"
    "open: a missing column, a parameter number that is no whole number, a link range that is no\n"
    "number, a text longer than its field, a value that is none (a value is four upper-case\n"
    "hexadecimal digits) in a row the open would load. In a row of a catalogue parameter the\n"
    "value is 設定値 or, where that is empty, the number (in the described unit, with or without\n"
    "it: 50.00 in steps of 0.01 is 1388); the two disagreeing, a number 16 bits cannot hold and,\n"
    "with a description, a value outside its limits are refused too, every such row listed.\n"
    "\n"
    "JSON: {\"station\": ..., \"parameters\": [...]}. \"station\" is the station field (局番)\n"
    "of the first row. \"parameters\" holds one object per row in the file's order, with the\n"
    "fields as stored (a text as a string, a number as a number, a null as null): \"group\"\n"
    "(機能), \"number\" (ﾊﾟﾗﾒｰﾀ), \"name\" (名称), \"readCode\" (読出), \"writeCode\" (書込),\n"
    "\"linkRange\" (ﾘﾝｸﾊﾟﾗﾒｰﾀ), \"value\" (設定値); \"station\" only in a row whose station\n"
    "differs from the first row's; \"decimal\", the value as the window's receive log shows it,\n"
    "as a string (\"0100\" for 0064, \"9999\" for FFFF, six digits for Pr.37 in link range 0;\n"
    "null for a row without a value); and \"valueNumber\", the csv's \"number\".\n"
    "\n"
    "Parameter description: a csv with the columns number, link range, group, name (as the\n"
    "catalogue has them), unit, scale (one step of the value in the unit, e.g. 0.01), signed\n"
    "(yes or no), minimum, maximum, default (in the unit) and note; all but the first four may\n"
    "be left out or empty. describe writes every catalogue parameter with the units the\n"
    "window's quick panel shows (Pr.4, 5 and 26 in 0.01 Hz, Pr.7 and 8 in 0.01 s). A row that\n"
    "names no catalogue parameter, a unit without a scale, a minimum above its maximum, a limit\n"
    "16 bits cannot hold are refused, each naming its line. With a description check refuses a\n"
    "value outside its limits.\n"
    "\n"
    "Parameter files in git: a .gitattributes line \"*.mdb diff=tandrel-mdb\" and\n"
    "git config diff.tandrel-mdb.textconv \"tandrel-file export\" make git diff show rows.\n"
    "\n"
    "Exit status: show, check, verify: 0 the file can be opened (verify: is sound), 1 it cannot\n"
    "(verify: has faults), 2 wrong usage, a description that cannot be used or (check) a value\n"
    "outside its limits. export, import, describe: 0 done, 2 wrong usage, a file that cannot be\n"
    "read or a csv that is not one (the message names the line); nothing is then written and no\n"
    "file is replaced. tandrel-file --version prints the version.\n";

// Prints the faults first and the summary as the last line, which is there for a sound file too.
// The exit code depends on the faults alone.
int verify(const QString& path, QTextStream& out)
{
    const jet::Verification verification = jet::verifyDatabase(path);
    for (const QString& fault : verification.faultLines())
        out << printable(path + QStringLiteral(": ") + fault) << '\n';
    out << printable(path + QStringLiteral(": ") + verification.summary()) << '\n';
    return verification.faults.empty() ? kOk : kRefused;
}

} // namespace

// Answers help and version, hands export, import and describe to functions that read their own
// arguments, and deals with show, check and verify itself. For show and check the order is:
// options, the file's presence, description, reading, then the output. The first stage that fails
// sets the exit code.
int main(int argc, char* argv[])
{
    useBinaryOutput();
    QCoreApplication app(argc, argv);
    // Both streams hold text back and write it out at the latest when they are destroyed. main is
    // therefore left by return; a call of exit() would skip that and could lose output.
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList args = app.arguments().mid(1);
    // Help counts only as the sole argument. With anything behind it, it is taken for an unknown
    // command below, and the usage goes to standard error with exit code 2.
    if (args.size() == 1
        && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        out << kUsageText;
        return kOk;
    }
    if (args.size() == 1
        && (args[0] == QLatin1String("--version") || args[0] == QLatin1String("-V"))) {
        out << "tandrel-file " << kProgramVersion << '\n';
        return kOk;
    }
    // value(0) gives an empty text when there are no arguments, where args[0] would be out of
    // range. The empty text matches no command and ends at the usage.
    const QString command = args.value(0);
    if (command == QLatin1String("export"))
        return exportParamFile(args.mid(1), err);
    if (command == QLatin1String("import"))
        return importParamFile(args.mid(1), err);
    if (command == QLatin1String("describe"))
        return describeParameters(args.mid(1), err);
    CommandOptions options;
    // The command is tested first, so the options of an unknown one are not read.
    // readCommandOptions gives a text when something is wrong, which counts as true here; the text
    // itself is not shown, the usage stands in for it. --parameters is refused for verify, which
    // uses no description.
    if ((command != QLatin1String("show") && command != QLatin1String("check")
         && command != QLatin1String("verify"))
        || readCommandOptions(args.mid(1), {.parameters = command != QLatin1String("verify")},
                              options)) {
        err << kUsageText;
        return kFailed;
    }

    const QString& path = options.input;
    // Leaves before the test for a file and before the description is loaded, so for a path that
    // does not exist the answer is the one verifyDatabase gives.
    if (command == QLatin1String("verify"))
        return verify(path, out);
    // A missing file is 1, a file that cannot be opened, and not 2, which is kept for wrong usage,
    // a bad description and values outside their limits.
    if (!QFileInfo(path).isFile()) {
        err << "tandrel-file: " << printable(path) << ": no such file\n";
        return kRefused;
    }
    std::optional<ParameterDescription> description;
    // Loaded before the parameter file is read, so a description that cannot be used ends the
    // command with 2 whatever state that file is in. No description at all is no failure:
    // `description` stays empty and the limits are not checked.
    if (!loadDescription(options.parameters, err, description))
        return kFailed;
    // Only the check runs the engine's check of the whole file too; show prints what the open
    // reads.
    const ParamFileRead read =
        command == QLatin1String("check") ? readVerifiedParamFile(path) : readParamFile(path);
    // Without content there is only the reason for the refusal, so nothing below may touch
    // read.content before this test.
    if (!read.content) {
        err << "tandrel-file: " << printable(english::unopenableFileText(path, read.refusal))
            << '\n';
        return kRefused;
    }

    const ParamFileContent& content = *read.content;
    // Prints the table, with the rows the open passes over or replaces, and does not look at the
    // limits; those are for check. A null description makes the csv show the numbers without
    // units.
    if (command == QLatin1String("show")) {
        out << paramFileCsv(content.table, description ? &*description : nullptr);
        return kOk;
    }
    if (description) {
        // Kept as a flag so that the loop goes through all cells and names each breach in one run.
        // Only the cells to load are looked at, so a value in a row that is passed over or
        // replaced by a later one is not held against the file.
        bool within = true;
        for (const LoadedCell& cell : content.cells) {
            if (const std::optional<QString> breach =
                    limitBreach(*description, cell.number, cell.linkRange, cell.value)) {
                err << "tandrel-file: " << printable(path + QStringLiteral(": ") + *breach) << '\n';
                within = false;
            }
        }
        // Gives 2 and not 1, since the file itself can be opened; the line with the counts is then
        // left out.
        if (!within)
            return kFailed;
    }
    const std::size_t rows = content.table.rows.size();
    // Each row is either passed over, loaded or replaced by a later one, so the replaced ones are
    // what remains: 100 rows with 3 passed over and 95 cells leave 2. The sum is unsigned and
    // relies on the other two never exceeding the rows, or it would wrap round to a huge number.
    const std::size_t replaced = rows - std::size_t(content.passedOver) - content.cells.size();
    out << printable(path) << ": can be opened: " << counted(qsizetype(rows), "row", "rows") << ", "
        << counted(qsizetype(content.cells.size()), "value", "values") << " to load, "
        << counted(content.passedOver, "row", "rows") << " passed over, "
        << counted(qsizetype(replaced), "row", "rows")
        << " replaced by a later row for the same cell\n";
    return kOk;
}
