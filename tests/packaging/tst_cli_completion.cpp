// The bash completion of tandrel-cli offers every command its --help lists and every option of
// each command's --help; values of options are devices, folders or files as the help names them.

#include "support/cli_help.h"
#include "support/program_run.h"

#include <QProcess>
#include <QTest>

using namespace tandrel::testing;

namespace {

// The script in the build folder, not one installed on the machine, which could belong to another
// build.
const QString kCompletion = QStringLiteral(TANDREL_BUILD_DIR "/packaging/completion/tandrel-cli");

// What the completion offers for the words typed so far, the last one being completed.
QStringList complete(const QStringList& words)
{
    QStringList quoted;
    for (const QString& word : words)
        quoted << QLatin1Char('\'') + word + QLatin1Char('\'');
    const QString script =
        QStringLiteral("source '%1'; COMP_WORDS=('%2' %3); COMP_CWORD=%4; _tandrel_cli; "
                       "printf '%s\\n' \"${COMPREPLY[@]}\"")
            .arg(kCompletion, QStringLiteral(TANDREL_BUILD_DIR "/tandrel-cli"),
                 quoted.join(QLatin1Char(' ')))
            .arg(words.size());
    QProcess bash;
    bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    if (!bash.waitForFinished(30000) || bash.exitCode() != 0)
        return {QStringLiteral("bash failed: ") + QString::fromUtf8(bash.readAllStandardError())};
    return QString::fromUtf8(bash.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class CliCompletionTest : public QObject {
    Q_OBJECT

private slots:
    void everyCommandAndOptionIsOffered()
    {
        const ProgramRun help = runBuiltProgram(QStringLiteral("tandrel-cli"), {"--help"});
        QCOMPARE(help.exitCode, 0);
        const QStringList commands = helpCommands(help.out);
        // Two known commands show that the help was understood; from an empty list the loops below
        // would pass without checking anything.
        QVERIFY(commands.contains(QStringLiteral("read")));
        QVERIFY(commands.contains(QStringLiteral("ports")));

        const QStringList offered = complete({QString()});
        for (const QString& command : commands)
            QVERIFY2(offered.contains(command), qPrintable(command));
        QCOMPARE(complete({QStringLiteral("ba")}), QStringList{QStringLiteral("backup")});

        for (const QString& command : commands) {
            const ProgramRun commandHelp =
                runBuiltProgram(QStringLiteral("tandrel-cli"), {command, "--help"});
            QCOMPARE(commandHelp.exitCode, 0);
            // A lone dash as the last word asks for the options of the command before it.
            const QStringList options = complete({command, QStringLiteral("-")});
            for (const QString& option : helpOptions(commandHelp.out))
                QVERIFY2(options.contains(option), qPrintable(command + ' ' + option));
        }
    }

    void valuesAreCompletedByWhatTheyName()
    {
        // The serial ports that `ports` lists, not every terminal of /dev; a path begun is a file.
        QStringList ports;
        for (const QString& line :
             runBuiltProgram(QStringLiteral("tandrel-cli"), {"ports"}).out.split(u'\n'))
            if (!line.isEmpty())
                ports << line.section(u'\t', 0, 0);
        QCOMPARE(complete({"read", "--port", ""}), ports);
        QVERIFY(complete({"read", "--port", "/dev/nul"}).contains(QStringLiteral("/dev/null")));
        QCOMPARE(complete({"read", "--baud", ""}),
                 QStringList({"1200", "2400", "4800", "9600", "19200"}));
        QCOMPARE(complete({"read", "--timeout-ms", ""}), QStringList());
        QVERIFY(complete({"backup", "--dir", TANDREL_SOURCE_DIR "/tes"})
                    .contains(QStringLiteral(TANDREL_SOURCE_DIR "/tests")));
    }
};

QTEST_GUILESS_MAIN(CliCompletionTest)
#include "tst_cli_completion.moc"
