#include "platform/qt/serial_comm_port.h"

#include "platform/qt/port_device.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace tandrel {

namespace {

ControlError error(int number)
{
    switch (number) {
    case comm_error::kInvalidPortNumber: return {number, QStringLiteral("ポート番号が無効です。")};
    case comm_error::kPortAlreadyOpen:
        return {number, QStringLiteral("ポートは既に開いています。")};
    case comm_error::kSetStateFailed:
        return {number, QStringLiteral("ポートの状態を設定できません。")};
    case comm_error::kInvalidSettings:
        return {number, QStringLiteral("プロパティの値が不正です。")};
    case comm_error::kPortNotOpen:
        return {number, QStringLiteral("ポートが開いていないと、この操作は無効です。")};
    default: return {number, QStringLiteral("通信デバイスの読み書きでエラーが発生しました。")};
    }
}

constexpr int kHighestPortNumber = 255;
constexpr std::array<qint32, 16> kBaudRates = {110,   300,    600,    1200,  2400,  4800,
                                               9600,  14400,  19200,  28800, 38400, 56000,
                                               57600, 115200, 128000, 256000};

std::optional<QSerialPort::Parity> parityOf(QStringView letter)
{
    if (letter.size() != 1)
        return std::nullopt;
    switch (letter.front().toLower().unicode()) {
    case u'e': return QSerialPort::EvenParity;
    case u'o': return QSerialPort::OddParity;
    case u'n': return QSerialPort::NoParity;
    case u'm': return QSerialPort::MarkParity;
    case u's': return QSerialPort::SpaceParity;
    default: return std::nullopt;
    }
}

QChar letterOf(QSerialPort::Parity parity)
{
    switch (parity) {
    case QSerialPort::EvenParity: return u'e';
    case QSerialPort::OddParity: return u'o';
    case QSerialPort::MarkParity: return u'm';
    case QSerialPort::SpaceParity: return u's';
    case QSerialPort::NoParity: break;
    }
    return u'n';
}

std::optional<QSerialPort::StopBits> stopBitsOf(QStringView text)
{
    if (text == u"1")
        return QSerialPort::OneStop;
    if (text == u"1.5")
        return QSerialPort::OneAndHalfStop;
    if (text == u"2")
        return QSerialPort::TwoStop;
    return std::nullopt;
}

QString textOf(QSerialPort::StopBits stopBits)
{
    switch (stopBits) {
    case QSerialPort::OneAndHalfStop: return QStringLiteral("1.5");
    case QSerialPort::TwoStop: return QStringLiteral("2");
    case QSerialPort::OneStop: break;
    }
    return QStringLiteral("1");
}

// "baud,parity,data bits,stop bits", for instance "4800,N,7,1".
std::optional<SerialCommPort::LineSettings> parseSettings(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() != 4)
        return std::nullopt;
    bool baudOk = false;
    bool bitsOk = false;
    const qint32 baud = fields[0].toInt(&baudOk);
    const int dataBits = fields[2].toInt(&bitsOk);
    const auto parity = parityOf(fields[1]);
    const auto stopBits = stopBitsOf(fields[3]);
    if (!baudOk || std::find(kBaudRates.begin(), kBaudRates.end(), baud) == kBaudRates.end()
        || !parity || !bitsOk || dataBits < 5 || dataBits > 8 || !stopBits)
        return std::nullopt;
    return SerialCommPort::LineSettings{baud, *parity, static_cast<QSerialPort::DataBits>(dataBits),
                                        *stopBits};
}

bool isPseudoTerminal(const QString& device)
{
    return QFileInfo(device).canonicalFilePath().startsWith(QLatin1String("/dev/pts/"));
}

int openErrorNumber(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::PermissionError: // also a lock held by another program
    case QSerialPort::OpenError: return comm_error::kPortAlreadyOpen;
    case QSerialPort::UnsupportedOperationError: return comm_error::kSetStateFailed;
    default: return comm_error::kInvalidPortNumber;
    }
}

} // namespace

SerialCommPort::SerialCommPort(QObject* parent)
    : QObject(parent), m_settings{9600, QSerialPort::NoParity, QSerialPort::Data8,
                                  QSerialPort::OneStop}
{
    connect(&m_serial, &QSerialPort::readyRead, this, &SerialCommPort::dataArrived);
    connect(&m_serial, &QSerialPort::bytesWritten, this, &SerialCommPort::outputWritten);
    connect(&m_serial, &QSerialPort::errorOccurred, this, &SerialCommPort::serialError);
}

SerialCommPort::~SerialCommPort()
{
    m_onComm = {};
    m_serial.close();
}

QString SerialCommPort::devicePath(int number)
{
    return portDevice(number);
}

void SerialCommPort::setCommPort(int number)
{
    if (m_serial.isOpen())
        throw error(comm_error::kPortAlreadyOpen);
    if (number < 1 || number > kHighestPortNumber)
        throw error(comm_error::kInvalidPortNumber);
    m_commPort = number;
}

void SerialCommPort::setSettings(const QString& settings)
{
    const std::optional<LineSettings> parsed = parseSettings(settings);
    if (!parsed)
        throw error(comm_error::kInvalidSettings);
    // An open port takes the new line state at once; if it cannot, it goes back to the old one.
    if (m_serial.isOpen() && !apply(*parsed)) {
        apply(m_settings);
        throw error(comm_error::kSetStateFailed);
    }
    m_settings = *parsed;
}

