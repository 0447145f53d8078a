// The parameter description: its file, read and written, and stored values as numbers and back.

#include "parameter_description/description_source.h"
#include "parameter_description/value_number.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;

namespace {

const QByteArray kHeader =
    "number,link range,group,name,unit,scale,signed,minimum,maximum,default,note\n";

// The first four fields of a row for a parameter of link range 0, as the catalogue names it.
QByteArray catalogueStart(int number)
{
    // find returns a pointer into the description, so the description is held in a local until the
    // text is built. The number must exist in link range 0, since the pointer is used unchecked.
    // The result ends in a comma, and callers go on with the unit field.
    const ParameterDescription builtIn = builtInDescription();
    const DescribedParameter* row = builtIn.find(number, 0);
    return QStringLiteral("%1,0,%2,%3,").arg(number).arg(row->group, row->name).toUtf8();
}

// Parses rows that a test expects to be good. The QVERIFY macros return without a value and cannot
// be used here, so a fault ends the whole program with its text instead. The description is
// dereferenced only once the fault list is known to be empty.
ParameterDescription described(const QByteArray& rows)
{
    const DescriptionRead read = readParameterDescription(kHeader + rows, QStringLiteral("p.csv"));
    if (!read.faults.isEmpty())
        qFatal("%s", qPrintable(read.faults.join(u'\n')));
    return *read.description;
}

} // namespace

// Each slot builds its own description from text, and no state is kept between them. A slot whose
// name ends in _data fills the table for the slot of the same name, which then runs once per table
// row.
class ParameterDescriptionTest : public QObject {
    Q_OBJECT

private slots:
    // What describe writes is read back as it was, with the quick panel's units and nothing else.
    void builtInDescriptionReadsBackAsWritten()
    {
        const ParameterDescription builtIn = builtInDescription();
        const QByteArray csv = parameterDescriptionCsv(builtIn);
        QVERIFY(csv.startsWith(kHeader));
        // mid(4) drops the leading "4,0,", which is written out here together with the line break
        // before it. The five commas after 0.01 leave signed, minimum, maximum, default and note
        // empty.
        QVERIFY(csv.contains("\n4,0," + catalogueStart(4).mid(4) + "Hz,0.01,,,,,\n"));
        const DescriptionRead read = readParameterDescription(csv, QStringLiteral("p.csv"));
        QCOMPARE(read.faults, QStringList());
        QCOMPARE(read.description->parameters.size(), builtIn.parameters.size());
        // Writing the read description again must give the same bytes, which compares every field
        // the csv carries without naming them one by one.
        QCOMPARE(parameterDescriptionCsv(*read.description), csv);
        QStringList units;
        // Collects each parameter with a unit, a limit, a default or a sign, so such an addition
        // to any other parameter lengthens the list and fails the comparison. The order counts as
        // well.
        for (const DescribedParameter& p : builtIn.parameters) {
            if (!p.unit.isEmpty() || p.minimum || p.maximum || p.defaultValue || p.isSigned)
                units << QStringLiteral("%1 %2 %3").arg(p.number).arg(scaleText(p.scale), p.unit);
        }
        QCOMPARE(units,
                 QStringList({"4 0.01 Hz", "5 0.01 Hz", "7 0.01 s", "8 0.01 s", "26 0.01 Hz"}));
    }

