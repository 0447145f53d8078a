// The port adapter against a real pseudo-terminal.

#include "platform/qt/serial_comm_port.h"
#include "pty_pair.h"

#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

#include <fcntl.h>
#include <unistd.h>

using namespace tandrel;
using namespace tandrel::testing;

Q_DECLARE_METATYPE(tandrel::LineSettings)

namespace {

// Port number 7 is the test's pseudo-terminal; 8 names a device that does not exist.
constexpr int kPtyPort = 7;
constexpr int kMissingPort = 8;

std::optional<PortError> errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const PortError& error) {
        return error;
    }
    return std::nullopt;
}

std::optional<PortFault> faultOf(const std::function<void()>& action)
{
    const std::optional<PortError> error = errorOf(action);
    return error ? std::optional<PortFault>(error->fault) : std::nullopt;
}

const LineSettings kStartupSettings{4800, Parity::None, 7, StopBits::One};

} // namespace

// Frames are written as one line each, adjacent literals parted where a control character ends; the
// formatter would put every part on a line of its own.
// clang-format off
class SerialCommPortTest : public QObject {
    Q_OBJECT

    struct Received {
        QList<LineEvent> events;
        QString text;
    };

    // Records every event and takes the characters of the receive ones.
    static void record(SerialCommPort& port, Received& received,
                       PortNotifications wanted = {.receiveThreshold = 1, .outputDrained = true})
    {
        port.watch(
            [&port, &received](LineEvent event) {
                received.events << event;
                if (event == LineEvent::CharactersReceived)
                    received.text += port.input();
            },
            wanted);
    }

