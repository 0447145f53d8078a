#include "platform/qt/serial_comm_port.h"

#include "platform/qt/port_device.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tandrel {

namespace {

constexpr int kHighestPortNumber = 255;
// Far above what waits between two notifications of a watcher, and within the one block that
// QIODevice's read buffer keeps while it empties and fills again: without a bound, QSerialPort
// reserves room for a whole device read and allocates a new block for every character or two.
constexpr qint64 kReadBufferSize = 4096;
// The rates the port offers; any other is refused before it reaches the driver.
constexpr std::array<int, 16> kBaudRates = {110,   300,    600,    1200,  2400,  4800,
                                            9600,  14400,  19200,  28800, 38400, 56000,
                                            57600, 115200, 128000, 256000};

bool isOffered(const LineSettings& settings)
{
    return std::find(kBaudRates.begin(), kBaudRates.end(), settings.baud) != kBaudRates.end()
           && settings.dataBits >= 5 && settings.dataBits <= 8;
}

QSerialPort::Parity serialParity(Parity parity)
{
    switch (parity) {
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::Mark: return QSerialPort::MarkParity;
    case Parity::Space: return QSerialPort::SpaceParity;
    case Parity::None: break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits serialStopBits(StopBits stopBits)
{
    switch (stopBits) {
    case StopBits::OneAndHalf: return QSerialPort::OneAndHalfStop;
    case StopBits::Two: return QSerialPort::TwoStop;
    case StopBits::One: break;
    }
    return QSerialPort::OneStop;
}

bool isPseudoTerminal(const QString& device)
{
    return QFileInfo(device).canonicalFilePath().startsWith(QLatin1String("/dev/pts/"));
}

// QSerialPort reports a lock held by another program as a PermissionError too; a device the
// user may not read and write (on Linux, typically not being in the group that owns serial
// devices) is told apart by its file's permissions.
PortFault openFault(QSerialPort::SerialPortError error, const QString& device)
{
    switch (error) {
    case QSerialPort::PermissionError: {
        const QFileInfo info(device);
        return info.isReadable() && info.isWritable() ? PortFault::InUse : PortFault::NoPermission;
    }
    case QSerialPort::OpenError: return PortFault::InUse;
    case QSerialPort::UnsupportedOperationError: return PortFault::SettingsRefused;
    default: return PortFault::NoSuchDevice;
    }
}

} // namespace

SerialCommPort::SerialCommPort(QObject* parent) : QObject(parent)
{
    m_serial.setReadBufferSize(kReadBufferSize);
    connect(&m_serial, &QSerialPort::readyRead, this, &SerialCommPort::dataArrived);
    connect(&m_serial, &QSerialPort::bytesWritten, this, &SerialCommPort::outputWritten);
    connect(&m_serial, &QSerialPort::errorOccurred, this, &SerialCommPort::serialError);
}

SerialCommPort::~SerialCommPort()
{
    m_handler = {};
    close();
}

QString SerialCommPort::devicePath(int number)
{
    return portDevice(number);
}

PortDevice SerialCommPort::deviceOf(int number) const
{
    const QString path = m_device.isEmpty() ? devicePath(number) : m_device;
#ifdef Q_OS_WIN
    return describePortDevice(path, {});
#else
    return describePortDevice(path, listSerialPorts());
#endif
}

void SerialCommPort::setCommPort(int number)
{
    if (m_serial.isOpen())
        throw PortError{PortFault::AlreadyOpen};
    if (number < 1 || number > kHighestPortNumber)
        throw PortError{PortFault::InvalidPortNumber};
    m_commPort = number;
}

void SerialCommPort::setLineSettings(const LineSettings& settings)
{
    if (!isOffered(settings))
        throw PortError{PortFault::InvalidSettings};
    // An open port takes the new line state at once; if it cannot, it goes back to the old one.
    if (m_serial.isOpen() && !apply(settings)) {
        apply(m_settings);
        throw PortError{PortFault::SettingsRefused};
    }
    m_settings = settings;
}

void SerialCommPort::watch(std::function<void(LineEvent)> handler, PortNotifications wanted)
{
    m_handler = std::move(handler);
    m_wanted = wanted;
}

bool SerialCommPort::apply(const LineSettings& settings)
{
#ifndef Q_OS_WIN
    // termios has no one and a half stop bits.
    if (settings.stopBits == StopBits::OneAndHalf)
        return false;
#endif
    // Every setter runs, so that a port left half set is never kept quietly.
    bool ok = m_serial.setBaudRate(settings.baud);
    bool framed = m_serial.setParity(serialParity(settings.parity));
    framed = m_serial.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits)) && framed;
    framed = m_serial.setStopBits(serialStopBits(settings.stopBits)) && framed;
    ok = m_serial.setFlowControl(QSerialPort::NoFlowControl) && ok;
    // A pseudo-terminal carries whole bytes and keeps no character framing of its own.
    return ok && (framed || m_pseudoTerminal);
}

