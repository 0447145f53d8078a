#include "app/port_error_text.h"

namespace tandrel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString errorHeading(const ControlError& error)
{
    return QStringLiteral("エラーが発生しました。") + kCrLf + controlErrorText(error) + kCrLf
           + kCrLf;
}

} // namespace

QString startupErrorText(const ControlError& error)
{
    return errorHeading(error)
           + QStringLiteral(
               "エラー番号が 8005,8002 または 8015 の場合、ポート番号を変更してみて下さい。")
           + kCrLf + QStringLiteral("その他のエラーの場合、終了します。");
}

QString settingErrorText(const ControlError& error)
{
    return errorHeading(error)
           + QStringLiteral("エラー番号が 8002 の場合、ポート番号を変更してみて下さい。");
}

} // namespace tandrel
