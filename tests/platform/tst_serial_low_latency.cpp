// Low latency on a serial device: the driver's flags set and put back, seen through a stand-in
// for the driver; a pseudo-terminal's refusal, which changes nothing; the settings file that turns
// it off.

#include "platform/qt/serial_comm_port.h"
#include "platform/qt/serial_low_latency.h"
#include "platform/qt/user_settings.h"
#include "pty_pair.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

#ifdef __linux__
// The driver's serial flags, the calls that refuse, and every write the driver took.
struct FakeSerialDriver {
    static constexpr int kDescriptor = 5;
    // Flags of a USB adapter's driver besides low latency, to be kept through it all.
    static constexpr int kOtherFlags = ASYNC_SKIP_TEST | ASYNC_SPD_HI;

    serial_struct info = usbAdapter();
    bool refuseRead = false;
    bool refuseWrite = false;
    bool ignoreLowLatency = false; // takes the write, keeps the flag down
    std::vector<int> writtenFlags;

    static serial_struct usbAdapter()
    {
        serial_struct info{};
        info.line = 2;
        info.flags = kOtherFlags;
        info.close_delay = 50;
        return info;
    }

    SerialInfoCalls calls()
    {
        return {[this](int descriptor, serial_struct& out) {
                    if (refuseRead || descriptor != kDescriptor)
                        return false;
                    out = info;
                    return true;
                },
                [this](int descriptor, const serial_struct& in) {
                    if (refuseWrite || descriptor != kDescriptor)
                        return false;
                    writtenFlags.push_back(in.flags);
                    info = in;
                    if (ignoreLowLatency)
                        info.flags &= ~ASYNC_LOW_LATENCY;
                    return true;
                }};
    }
};
#endif

} // namespace

class SerialLowLatencyTest : public QObject {
    Q_OBJECT

private slots:
    // Qt reads where the settings file lives once, at its first use.
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QVERIFY(QDir(m_config.path()).mkdir(QStringLiteral("Tandrel")));
    }

#ifdef __linux__
    void theFlagIsSetAndPutBackWithTheOthersKept()
    {
        FakeSerialDriver driver;
        SerialLowLatency lowLatency(driver.calls());
        QVERIFY(lowLatency.request(FakeSerialDriver::kDescriptor));
        QVERIFY(lowLatency.on());
        QCOMPARE(driver.info.flags, FakeSerialDriver::kOtherFlags | ASYNC_LOW_LATENCY);
        QCOMPARE(int(driver.info.close_delay), 50); // the rest of what was read goes back as it was
        QCOMPARE(driver.info.line, 2);

        lowLatency.restore();
        QVERIFY(!lowLatency.on());
        QCOMPARE(driver.info.flags, FakeSerialDriver::kOtherFlags);
        lowLatency.restore(); // once put back, nothing more is written
        QCOMPARE(driver.writtenFlags,
                 (std::vector<int>{FakeSerialDriver::kOtherFlags | ASYNC_LOW_LATENCY,
                                   FakeSerialDriver::kOtherFlags}));
    }

    // A flag found on stays on after the port closes: it was not this program's doing.
    void aFlagFoundOnIsLeftAlone()
    {
        FakeSerialDriver driver;
        driver.info.flags |= ASYNC_LOW_LATENCY;
        SerialLowLatency lowLatency(driver.calls());
        QVERIFY(lowLatency.request(FakeSerialDriver::kDescriptor));
        lowLatency.restore();
        QCOMPARE(driver.info.flags, FakeSerialDriver::kOtherFlags | ASYNC_LOW_LATENCY);
        QVERIFY(driver.writtenFlags.empty());
    }

    void aRefusalChangesNothing_data()
    {
        QTest::addColumn<bool>("refuseRead");
        QTest::addColumn<bool>("refuseWrite");
        QTest::addColumn<bool>("ignoreLowLatency");
        QTest::addColumn<int>("writes");
        QTest::newRow("read refused") << true << false << false << 0;
        QTest::newRow("write refused") << false << true << false << 0;
        // The write went through with nothing but the flag changed, which the driver kept down;
        // putting it back writes the same flags again.
        QTest::newRow("flag kept down") << false << false << true << 2;
    }

    void aRefusalChangesNothing()
    {
        QFETCH(bool, refuseRead);
        QFETCH(bool, refuseWrite);
        QFETCH(bool, ignoreLowLatency);
        QFETCH(int, writes);
        FakeSerialDriver driver;
        driver.refuseRead = refuseRead;
        driver.refuseWrite = refuseWrite;
        driver.ignoreLowLatency = ignoreLowLatency;
        const serial_struct before = driver.info;
        SerialLowLatency lowLatency(driver.calls());
        QVERIFY(!lowLatency.request(FakeSerialDriver::kDescriptor));
        QVERIFY(!lowLatency.on());
        lowLatency.restore();
        QCOMPARE(driver.info.flags, before.flags);
        QCOMPARE(int(driver.writtenFlags.size()), writes);
    }

    // The calls reach the real driver: a pseudo-terminal has no serial flags.
    void aPseudoTerminalRefuses()
    {
        PtyPair pty;
        QVERIFY(pty.isValid());
        const int descriptor = ::open(qPrintable(pty.devicePath()), O_RDWR | O_NOCTTY);
        QVERIFY(descriptor >= 0);
        SerialLowLatency lowLatency;
        QVERIFY(!lowLatency.request(descriptor));
        lowLatency.restore();
        ::close(descriptor);
    }
#endif

    // The port opens and carries the line as before where the driver refuses; with low latency
    // not wanted it does not ask.
    void thePortOpensWhereTheDriverRefuses()
    {
        PtyPair pty;
        QVERIFY(pty.isValid());
        for (const bool wanted : {true, false}) {
            SerialCommPort port;
            QCOMPARE(port.lowLatencyWanted(), true);
            port.setLowLatencyWanted(wanted);
            port.setDevice(pty.devicePath());
            port.setPortOpen(true);
            QVERIFY(port.portOpen());
            QVERIFY(!port.lowLatency());
            port.output(QStringLiteral("\x05"
                                       "01FF00\r\n"));
            QCOMPARE(pty.read(9), QByteArray("\x05"
                                             "01FF00\r\n"));
            port.setPortOpen(false);
            QVERIFY(!port.lowLatency());
        }
    }

    // The window asks for it unless its settings file turns it off.
    void theSettingsFileTurnsItOff_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("no file") << QByteArray() << true;
        QTest::newRow("turned off") << QByteArray("[ports]\nlowLatency=false\n") << false;
        QTest::newRow("turned on") << QByteArray("[ports]\nlowLatency=true\n") << true;
        QTest::newRow("other ports settings") << QByteArray("[ports]\ncom1=/dev/ttyUSB0\n") << true;
    }

    void theSettingsFileTurnsItOff()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, wanted);
        QFile ini(m_config.filePath(QStringLiteral("Tandrel/Tandrel.ini")));
        ini.remove();
        if (!file.isEmpty()) {
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(file);
            ini.close();
        }
        QCOMPARE(lowLatencyWanted(), wanted);
    }

private:
    QTemporaryDir m_config;
};

QTEST_GUILESS_MAIN(SerialLowLatencyTest)
#include "tst_serial_low_latency.moc"