void SerialCommPort::setPortOpen(bool open)
{
    if (!open) {
        close();
        return;
    }
    if (m_serial.isOpen())
        throw PortError{PortFault::AlreadyOpen};
    const QString device = m_device.isEmpty() ? devicePath(m_commPort) : m_device;
    // Told apart before opening: a missing device would otherwise surface as a lock failure when
    // another program happens to try the same name.
    if (deviceIsMissing(device))
        throw PortError{PortFault::NoSuchDevice, device};
#ifdef Q_OS_WIN
    m_serial.setPortName(windowsPortName(device));
#else
    m_serial.setPortName(device);
#endif
    if (!m_serial.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError cause = m_serial.error();
        m_serial.clearError();
        throw PortError{openFault(cause, device), device};
    }
    m_pseudoTerminal = isPseudoTerminal(device);
    // Applied to the open device, where each setter reports what the driver refuses.
    if (!apply(m_settings)) {
        m_serial.close();
        throw PortError{PortFault::SettingsRefused, device};
    }
    // A freshly opened port holds no characters from before.
    m_serial.clear(QSerialPort::AllDirections);
    m_decoder.reset();
    m_errorCounts = readLineErrorCounts(m_serial.handle());
#ifndef Q_OS_WIN
    // A flag of the driver behind a file descriptor (Linux's); a Windows port has none.
    if (m_lowLatencyWanted)
        m_lowLatency.request(m_serial.handle());
#endif
}

// The driver's flags are the device's, not the descriptor's: they are put back before it closes.
void SerialCommPort::close()
{
    m_lowLatency.restore();
    m_serial.close();
}

void SerialCommPort::output(const QString& text)
{
    if (!m_serial.isOpen())
        throw PortError{PortFault::NotOpen};
    const QByteArray bytes = toLineBytes(text);
    QByteArrayView rest(bytes);
#ifdef Q_OS_UNIX
    // Straight to the driver while QSerialPort holds nothing back, which is the rule: its own
    // write path turns a write notifier on and off around every frame. What the driver does not
    // take at once, or refuses, goes the usual way, which also reports a failure.
    if (m_serial.bytesToWrite() == 0) {
        const ssize_t written = ::write(int(m_serial.handle()), rest.data(), size_t(rest.size()));
        rest = rest.sliced(std::clamp<qsizetype>(written, 0, rest.size()));
        if (rest.isEmpty()) {
            outputWritten();
            return;
        }
    }
#endif
    if (m_serial.write(rest.data(), rest.size()) != rest.size())
        throw PortError{PortFault::DeviceIo};
    // Hand the frame to the driver now rather than at the next turn of the event loop.
    m_serial.flush();
}

