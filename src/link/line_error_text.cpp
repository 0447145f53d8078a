/*
 * Maps a port event code to a fixed Japanese message by a plain switch, keeping no state and
 * leaving the display to the caller.
 */
#include "link/line_error_text.h"

#include "platform/api/comm_port.h"

namespace tandrel {

QString lineErrorText(int commEvent)
{
    switch (commEvent) {
    case comm_event::kBreak: return QStringLiteral("中断信号が受信されました。");
    case comm_event::kFrame: return QStringLiteral("フレーム エラーです。");
    case comm_event::kOverrun: return QStringLiteral("データが失われました。");
    case comm_event::kRxOver: return QStringLiteral("受信バッファがオーバーフローしました。");
    case comm_event::kRxParity: return QStringLiteral("パリティ エラーです。");
    case comm_event::kTxFull: return QStringLiteral("送信バッファがいっぱいです。");
    case comm_event::kDcb:
        return QStringLiteral(
            "デバイス コントロール ブロック (DCB) が取得される予期しないエラーです。");
    // MSComm1_OnComm passes on any code it neither handles nor counts as quiet (3 to 7), so an
    // unlisted one must still yield text for its message box.
    default: return QStringLiteral("未定義のエラーが発生しました。");
    }
}

} // namespace tandrel
