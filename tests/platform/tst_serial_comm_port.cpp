// The port adapter against a real pseudo-terminal.

#include "platform/qt/serial_comm_port.h"
#include "pty_pair.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

// Port number 7 is the test's pseudo-terminal; 8 names a device that does not exist.
constexpr int kPtyPort = 7;
constexpr int kMissingPort = 8;

int errorNumberOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ControlError& error) {
        return error.number;
    }
    return 0;
}

} // namespace

// Frames are written as one line each, adjacent literals parted where a control character ends; the
// formatter would put every part on a line of its own.
// clang-format off
class SerialCommPortTest : public QObject {
    Q_OBJECT

    struct Received {
        QList<int> events;
        QString text;
    };

    // Records every notification and takes the characters of the receive ones.
    static void record(SerialCommPort& port, Received& received)
    {
        port.setOnComm([&port, &received] {
            received.events << port.commEvent();
            if (port.commEvent() == comm_event::kReceive)
                received.text += port.input();
        });
    }

    static void openOn(SerialCommPort& port)
    {
        port.setCommPort(kPtyPort);
        port.setSettings("4800,N,7,1");
        port.setSThreshold(1);
        port.setRThreshold(1);
        port.setPortOpen(true);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pty.isValid());
        qputenv("TANDREL_COM7", m_pty.devicePath().toLocal8Bit());
        qputenv("TANDREL_COM8", "/nonexistent/tty-for-tandrel-tests");
    }

    // The environment first, then the device saved in the settings file (port_device.h has the
    // whole rule).
    void devicePathFollowsTheEnvironmentThenTheSettingsFile()
    {
        QCOMPARE(SerialCommPort::devicePath(kPtyPort), m_pty.devicePath());
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QSettings saved(config.filePath(QStringLiteral("Tandrel/Tandrel.ini")), QSettings::IniFormat);
        saved.setValue(QStringLiteral("ports/com3"), m_pty.devicePath());
        saved.sync();
        qunsetenv("TANDREL_COM3");
        QCOMPARE(SerialCommPort::devicePath(3), m_pty.devicePath());
        qunsetenv("XDG_CONFIG_HOME");
    }

    // A device named directly wins over the port number's, and can be taken back.
    void aNamedDeviceTakesThePlaceOfThePortNumber()
    {
        SerialCommPort port;
        port.setCommPort(kMissingPort);
        port.setDevice(m_pty.devicePath());
        port.setPortOpen(true);
        QVERIFY(port.portOpen());
        port.setPortOpen(false);
        port.setDevice(QString());
        QCOMPARE(errorNumberOf([&] { port.setPortOpen(true); }), comm_error::kInvalidPortNumber);
    }

    void outputGoesOutInCodePage932AndSaysWhenItHasLeft()
    {
        SerialCommPort port;
        Received received;
        record(port, received);
        openOn(port);
        QVERIFY(port.portOpen());

        port.output(QStringLiteral("\x05" "01ｱ設\u2212\r\n"));   // U+2212 has no code: "?"
        QCOMPARE(m_pty.read(9), QByteArray("\x05" "01\xB1\x90\xDD?\r\n"));
        QTRY_VERIFY(received.events.contains(comm_event::kSend));
        port.setPortOpen(false);
        QVERIFY(!port.portOpen());
    }

    void inputKeepsASplitDoubleByteCharacterForTheNextRead()
    {
        SerialCommPort port;
        Received received;
        record(port, received);
        openOn(port);

        m_pty.write("\x15" "01\x90");
        QTRY_COMPARE(received.text, QStringLiteral("\x15" "01"));
        m_pty.write("\xDD\r\n");
        QTRY_COMPARE(received.text, QStringLiteral("\x15" "01設\r\n"));
        QVERIFY(!received.events.contains(comm_event::kSend));
    }

    // A lead byte after a line's line feed is noise: the next line starts clean.
    void aLineFeedEndsAnySplitCharacter()
    {
        SerialCommPort port;
        Received received;
        record(port, received);
        openOn(port);

        m_pty.write("\x06" "01\r\n\x85");
        QTRY_VERIFY(received.text.endsWith(QLatin1Char('\n')));
        received.text.clear();
        m_pty.write("\x02" "010064\x03" "00\r\n");
        QTRY_COMPARE(received.text, QStringLiteral("\x02" "010064\x03" "00\r\n"));
    }

    void noReceiveNotificationsWithThresholdZero()
    {
        SerialCommPort port;
        Received received;
        record(port, received);
        openOn(port);
        port.setRThreshold(0);
        m_pty.write("\x06" "01\r\n");
        // The characters can still be taken; no notification says they came.
        QString taken;
        QTRY_COMPARE((taken += port.input(), taken), QStringLiteral("\x06" "01\r\n"));
        QVERIFY(!received.events.contains(comm_event::kReceive));
    }

    void settingsAreValidatedAndReadBackInLowerCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readBack");   // empty: refused with 380
        QTest::newRow("start-up defaults") << "4800,N,7,1" << "4800,n,7,1";
        QTest::newRow("even, 8 data bits") << "9600,E,8,1" << "9600,e,8,1";
        QTest::newRow("lower-case letter") << "19200,o,8,2" << "19200,o,8,2";
        QTest::newRow("mark") << "1200,M,7,1" << "1200,m,7,1";
        QTest::newRow("space") << "2400,s,7,2" << "2400,s,7,2";
        QTest::newRow("one and a half stop bits") << "4800,N,5,1.5" << "4800,n,5,1.5";
        QTest::newRow("unknown parity") << "9600,X,8,1" << "";
        QTest::newRow("unknown baud rate") << "4801,N,8,1" << "";
        QTest::newRow("baud rate not a number") << "fast,N,8,1" << "";
        QTest::newRow("too few data bits") << "9600,N,4,1" << "";
        QTest::newRow("too many data bits") << "9600,N,9,1" << "";
        QTest::newRow("three stop bits") << "9600,N,8,3" << "";
        QTest::newRow("missing field") << "9600,N,8" << "";
        QTest::newRow("extra field") << "9600,N,8,1,1" << "";
        QTest::newRow("blanks") << "9600, N,8,1" << "";
        QTest::newRow("empty") << "" << "";
    }
    void settingsAreValidatedAndReadBackInLowerCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, readBack);
        SerialCommPort port;
        port.setSettings("1200,E,7,2");
        const int number = errorNumberOf([&] { port.setSettings(text); });
        if (readBack.isEmpty()) {
            QCOMPARE(number, 380);
            QCOMPARE(port.settings(), QStringLiteral("1200,e,7,2"));
        } else {
            QCOMPARE(number, 0);
            QCOMPARE(port.settings(), readBack);
        }
    }

    void numberedErrors()
    {
        SerialCommPort port;
        QCOMPARE(errorNumberOf([&] { port.setCommPort(0); }), 8002);
        QCOMPARE(port.commPort(), 1);
        QCOMPARE(errorNumberOf([&] { port.output("x"); }), 8018);

        port.setCommPort(kMissingPort);
        QCOMPARE(errorNumberOf([&] { port.setPortOpen(true); }), 8002);
        QVERIFY(!port.portOpen());

        openOn(port);
        QCOMPARE(errorNumberOf([&] { port.setCommPort(kMissingPort); }), 8005);
        QCOMPARE(port.commPort(), kPtyPort);
        QCOMPARE(errorNumberOf([&] { port.setPortOpen(true); }), 8005);

        SerialCommPort other;
        other.setCommPort(kPtyPort);
        QCOMPARE(errorNumberOf([&] { other.setPortOpen(true); }), 8005);
    }

    // A line state the device cannot take is refused and the old one stays.
    void unsupportedLineStateIsRefusedWith8015()
    {
        SerialCommPort port;
        openOn(port);
        QCOMPARE(errorNumberOf([&] { port.setSettings("4800,N,7,1.5"); }), 8015);
        QCOMPARE(port.settings(), QStringLiteral("4800,n,7,1"));
        port.setPortOpen(false);

        port.setSettings("4800,N,7,1.5");
        QCOMPARE(errorNumberOf([&] { port.setPortOpen(true); }), 8015);
        QVERIFY(!port.portOpen());
    }

    void lineErrorCountsBecomeEvents()
    {
        const LineErrorCounts before{1, 2, 3, 4, 5};
        QCOMPARE(newLineErrors(before, before), QList<int>());
        QCOMPARE(newLineErrors(before, {2, 2, 3, 4, 5}), QList<int>({comm_event::kFrame}));
        QCOMPARE(newLineErrors(before, {2, 3, 4, 5, 6}),
                 QList<int>({comm_event::kBreak, comm_event::kFrame, comm_event::kOverrun,
                             comm_event::kRxOver, comm_event::kRxParity}));
    }

    // The driver of a pseudo-terminal is asked and has none, so the port posts no line errors.
    void aPseudoTerminalKeepsNoCounts()
    {
        const int descriptor = ::open(QFile::encodeName(m_pty.devicePath()).constData(), O_RDWR | O_NOCTTY);
        QVERIFY(descriptor >= 0);
        QVERIFY(::isatty(descriptor));
        const std::optional<LineErrorCounts> counts = readLineErrorCounts(descriptor);
        ::close(descriptor);
        QVERIFY(!counts);
    }

    // Last: it takes the pseudo-terminal away.
    void lostDeviceIsReportedOnceAndThePortCloses()
    {
        SerialCommPort port;
        Received received;
        record(port, received);
        openOn(port);
        m_pty.hangUp();
        QTRY_VERIFY(received.events.contains(comm_event::kDeviceLost));
        QCOMPARE(received.events.count(comm_event::kDeviceLost), 1);
        QVERIFY(!port.portOpen());
        QCOMPARE(errorNumberOf([&] { port.output("x"); }), 8018);
    }

private:
    PtyPair m_pty;
};
// clang-format on

QTEST_GUILESS_MAIN(SerialCommPortTest)
#include "tst_serial_comm_port.moc"
