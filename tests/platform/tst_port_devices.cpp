// Which device "Com<n>" stands for: the list of serial devices in its order, and the rule that
// picks from the environment, the settings file and that list.

#include "platform/qt/port_device.h"
#include "platform/qt/serial_port_list.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;

namespace {

SerialPortEntry usbAdapter(const QString& device, const QString& byId)
{
    return {device, "USB Serial", "Maker", "A1", byId, true};
}

// The empty by-id name also makes this a blank entry for the naming test, where any name found
// afterwards must have come from a link.
SerialPortEntry builtIn(const QString& device)
{
    return {device, QString(), QString(), QString(), QString(), false};
}

// Reduces the entries to their paths, so one comparison checks both the members and their order.
QStringList devicesOf(const std::vector<SerialPortEntry>& ports)
{
    QStringList devices;
    for (const SerialPortEntry& port : ports)
        devices << port.device;
    return devices;
}

} // namespace

class PortDevicesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // USB adapters first by their by-id names (not by the kernel's numbering, which follows the
    // order of plugging in), then built-in ports with their numbers compared as numbers.
    void usbAdaptersComeFirstInTheOrderOfTheirByIdNames()
    {
        // The by-id names run against the device numbers: ttyUSB1 has Maker_A and ttyUSB0 has
        // Maker_B, so sorting by device path would fail. ttyACM0 is a USB adapter without a by-id
        // name.
        const std::vector<SerialPortEntry> found{
            builtIn(QStringLiteral("/dev/ttyS10")),
            usbAdapter(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("usb-Maker_B-if00-port0")),
            builtIn(QStringLiteral("/dev/ttyS2")),
            usbAdapter(QStringLiteral("/dev/ttyACM0"), QString()),
            usbAdapter(QStringLiteral("/dev/ttyUSB1"), QStringLiteral("usb-Maker_A-if00-port0")),
            builtIn(QStringLiteral("/dev/ttyAMA0")),
        };
        // ttyACM0 follows the named adapters but still precedes the built-in ports. Among those,
        // ttyAMA0 comes before the ttyS ports, and ttyS2 before ttyS10 because 2 < 10, where plain
        // text order would put "10" first.
        QCOMPARE(devicesOf(orderSerialPorts(found)),
                 (QStringList{"/dev/ttyUSB1", "/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyAMA0",
                              "/dev/ttyS2", "/dev/ttyS10"}));
        QCOMPARE(orderSerialPorts({}).size(), std::size_t(0));
    }

    // What the window shows of a device: a USB adapter's description and serial number, found
    // also through a link to its device; nothing more for a port that is no USB adapter or that
    // the list does not hold.
    void aDeviceIsDescribedByItsEntry()
    {
        const QString device = m_dir.filePath(QStringLiteral("ttyUSB7"));
        QFile file(device);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString link = m_dir.filePath(QStringLiteral("usb-Maker_A1-if00-port0"));
        QVERIFY(QFile::link(device, link));
        const std::vector<SerialPortEntry> ports{builtIn(QStringLiteral("/dev/ttyS0")),
                                                 usbAdapter(device, QString())};

        for (const QString& path : {device, link}) {
            const PortDevice described = describePortDevice(path, ports);
            QCOMPARE(described.path, path);
            QCOMPARE(described.description, QStringLiteral("USB Serial"));
            QCOMPARE(described.serialNumber, QStringLiteral("A1"));
        }
        for (const QString& path : {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS9")}) {
            const PortDevice described = describePortDevice(path, ports);
            QCOMPARE(described.path, path);
            QVERIFY(described.description.isEmpty());
            QVERIFY(described.serialNumber.isEmpty());
        }
    }

    // The by-id folder holds links to the devices; an entry takes the name of the link to it.
    void entriesAreNamedByTheLinksThatLeadToThem()
    {
        const QString byId = m_dir.filePath(QStringLiteral("by-id"));
        QVERIFY(QDir().mkpath(byId));
        // Empty plain files are enough here, since the links only need existing targets to lead
        // to.
        for (const char* device : {"ttyUSB0", "ttyUSB1", "ttyS0"}) {
            QFile file(m_dir.filePath(QLatin1String(device)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The links cross over, Maker_A to ttyUSB1 and Maker_B to ttyUSB0, so pairing links with
        // entries by position would give the wrong names.
        QVERIFY(QFile::link(m_dir.filePath("ttyUSB1"), byId + "/usb-Maker_A-if00-port0"));
        QVERIFY(QFile::link(m_dir.filePath("ttyUSB0"), byId + "/usb-Maker_B-if00-port0"));
        std::vector<SerialPortEntry> ports{builtIn(m_dir.filePath("ttyUSB0")),
                                           builtIn(m_dir.filePath("ttyUSB1")),
                                           builtIn(m_dir.filePath("ttyS0"))};
        nameSerialPortsById(ports, byId);
        QCOMPARE(ports[0].byIdName, QStringLiteral("usb-Maker_B-if00-port0"));
        QCOMPARE(ports[1].byIdName, QStringLiteral("usb-Maker_A-if00-port0"));
        // No link leads to ttyS0, so its name stays empty.
        QCOMPARE(ports[2].byIdName, QString());

        // A folder that does not exist is no error and does not clear the names found by the call
        // before.
        nameSerialPortsById(ports, m_dir.filePath(QStringLiteral("no-such-folder")));
        QCOMPARE(ports[0].byIdName, QStringLiteral("usb-Maker_B-if00-port0"));
    }

    void comNIsChosenInItsOrder_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("device");
        const QString there = QStringLiteral("there"); // replaced by a file that exists
        const QString gone = QStringLiteral("/nonexistent/ttyUSB9");
        // clang-format off
        QTest::newRow("environment first") << 1 << "/dev/pts/7" << there << "/dev/pts/7";
        QTest::newRow("saved device") << 1 << "" << there << there;
        QTest::newRow("first of the list") << 1 << "" << "" << "/dev/ttyUSB1";
        QTest::newRow("second of the list") << 2 << "" << "" << "/dev/ttyS0";
#ifdef Q_OS_WIN
        // A port name is no file, so a saved one is never missing; the number names the port.
        QTest::newRow("saved device gone: kept") << 1 << "" << gone << gone;
        QTest::newRow("beyond the list") << 3 << "" << "" << "COM3";
#else
        QTest::newRow("saved device gone: the list") << 1 << "" << gone << "/dev/ttyUSB1";
        QTest::newRow("beyond the list") << 3 << "" << "" << "/dev/ttyS2";
#endif
        // clang-format on
    }
    void comNIsChosenInItsOrder()
    {
        QFETCH(int, number);
        QFETCH(QString, environment);
        QFETCH(QString, saved);
        QFETCH(QString, device);
        const QString existing = m_dir.filePath(QStringLiteral("saved-device"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (saved == QLatin1String("there"))
            saved = existing;
        if (device == QLatin1String("there"))
            device = existing;
        const std::vector<SerialPortEntry> ports{
            usbAdapter(QStringLiteral("/dev/ttyUSB1"), QStringLiteral("usb-A")),
            builtIn(QStringLiteral("/dev/ttyS0"))};

        QCOMPARE(choosePortDevice(number, environment, saved, ports), device);
    }

    void windowsPortNamesFromCom10OnAreWrittenAsDevicePaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("windowsName");
        // clang-format off
        QTest::newRow("COM1") << "COM1" << "COM1";
        QTest::newRow("COM9") << "COM9" << "COM9";
        QTest::newRow("COM10") << "COM10" << "\\\\.\\COM10";
        // The prefix is added whatever the letter case, and the name itself keeps its case.
        QTest::newRow("com256") << "com256" << "\\\\.\\com256";
        // A name that already has the prefix must not get a second one.
        QTest::newRow("already a device path") << "\\\\.\\COM12" << "\\\\.\\COM12";
        // Ending in 10 is not enough: without COM in front the name passes through unchanged.
        QTest::newRow("not a COM name") << "/dev/ttyUSB10" << "/dev/ttyUSB10";
        // clang-format on
    }
    void windowsPortNamesFromCom10OnAreWrittenAsDevicePaths()
    {
        QFETCH(QString, name);
        QFETCH(QString, windowsName);
        QCOMPARE(windowsPortName(name), windowsName);
    }
};

QTEST_GUILESS_MAIN(PortDevicesTest)
#include "tst_port_devices.moc"