QString SerialCommPort::input()
{
    if (!m_serial.isOpen())
        throw PortError{PortFault::NotOpen};
    // Into the port's own buffer, which keeps its capacity: readAll() would allocate a whole
    // read chunk for every character or two.
    m_readBuffer.resize(m_serial.bytesAvailable());
    const qint64 got = m_serial.read(m_readBuffer.data(), m_readBuffer.size());
    const QString text =
        m_decoder.decode(QByteArrayView(m_readBuffer.constData(), std::max<qint64>(got, 0)));
    // What follows a line feed is discarded with its line, so a lead byte there must not join
    // the first character of the next line.
    if (text.contains(QLatin1Char('\n')))
        m_decoder.reset();
    return text;
}

void SerialCommPort::dataArrived()
{
    checkLineErrors();
    if (m_receivePending || !receiveNoticeDue())
        return;
    // Straight to the watcher, a turn of the event loop sooner, unless other notifications wait
    // ahead of it. QSerialPort emits no readyRead while a handler of one runs, so should the
    // watcher hold a modal box open meanwhile, what came during it is told of once it returns.
    if (m_pending.empty() && m_handler) {
        m_handler(LineEvent::CharactersReceived);
        if (!receiveNoticeDue())
            return;
    }
    m_receivePending = true;
    post(LineEvent::CharactersReceived);
}

// Characters gather in QSerialPort's buffer until as many wait as the watcher asked for; a full
// buffer takes no more, so a watcher that asked for more is told of what fills it.
bool SerialCommPort::receiveNoticeDue() const
{
    if (m_wanted.receiveThreshold <= 0 || !m_serial.isOpen())
        return false;
    const auto enough = [](int asked) { return std::min<qint64>(asked, kReadBufferSize); };
    const qint64 waiting = m_serial.bytesAvailable();
    if (waiting < enough(m_wanted.receiveThreshold))
        return false;
    return m_wanted.wholeLinesUpTo <= 0 || waiting >= enough(m_wanted.wholeLinesUpTo)
           || m_serial.canReadLine();
}

void SerialCommPort::outputWritten()
{
    if (m_wanted.outputDrained && m_serial.bytesToWrite() == 0)
        post(LineEvent::OutputDrained);
}

void SerialCommPort::serialError(QSerialPort::SerialPortError serialError)
{
    if (serialError == QSerialPort::NoError || !m_serial.isOpen())
        return;
    // A device that went away shows as ResourceError, or, after a hang-up where read() returns
    // end of file, as a ReadError repeated for as long as the port stays open. Either way the
    // port cannot be used any more: it is closed and the loss reported once.
    if (serialError == QSerialPort::ResourceError || serialError == QSerialPort::ReadError
        || serialError == QSerialPort::WriteError) {
        close();
        post(LineEvent::DeviceLost);
        return;
    }
    checkLineErrors();
}

void SerialCommPort::checkLineErrors()
{
    if (!m_errorCounts)
        return;
    const std::optional<LineErrorCounts> now = readLineErrorCounts(m_serial.handle());
    if (!now)
        return;
    for (const LineEvent event : newLineErrors(*m_errorCounts, *now))
        post(event);
    m_errorCounts = now;
}

// Every other notification is queued and handed out from the event loop, never from inside
// QSerialPort's own signals: an output is told of as drained from within output(), and a line
// error's handler opens a modal box, during which received lines must still reach the watcher.
void SerialCommPort::post(LineEvent event)
{
    m_pending.push_back(event);
    if (!m_deliveryScheduled) {
        m_deliveryScheduled = true;
        QMetaObject::invokeMethod(this, &SerialCommPort::deliverNext, Qt::QueuedConnection);
    }
}

void SerialCommPort::deliverNext()
{
    m_deliveryScheduled = false;
    if (m_pending.empty())
        return;
    const LineEvent event = m_pending.front();
    m_pending.pop_front();
    if (!m_pending.empty()) {
        m_deliveryScheduled = true;
        QMetaObject::invokeMethod(this, &SerialCommPort::deliverNext, Qt::QueuedConnection);
    }
    if (event == LineEvent::CharactersReceived) {
        m_receivePending = false;
        // The characters may have been taken by an input() in between.
        if (!receiveNoticeDue())
            return;
    }
    if (m_handler)
        m_handler(event);
}

} // namespace tandrel
