// The Debian package as cpack makes it in the build folder (its control fields and its files),
// and the installed programs run from an install into a temporary prefix.

#include "support/cli_help.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The default exit code of -1 stands for a program that did not start, crashed or ran out of time,
// so a check for 0 fails in those cases too.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the program directly, without a shell, and blocks until it ends or two minutes pass. An
// empty folder means the current one. On a failed start, a timeout or a crash the result is a
// default Run, so whatever the program had printed by then is dropped.
Run run(const QString& program, const QStringList& arguments, const QString& folder = QString())
{
    QProcess process;
    process.setWorkingDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
    process.start(program, arguments);
    constexpr int kLimitMs = 120000;
    if (!process.waitForFinished(kLimitMs) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A name added here must bring both a binary and a man page, as installedFiles derives the two
// paths from it.
const QStringList kPrograms{"tandrel", "tandrel-cli", "tandrel-file", "tandrel-inverter-sim"};
// The programs that theInstalledProgramsRun starts; tandrel is not among them and is checked only
// through its files, its sections and its man page.
const QStringList kToolPages{"tandrel-cli", "tandrel-file", "tandrel-inverter-sim"};

// Paths are relative to the install prefix, so one list serves both the package, where they follow
// ./usr/, and the temporary install. Four programs give eight paths, and the three shared files
// make eleven.
QStringList installedFiles()
{
    QStringList files;
    for (const QString& program : kPrograms)
        files << "bin/" + program << "share/man/man1/" + program + ".1.gz";
    files << "share/applications/tandrel.desktop"
          << "share/icons/hicolor/scalable/apps/tandrel.svg"
          << "share/bash-completion/completions/tandrel-cli";
    return files;
}

} // namespace

// The slots share m_dir, each under its own folder name, and Qt Test runs them in the order they
// are declared. theManPagesRender reads the pages that theInstalledProgramsRun put under prefix,
// so it has to stay after it.
class PackageTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips every slot of the class, the install and man page checks
        // included.
        if (QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty())
            QSKIP("dpkg-deb is not installed (scripts/install-deps.sh installs it)");
        QVERIFY(m_dir.isValid());
    }

    void thePackageCarriesItsFieldsAndFiles()
    {
        const QString out = m_dir.filePath(QStringLiteral("package"));
        // The config file is named relative to the build folder, hence the working directory; -B
        // sends the package into the temporary folder instead.
        const Run made = run(QStringLiteral(TANDREL_CPACK),
                             {"-G", "DEB", "-B", out, "--config", "CPackConfig.cmake"},
                             QStringLiteral(TANDREL_BUILD_DIR));
        QVERIFY2(made.exitCode == 0, qPrintable(made.out + made.err));
        const QString architecture =
            run(QStringLiteral("dpkg"), {"--print-architecture"}).out.trimmed();
        const QString deb = out + "/tandrel_" TANDREL_VERSION "_" + architecture + ".deb";
        QVERIFY2(QFileInfo::exists(deb), qPrintable(deb));

        // Asked for a single field, dpkg-deb prints the bare value. A field that is absent, or a
        // run that failed, gives an empty string, which the checks below reject.
        const auto field = [&](const char* name) {
            return run(QStringLiteral("dpkg-deb"), {"-f", deb, QLatin1String(name)}).out.trimmed();
        };
        QCOMPARE(field("Package"), QStringLiteral("tandrel"));
        QCOMPARE(field("Version"), QStringLiteral(TANDREL_VERSION));
        QCOMPARE(field("Architecture"), architecture);
        // Computed from the linked libraries, with the window's display plugin beside them.
        const QString depends = field("Depends");
        // A name has to begin an entry and end at a space, a comma or the end of the text, so
        // libc6 is not found in libc6-dev. The escape is needed for the plus signs of libstdc++6.
        for (const char* package : {"libc6", "libstdc++6", "libqt6core6", "libqt6widgets6",
                                    "libqt6serialport6", "qt6-qpa-plugins"})
            QVERIFY2(depends.contains(QRegularExpression(
                         QStringLiteral("(^|, )%1( |,|$)")
                             .arg(QRegularExpression::escape(QLatin1String(package))))),
                     qPrintable(depends));
        QVERIFY(field("Maintainer").contains(QRegularExpression(QStringLiteral("<[^@>]+@[^>]+>"))));
        // The first line is the synopsis; three line breaks left after trimming mean at least
        // three more lines of description.
        QVERIFY(field("Description").count(QLatin1Char('\n')) >= 3);

        QVERIFY2(field("Recommends").contains(QStringLiteral("bash-completion")),
                 qPrintable(field("Recommends")));

        const QString contents = run(QStringLiteral("dpkg-deb"), {"-c", deb}).out;
        // The leading " ./usr/" and the closing line break pin the whole path; without the break,
        // bin/tandrel would be found in the line of bin/tandrel-cli.
        for (const QString& file : installedFiles())
            QVERIFY2(contents.contains(" ./usr/" + file + "\n"), qPrintable(file));

        // Every program stripped of its symbols and debug information, the simulator too.
        const QString unpacked = m_dir.filePath(QStringLiteral("unpacked"));
        // Extracting with -x only unpacks the files, so nothing is installed on the machine.
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {"-x", deb, unpacked}).exitCode, 0);
        for (const QString& program : kPrograms) {
            const Run sections =
                run(QStringLiteral("readelf"), {"-S", unpacked + "/usr/bin/" + program});
            // Without this check a readelf that failed would print no sections and the program
            // would pass as stripped.
            QCOMPARE(sections.exitCode, 0);
            QVERIFY2(!sections.out.contains(QStringLiteral(".symtab"))
                         && !sections.out.contains(QStringLiteral(".debug_")),
                     qPrintable(program));
        }
    }

    void theInstalledProgramsRun()
    {
        const QString prefix = m_dir.filePath(QStringLiteral("prefix"));
        // --prefix replaces the configured install prefix for this run only.
        const Run installed = run(QStringLiteral(TANDREL_CMAKE),
                                  {"--install", TANDREL_BUILD_DIR, "--prefix", prefix});
        QVERIFY2(installed.exitCode == 0, qPrintable(installed.out + installed.err));
        for (const QString& file : installedFiles())
            QVERIFY2(QFileInfo::exists(prefix + "/" + file), qPrintable(file));

        for (const QString& tool : kToolPages) {
            const Run version = run(prefix + "/bin/" + tool, {"--version"});
            QCOMPARE(version.exitCode, 0);
            QCOMPARE(version.out, tool + " " TANDREL_VERSION "\n");
            const Run help = run(prefix + "/bin/" + tool, {"--help"});
            QCOMPARE(help.exitCode, 0);
            // The space after the name makes sure that the whole name is printed, not a longer one
            // beginning with it.
            QVERIFY2(help.out.startsWith("usage: " + tool + " "), qPrintable(help.out));
        }
        // What ports lists depends on the machine, so only the exit code is compared.
        const Run ports = run(prefix + "/bin/tandrel-cli", {"ports"});
        QCOMPARE(ports.exitCode, 0);

        const QString desktopCheck = QStandardPaths::findExecutable("desktop-file-validate");
        // The validator is optional: where it is missing just this check is left out. Where it is
        // present, it must also print nothing, so a mere warning fails.
        if (!desktopCheck.isEmpty()) {
            const Run valid = run(desktopCheck, {prefix + "/share/applications/tandrel.desktop"});
            QVERIFY2(valid.exitCode == 0 && valid.out.isEmpty(), qPrintable(valid.out));
        }
    }

    // Each page renders, and the tool's page names each of its commands and options.
    void theManPagesRender()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("man")).isEmpty())
            QSKIP("man is not installed");
        const QString pages = m_dir.filePath(QStringLiteral("prefix/share/man/man1/"));
        for (const QString& program : kPrograms) {
            // Started here and not through run, which has no way to pass an environment.
            QProcess man;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // A fixed width keeps the line breaks independent of the terminal; a break inside one
            // of the texts searched for below would hide it.
            environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("100"));
            man.setProcessEnvironment(environment);
            man.start(QStringLiteral("man"), {"-l", "--warnings", pages + program + ".1.gz"});
            QVERIFY(man.waitForFinished(30000));
            const QString text = QString::fromUtf8(man.readAllStandardOutput());
            QCOMPARE(man.exitCode(), 0);
            // --warnings sends formatting complaints to standard error, so a page that renders
            // with a warning fails here.
            QCOMPARE(QString::fromUtf8(man.readAllStandardError()), QString());
            QVERIFY2(text.contains(QStringLiteral("SYNOPSIS")), qPrintable(program));
            if (program != QLatin1String("tandrel-cli"))
                continue;
            QVERIFY(text.contains(QStringLiteral("\nEXAMPLES\n")));
            QVERIFY(text.contains(QStringLiteral("\nSEE ALSO\n")));
            QVERIFY(text.contains(QStringLiteral("tandrel-cli restore --port /dev/ttyUSB0")));
            const QString cli = QStringLiteral(TANDREL_BUILD_DIR "/tandrel-cli");
            // The commands and options come from the built program's own help, so one added there
            // without the page being updated fails.
            for (const QString& command :
                 tandrel::testing::helpCommands(run(cli, {"--help"}).out)) {
                QVERIFY2(text.contains("usage: tandrel-cli " + command), qPrintable(command));
                for (const QString& option :
                     tandrel::testing::helpOptions(run(cli, {command, "--help"}).out))
                    QVERIFY2(text.contains(option), qPrintable(command + ' ' + option));
            }
        }
    }
};

// The guiless main creates no GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(PackageTest)
#include "tst_package.moc"