QString SerialCommPort::settings() const
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(m_settings.baud)
        .arg(letterOf(m_settings.parity))
        .arg(int(m_settings.dataBits))
        .arg(textOf(m_settings.stopBits));
}

void SerialCommPort::setSThreshold(int characters)
{
    if (characters < 0)
        throw error(comm_error::kInvalidSettings);
    m_sThreshold = characters;
}

void SerialCommPort::setRThreshold(int characters)
{
    if (characters < 0)
        throw error(comm_error::kInvalidSettings);
    m_rThreshold = characters;
}

bool SerialCommPort::apply(const LineSettings& settings)
{
#ifndef Q_OS_WIN
    // termios has no one and a half stop bits.
    if (settings.stopBits == QSerialPort::OneAndHalfStop)
        return false;
#endif
    // Every setter runs, so that a port left half set is never kept quietly.
    bool ok = m_serial.setBaudRate(settings.baud);
    bool framed = m_serial.setParity(settings.parity);
    framed = m_serial.setDataBits(settings.dataBits) && framed;
    framed = m_serial.setStopBits(settings.stopBits) && framed;
    ok = m_serial.setFlowControl(QSerialPort::NoFlowControl) && ok;
    // A pseudo-terminal carries whole bytes and keeps no character framing of its own.
    return ok && (framed || m_pseudoTerminal);
}

void SerialCommPort::setPortOpen(bool open)
{
    if (!open) {
        m_serial.close();
        return;
    }
    if (m_serial.isOpen())
        throw error(comm_error::kPortAlreadyOpen);
    const QString device = m_device.isEmpty() ? devicePath(m_commPort) : m_device;
    // Told apart before opening: a missing device would otherwise surface as a lock failure when
    // another program happens to try the same name.
    if (deviceIsMissing(device))
        throw error(comm_error::kInvalidPortNumber);
#ifdef Q_OS_WIN
    m_serial.setPortName(windowsPortName(device));
#else
    m_serial.setPortName(device);
#endif
    if (!m_serial.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError cause = m_serial.error();
        m_serial.clearError();
        ControlError failure = error(openErrorNumber(cause));
        // Still 8005, so that start-up goes on; but a device the user may not use (on Linux,
        // typically not being in the group that owns serial devices) is not "held by another
        // program", and saying so would send the operator looking for one.
        const QFileInfo info(device);
        if (cause == QSerialPort::PermissionError && !(info.isReadable() && info.isWritable()))
            failure.description = QStringLiteral("ポートにアクセスする権限がありません。");
        throw failure;
    }
    m_pseudoTerminal = isPseudoTerminal(device);
    // Applied to the open device, where each setter reports what the driver refuses.
    if (!apply(m_settings)) {
        m_serial.close();
        throw error(comm_error::kSetStateFailed);
    }
    // A freshly opened port holds no characters from before.
    m_serial.clear(QSerialPort::AllDirections);
    m_decoder.reset();
    m_errorCounts = readLineErrorCounts(int(m_serial.handle()));
}

void SerialCommPort::output(const QString& text)
{
    if (!m_serial.isOpen())
        throw error(comm_error::kPortNotOpen);
    const QByteArray bytes = toLineBytes(text);
    if (m_serial.write(bytes) != bytes.size())
        throw error(comm_error::kDeviceIo);
    // Hand the frame to the driver now rather than at the next turn of the event loop.
    m_serial.flush();
}

QString SerialCommPort::input()
{
    if (!m_serial.isOpen())
        throw error(comm_error::kPortNotOpen);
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
    if (!m_receivePending) {
        m_receivePending = true;
        post(comm_event::kReceive);
    }
}

void SerialCommPort::outputWritten()
{
    if (m_sThreshold > 0 && m_serial.bytesToWrite() == 0)
        post(comm_event::kSend);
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
        m_serial.close();
        post(comm_event::kDeviceLost);
        return;
    }
    checkLineErrors();
}

void SerialCommPort::checkLineErrors()
{
    if (!m_errorCounts)
        return;
    const std::optional<LineErrorCounts> now = readLineErrorCounts(int(m_serial.handle()));
    if (!now)
        return;
    for (const int code : newLineErrors(*m_errorCounts, *now))
        post(code);
    m_errorCounts = now;
}

// Notifications are queued and handed out from the event loop, never from inside QSerialPort's
// own signals: a handler may open a modal box, and QSerialPort emits no readyRead while one of
// its readyRead handlers is still running.
void SerialCommPort::post(int code)
{
    m_pending.push_back(code);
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
    const int code = m_pending.front();
    m_pending.pop_front();
    if (!m_pending.empty()) {
        m_deliveryScheduled = true;
        QMetaObject::invokeMethod(this, &SerialCommPort::deliverNext, Qt::QueuedConnection);
    }
    if (code == comm_event::kReceive) {
        m_receivePending = false;
        // The characters may have been taken by an Input in between, or be fewer than asked for.
        if (m_rThreshold <= 0 || !m_serial.isOpen() || m_serial.bytesAvailable() < m_rThreshold)
            return;
    }
    m_event = code;
    if (m_onComm)
        m_onComm();
}

} // namespace tandrel
