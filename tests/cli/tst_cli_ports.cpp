// tandrel-cli ports: one line per serial device of this computer, whatever it has.

#include "support/program_run.h"

#include <QTest>

using namespace tandrel::testing;

class CliPortsTest : public QObject {
    Q_OBJECT

private slots:
    // Each line: device, description, maker, serial number, by-id name, tabs between them and
    // "-" for an unknown field. A computer without serial devices prints none and exits 0 too.
    void eachDeviceIsOneLineOfFiveFields()
    {
        const ProgramRun run = runBuiltProgram(QStringLiteral("tandrel-cli"), {"ports"});
        QCOMPARE(run.exitCode, 0);
        for (const QString& line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 5);
            for (const QString& field : fields)
                QVERIFY2(!field.isEmpty(), qPrintable(line));
        }
        if (run.out.isEmpty())
            QCOMPARE(run.err, QStringLiteral("no serial devices found\n"));
    }

    void argumentsAreWrongUsage()
    {
        const ProgramRun run = runBuiltProgram(QStringLiteral("tandrel-cli"), {"ports", "extra"});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains(QStringLiteral("ports takes no arguments")));
    }
};

QTEST_GUILESS_MAIN(CliPortsTest)
#include "tst_cli_ports.moc"
