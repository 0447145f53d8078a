#include "app/port_error_text.h"

#include "port_device_text.h"

namespace tandrel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

constexpr int kPortAlreadyOpen = 8005;
constexpr int kSetStateFailed = 8015;
constexpr int kInvalidPropertyValue = 380;
constexpr int kPortNotOpen = 8018;
constexpr int kDeviceIo = 8020;
constexpr int kCancelled = 32755;

// The device tried goes on a line of its own where the error asks the operator to try another
// port: a wrong port number, or a device another program holds.
QString errorHeading(const NumberedError& error)
{
    const bool namesDevice =
        !error.device.isEmpty()
        && (error.number == kInvalidPortNumber || error.number == kPortAlreadyOpen);
    return QStringLiteral("エラーが発生しました。") + kCrLf + numberedErrorText(error) + kCrLf
           + (namesDevice ? triedDeviceLine(error.device) + kCrLf : QString()) + kCrLf;
}

} // namespace

NumberedError numberedError(PortFault fault)
{
    switch (fault) {
    case PortFault::InvalidPortNumber:
    case PortFault::NoSuchDevice:
        return {kInvalidPortNumber, QStringLiteral("ポート番号が無効です。")};
    // A device the user may not use keeps 8005, so that start-up goes on; but it is not "held by
    // another program", and saying so would send the operator looking for one.
    case PortFault::NoPermission:
        return {kPortAlreadyOpen, QStringLiteral("ポートにアクセスする権限がありません。")};
    case PortFault::InUse:
    case PortFault::AlreadyOpen:
        return {kPortAlreadyOpen, QStringLiteral("ポートは既に開いています。")};
    case PortFault::SettingsRefused:
        return {kSetStateFailed, QStringLiteral("ポートの状態を設定できません。")};
    // Goes through the other overload and yields 380, which startupMayContinue does not accept;
    // SettingsRefused, with 8015, lets start-up go on.
    case PortFault::InvalidSettings: return numberedError(ControlFault::InvalidValue);
    case PortFault::NotOpen:
        return {kPortNotOpen, QStringLiteral("ポートが開いていないと、この操作は無効です。")};
    case PortFault::DeviceIo:
    case PortFault::DeviceLost: break;
    }
    return {kDeviceIo, QStringLiteral("通信デバイスの読み書きでエラーが発生しました。")};
}

NumberedError numberedError(const PortError& error)
{
    NumberedError numbered = numberedError(error.fault);
    numbered.device = error.device;
    return numbered;
}

NumberedError numberedError(ControlFault fault)
{
    switch (fault) {
    case ControlFault::InvalidValue:
        return {kInvalidPropertyValue, QStringLiteral("プロパティの値が不正です。")};
    case ControlFault::Cancelled: break;
    }
    return {kCancelled, QStringLiteral("キャンセルが選択されました。")};
}

QString numberedErrorText(const NumberedError& error)
{
    return error.description + QStringLiteral("ErrNo.=") + QString::number(error.number);
}

QString portFailureText(PortFault fault)
{
    // Tested before the numbered path, because numberedError gives a lost device the same 8020 and
    // wording as DeviceIo.
    if (fault == PortFault::DeviceLost)
        return QStringLiteral("通信ポートが使用できなくなりました。");
    return numberedErrorText(numberedError(fault));
}

bool startupMayContinue(const NumberedError& error)
{
    return error.number == kPortAlreadyOpen || error.number == kInvalidPortNumber
           || error.number == kSetStateFailed;
}

QString startupErrorText(const NumberedError& error)
{
    return errorHeading(error)
           + QStringLiteral(
               "エラー番号が 8005,8002 または 8015 の場合、ポート番号を変更してみて下さい。")
           + kCrLf + QStringLiteral("その他のエラーの場合、終了します。");
}

QString settingErrorText(const NumberedError& error)
{
    return errorHeading(error)
           + QStringLiteral("エラー番号が 8002 の場合、ポート番号を変更してみて下さい。");
}

} // namespace tandrel