    // Each table entry holds a single fault and the exact text expected for it, including the line
    // number.
    void faultsEachNameTheirLine_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("fault");
        // The names x and y would be wrong as well, but without a catalogue entry to compare them
        // with only the number is reported.
        QTest::newRow("no such parameter") << QByteArray("97,0,x,y,,,,,,,\n")
                                           << "p.csv, line 2: number \"97\" in link range \"0\" is "
                                              "no parameter of the catalogue";
        // Pr.4 exists in link range 0, so this shows that number and link range are looked up as a
        // pair.
        QTest::newRow("wrong link range")
            << QByteArray("4,1,x,y,,,,,,,\n")
            << "p.csv, line 2: number \"4\" in link range \"1\" is no parameter of the catalogue";
        QTest::newRow("unit without scale") << catalogueStart(4) + "Hz,,,,,,\n"
                                            << "p.csv, line 2: unit \"Hz\" without a scale";
        // The limits are compared as numbers but quoted as typed, so 40 is not rewritten as 40.00.
        QTest::newRow("minimum above maximum")
            << catalogueStart(4) + "Hz,0.01,,50.00,40,,\n"
            << "p.csv, line 2: minimum 50.00 above the maximum 40";
        // The range follows from the scale: 65535 steps of 0.01 are 655.35, and 655.36 would be
        // step 65536.
        QTest::newRow("limit past 16 bits")
            << catalogueStart(4) + "Hz,0.01,,,655.36,,\n"
            << "p.csv, line 2: maximum 655.36 is outside what unsigned 16 bits hold (0.00 to "
               "655.35)";
        // With no scale a step counts as 1, and with an empty signed field the range starts at 0.
        QTest::newRow("negative limit unsigned")
            << catalogueStart(4) + ",,,-1,,,\n"
            << "p.csv, line 2: minimum -1 is outside what unsigned 16 bits hold (0 to 65535)";
        QTest::newRow("signed limit past 16 bits")
            << catalogueStart(4) + ",,yes,,32768,,\n"
            << "p.csv, line 2: maximum 32768 is outside what signed 16 bits hold (-32768 to 32767)";
        // 50.005 divided by 0.01 is 5000.5 steps, which no stored value can express.
        QTest::newRow("limit between steps")
            << catalogueStart(4) + "Hz,0.01,,,50.005,,\n"
            << "p.csv, line 2: maximum 50.005 is not a whole number of steps of 0.01";
        // 60 is 6000 steps and fits 16 bits, so it is the maximum of 50 that refuses it.
        QTest::newRow("default outside") << catalogueStart(4) + "Hz,0.01,,0,50,60,\n"
                                         << "p.csv, line 2: default 60 outside the limits";
        QTest::newRow("signed word") << catalogueStart(4) + ",,ja,,,,\n"
                                     << "p.csv, line 2: signed is \"ja\", not yes, no or empty";
        QTest::newRow("bad scale") << catalogueStart(4) + "Hz,-0.01,,,,,\n"
                                   << "p.csv, line 2: scale \"-0.01\" is not a positive decimal "
                                      "number";
        // The expected text is built from the catalogue: mid(4) removes "4,0,", chopped(1) the
        // last comma, and the comma between group and name becomes a space.
        QTest::newRow("wrong name")
            << QByteArray("4,0,x,y,,,,,,,\n")
            << QString::fromUtf8("p.csv, line 2: Pr.4 is "
                                 + catalogueStart(4).mid(4).chopped(1).replace(',', ' ')
                                 + " in the catalogue, not x y");
        QTest::newRow("twice") << catalogueStart(4) + ",,,,,,\n" + catalogueStart(4) + ",,,,,,\n"
                               << "p.csv, line 3: Pr.4 is described twice";
    }

    void faultsEachNameTheirLine()
    {
        QFETCH(QByteArray, rows);
        QFETCH(QString, fault);
        const DescriptionRead read = readParameterDescription(kHeader + rows, "p.csv");
        // One fault is enough for no description to be returned, even when another row was good.
        // The comparison with a list of one also rules out follow-up faults.
        QVERIFY(!read.description);
        QCOMPARE(read.faults, QStringList{fault});
    }

    // Every fault is listed, the header's among them, not only the first.
    void everyFaultListed()
    {
        // With an unknown column only the header is reported: neither the wrong name of Pr.4 nor
        // the missing 97 appears.
        const QByteArray csv = "number,link range,group,name,colour\n4,0,x,y,red\n97,0,x,y,red\n";
        QCOMPARE(readParameterDescription(csv, "p.csv").faults,
                 QStringList({"p.csv, line 1: the column \"colour\" is none of number, link "
                              "range, group, name, unit, scale, signed, minimum, maximum, "
                              "default, note"}));
        // Columns after the name may be left out. The header passes here, so both rows are judged
        // and each gives a fault.
        const QByteArray rows = "number,link range,group,name\n4,0,x,y\n97,0,x,y\n";
        QCOMPARE(readParameterDescription(rows, "p.csv").faults.size(), 2);
    }

    void valuesAsNumbers_data()
    {
        QTest::addColumn<bool>("withDescription");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        // Without a description: the receive log's numbers.
        QTest::newRow("log") << false << 4 << "1770"
                             << "6000";
        // Without a description the number is padded to four digits: hexadecimal 0064 is 100,
        // shown as 0100.
        QTest::newRow("log zero-filled") << false << 4 << "0064"
                                         << "0100";
        // FFFF is shown as 9999 here, neither as 65535 nor as -1.
        QTest::newRow("log not set") << false << 4 << "FFFF"
                                     << "9999";
        // 8CA0 is 36000; read as signed 16 bits that is 36000 - 65536 = -29536.
        QTest::newRow("log signed") << false << 8 << "8CA0"
                                    << "-29536";
        QTest::newRow("log empty") << false << 4 << ""
                                   << "";
        // With one: the unit, unsigned unless described signed, whole steps where undescribed.
        QTest::newRow("Hz") << true << 4 << "1770"
                            << "60.00 Hz";
        // The same 8CA0 as above, now unsigned: 36000 steps of 0.01 are 360.00.
        QTest::newRow("s unsigned") << true << 8 << "8CA0"
                                    << "360.00 s";
        // Described as signed, FFFF is -1 step of 0.1 and not the 9999 of the log.
        QTest::newRow("signed") << true << 9 << "FFFF"
                                << "-0.1 A";
        // Pr.1 has no row in the description used, so its value is a plain unsigned count without
        // a unit.
        QTest::newRow("without scale") << true << 1 << "8CA0"
                                       << "36000";
        // Lower-case digits do not make a stored value, so the number stays empty.
        QTest::newRow("no value") << true << 4 << "2ee0"
                                  << "";
    }

    void valuesAsNumbers()
    {
        QFETCH(bool, withDescription);
        QFETCH(int, number);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        const ParameterDescription description =
            described(catalogueStart(4) + "Hz,0.01,,,,,\n" + catalogueStart(8) + "s,0.01,,,,,\n"
                      + catalogueStart(9) + "A,0.1,yes,,,,\n");
        // A null description selects the receive log's numbers; the log entries differ from the
        // others in this argument.
        QCOMPARE(valueNumber(withDescription ? &description : nullptr, number, 0, value), shown);
    }

    // The way back, from typed text to four hexadecimal digits. Each entry expects either a value
    // or a fault, and the other is empty.
    void numbersAsValues_data()
    {
        QTest::addColumn<bool>("withDescription");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("fault");
        // 50.00 divided by 0.01 is 5000 steps, which is 1388 in hexadecimal.
        QTest::newRow("in the unit") << true << "50.00"
                                     << "1388"
                                     << "";
        // The unit may be typed or left out, and the decimals need not match the scale.
        QTest::newRow("with the unit") << true << "50 Hz"
                                       << "1388"
                                       << "";
        QTest::newRow("highest") << true << "655.35"
                                 << "FFFF"
                                 << "";
        QTest::newRow("past 16 bits")
            << true << "655.36"
            << ""
            << "655.36 is outside what 16 bits hold (0.00 Hz to 655.35 Hz)";
        QTest::newRow("negative unsigned")
            << true << "-0.01"
            << ""
            << "-0.01 is outside what 16 bits hold (0.00 Hz to 655.35 Hz)";
        QTest::newRow("between steps") << true << "50.005"
                                       << ""
                                       << "50.005 is not a whole number of steps of 0.01 Hz";
        QTest::newRow("hex is no number") << true << "2ee0"
                                          << ""
                                          << "\"2ee0\" is not a number";
        // The leading zero is only padding: 0100 is decimal 100, so 0064.
        QTest::newRow("log number") << false << "0100"
                                    << "0064"
                                    << "";
        // A negative number wraps into 16 bits: 65536 - 29536 = 36000, which is 8CA0.
        QTest::newRow("log negative") << false << "-29536"
                                      << "8CA0"
                                      << "";
        QTest::newRow("log highest") << false << "65535"
                                     << "FFFF"
                                     << "";
        // Without a description the sign is unknown, so the accepted range joins the signed and
        // the unsigned one, from -32768 to 65535.
        QTest::newRow("log past 16 bits") << false << "65536"
                                          << ""
                                          << "65536 is outside what 16 bits hold (-32768 to 65535)";
        QTest::newRow("log fraction") << false << "50.00"
                                      << ""
                                      << "\"50.00\" is not a whole number";
    }

    void numbersAsValues()
    {
        QFETCH(bool, withDescription);
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, fault);
        const ParameterDescription description = described(catalogueStart(4) + "Hz,0.01,,,,,\n");
        const NumberValue found =
            valueOfNumber(withDescription ? &description : nullptr, 4, 0, text);
        QCOMPARE(found.value, value);
        QCOMPARE(found.fault, fault);
    }

    void limits()
    {
        const ParameterDescription description = described(
            catalogueStart(4) + "Hz,0.01,,0,50.00,,\n" + catalogueStart(7) + "s,0.01,,1.00,,,\n");
        // 1388 is exactly 50.00 Hz: a value equal to the maximum is inside the limits.
        QCOMPARE(limitBreach(description, 4, 0, "1388"), std::nullopt);
        // The stored value is hexadecimal, so 5000 is 20480 steps, or 204.80 Hz.
        QCOMPARE(
            limitBreach(description, 4, 0, "5000"),
            QString("Pr.4 (link range 0, 3速設定(高速)): 5000 (204.80 Hz) is outside its limits, "
                    "0.00 Hz to 50.00 Hz"));
        // Only a minimum is described for Pr.7, so the message says "at least" and gives no range.
        // 0063 is 99 steps, one below 1.00 s.
        QCOMPARE(limitBreach(description, 7, 0, "0063"),
                 QString("Pr.7 (link range 0, 加速時間): 0063 (0.99 s) is outside its limits, at "
                         "least 1.00 s"));
        // Pr.5 has no row here, and without limits even FFFF is accepted.
        QCOMPARE(limitBreach(description, 5, 0, "FFFF"), std::nullopt);
    }

    // The settings folder's parameters.csv is taken when no file is given; none is no fault.
    void descriptionFromTheSettingsFolder()
    {
        QTemporaryDir home;
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        // Points the settings folder at a temporary one, so the user's own parameters.csv cannot
        // influence the result and is not overwritten.
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        QCOMPARE(settingsDescriptionPath(), home.path() + "/Tandrel/parameters.csv");
        DescriptionRead none = chosenDescription({});
        QVERIFY(!none.description && none.faults.isEmpty());
        QVERIFY(QDir(home.path()).mkpath("Tandrel"));
        QFile file(settingsDescriptionPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kHeader + catalogueStart(4) + "Hz,0.01,,,,,\n");
        // Closing flushes the buffered row to disk, which has to happen before chosenDescription
        // reads the file by its path.
        file.close();
        QVERIFY(chosenDescription({}).description->find(4, 0));
        // A file that was asked for by name must exist; the good one in the settings folder does
        // not step in for it.
        QCOMPARE(chosenDescription(home.path() + "/missing.csv").faults,
                 QStringList{home.path() + "/missing.csv: cannot be read: no such file"});
        // A variable that was unset returns as an empty one, which the XDG rules treat the same.
        qputenv("XDG_CONFIG_HOME", before);
    }
};

QTEST_GUILESS_MAIN(ParameterDescriptionTest)
#include "tst_parameter_description.moc"