    static void openOn(SerialCommPort& port)
    {
        port.setCommPort(kPtyPort);
        port.setLineSettings(kStartupSettings);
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
        QCOMPARE(faultOf([&] { port.setPortOpen(true); }), PortFault::NoSuchDevice);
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
        QTRY_VERIFY(received.events.contains(LineEvent::OutputDrained));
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
        QVERIFY(!received.events.contains(LineEvent::OutputDrained));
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

    // A watcher of whole lines is told once a line feed has come, however many pieces the line
    // came in, or once a line without one has reached the bound; meanwhile input() takes what
    // has come.
    void wholeLinesAreToldOfOnce()
    {
        SerialCommPort port;
        Received received;
        record(port, received, {.receiveThreshold = 1, .wholeLinesUpTo = 16});
        openOn(port);

        for (const char* piece : {"\x02", "01", "0064\x03", "00\r", "\n"}) {
            m_pty.write(piece);
            QTest::qWait(20);
        }
        QTRY_COMPARE(received.text, QStringLiteral("\x02" "010064\x03" "00\r\n"));
        QCOMPARE(received.events, QList<LineEvent>{LineEvent::CharactersReceived});

        m_pty.write("\x02" "01");
        QTest::qWait(50);
        QCOMPARE(received.events.size(), 1);
        QString taken;
        QTRY_COMPARE((taken += port.input(), taken), QStringLiteral("\x02" "01"));

        m_pty.write("77777777");
        QTest::qWait(20);
        QCOMPARE(received.events.size(), 1);
        m_pty.write("77777777");
        QTRY_COMPARE(received.events.size(), 2);
        QCOMPARE(received.text.sliced(12), QString(16, QLatin1Char('7')));
    }

    // The port holds a few KiB of a line: a watcher that asked for a longer one is told of them
    // once they are there, instead of never.
    void aLineLongerThanThePortHoldsIsToldOfWhenItIsFull()
    {
        SerialCommPort port;
        Received received;
        record(port, received, {.receiveThreshold = 1, .wholeLinesUpTo = 1 << 20});
        openOn(port);
        m_pty.write(QByteArray(8192, '7'));
        QTRY_VERIFY(received.text.size() >= 4096);
        QTRY_COMPARE(received.text.size(), 8192);
    }

    // A watcher that holds a loop of its own open while it handles a line (a message box) is
    // told of the line that came meanwhile once it returns.
    void aLineThatCameDuringAHandlersOwnLoopIsToldOfAfterIt()
    {
        SerialCommPort port;
        QStringList lines;
        port.watch(
            [&](LineEvent event) {
                if (event != LineEvent::CharactersReceived)
                    return;
                lines << port.input();
                if (lines.size() == 1) {
                    m_pty.write("\x06" "02\r\n");
                    QEventLoop box;
                    QTimer::singleShot(100, &box, &QEventLoop::quit);
                    box.exec();
                }
            },
            {.receiveThreshold = 1, .wholeLinesUpTo = 128});
        openOn(port);
        m_pty.write("\x06" "01\r\n");
        QTRY_COMPARE(lines, QStringList({"\x06" "01\r\n", "\x06" "02\r\n"}));
    }

    // Only what the watcher asked for.
    void noNotificationsThatWereNotAskedFor()
    {
        SerialCommPort port;
        Received received;
        record(port, received, {});
        openOn(port);
        m_pty.write("\x06" "01\r\n");
        // The characters can still be taken; no notification says they came.
        QString taken;
        QTRY_COMPARE((taken += port.input(), taken), QStringLiteral("\x06" "01\r\n"));
        port.output(QStringLiteral("\x05" "01\r\n"));
        QCOMPARE(m_pty.read(5), QByteArray("\x05" "01\r\n"));
        QTest::qWait(50);
        QVERIFY(received.events.isEmpty());
    }

    void settingsThePortNeverTakesAreRefused_data()
    {
        QTest::addColumn<LineSettings>("settings");
        QTest::addColumn<bool>("taken");
        QTest::newRow("start-up defaults") << kStartupSettings << true;
        QTest::newRow("even, 8 data bits") << LineSettings{9600, Parity::Even, 8, StopBits::One} << true;
        QTest::newRow("mark, 2 stop bits") << LineSettings{1200, Parity::Mark, 7, StopBits::Two} << true;
        QTest::newRow("space") << LineSettings{256000, Parity::Space, 7, StopBits::Two} << true;
        // Taken while the port is closed; the device is asked when it opens.
        QTest::newRow("one and a half stop bits") << LineSettings{4800, Parity::None, 5, StopBits::OneAndHalf} << true;
        QTest::newRow("unknown baud rate") << LineSettings{4801, Parity::None, 8, StopBits::One} << false;
        QTest::newRow("no baud rate") << LineSettings{0, Parity::None, 8, StopBits::One} << false;
        QTest::newRow("too few data bits") << LineSettings{9600, Parity::None, 4, StopBits::One} << false;
        QTest::newRow("too many data bits") << LineSettings{9600, Parity::None, 9, StopBits::One} << false;
    }
    void settingsThePortNeverTakesAreRefused()
    {
        QFETCH(LineSettings, settings);
        QFETCH(bool, taken);
        SerialCommPort port;
        const LineSettings before{1200, Parity::Even, 7, StopBits::Two};
        port.setLineSettings(before);
        const std::optional<PortFault> fault = faultOf([&] { port.setLineSettings(settings); });
        QCOMPARE(fault, taken ? std::nullopt : std::optional(PortFault::InvalidSettings));
        QCOMPARE(port.lineSettings(), taken ? settings : before);
    }

    void faultsAreToldApart()
    {
        SerialCommPort port;
        QCOMPARE(faultOf([&] { port.setCommPort(0); }), PortFault::InvalidPortNumber);
        QCOMPARE(port.commPort(), 1);
        QCOMPARE(faultOf([&] { port.output("x"); }), PortFault::NotOpen);
        QCOMPARE(faultOf([&] { port.input(); }), PortFault::NotOpen);

        // A fault of opening names the device tried.
        port.setCommPort(kMissingPort);
        const std::optional<PortError> missing = errorOf([&] { port.setPortOpen(true); });
        QVERIFY(missing);
        QCOMPARE(missing->fault, PortFault::NoSuchDevice);
        QCOMPARE(missing->device, QStringLiteral("/nonexistent/tty-for-tandrel-tests"));
        QCOMPARE(port.deviceOf(kMissingPort).path, missing->device);
        QVERIFY(!port.portOpen());

        openOn(port);
        QCOMPARE(faultOf([&] { port.setCommPort(kMissingPort); }), PortFault::AlreadyOpen);
        QCOMPARE(port.commPort(), kPtyPort);
        QCOMPARE(faultOf([&] { port.setPortOpen(true); }), PortFault::AlreadyOpen);

        // The device's lock is held by the first port.
        SerialCommPort other;
        other.setCommPort(kPtyPort);
        const std::optional<PortError> held = errorOf([&] { other.setPortOpen(true); });
        QVERIFY(held);
        QCOMPARE(held->fault, PortFault::InUse);
        QCOMPARE(held->device, m_pty.devicePath());
    }

    // A line state the device cannot take is refused and the old one stays.
    void aLineStateTheDeviceCannotTakeIsRefused()
    {
        SerialCommPort port;
        openOn(port);
        const LineSettings oneAndAHalf{4800, Parity::None, 7, StopBits::OneAndHalf};
        QCOMPARE(faultOf([&] { port.setLineSettings(oneAndAHalf); }), PortFault::SettingsRefused);
        QCOMPARE(port.lineSettings(), kStartupSettings);
        port.setPortOpen(false);

        port.setLineSettings(oneAndAHalf);
        QCOMPARE(faultOf([&] { port.setPortOpen(true); }), PortFault::SettingsRefused);
        QVERIFY(!port.portOpen());
    }

    void lineErrorCountsBecomeEvents()
    {
        const LineErrorCounts before{1, 2, 3, 4, 5};
        QCOMPARE(newLineErrors(before, before), QList<LineEvent>());
        QCOMPARE(newLineErrors(before, {2, 2, 3, 4, 5}), QList<LineEvent>({LineEvent::FramingError}));
        QCOMPARE(newLineErrors(before, {2, 3, 4, 5, 6}),
                 QList<LineEvent>({LineEvent::Break, LineEvent::FramingError, LineEvent::Overrun,
                                   LineEvent::ReceiveOverflow, LineEvent::ParityError}));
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
        QTRY_VERIFY(received.events.contains(LineEvent::DeviceLost));
        QCOMPARE(received.events.count(LineEvent::DeviceLost), 1);
        QVERIFY(!port.portOpen());
        QCOMPARE(faultOf([&] { port.output("x"); }), PortFault::NotOpen);
    }

private:
    PtyPair m_pty;
};
// clang-format on

QTEST_GUILESS_MAIN(SerialCommPortTest)
#include "tst_serial_comm_port.moc"
