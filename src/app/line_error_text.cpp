/*
 * Maps an event from the port to one Japanese sentence for the operator; the events that are no
 * line fault break out of the switch and share the undefined-error text at the end.
 */
#include "line_error_text.h"

namespace tandrel {

QString lineErrorText(LineEvent error)
{
    switch (error) {
    case LineEvent::Break: return QStringLiteral("中断信号が受信されました。");
    case LineEvent::FramingError: return QStringLiteral("フレーム エラーです。");
    case LineEvent::Overrun: return QStringLiteral("データが失われました。");
    case LineEvent::ReceiveOverflow:
        return QStringLiteral("受信バッファがオーバーフローしました。");
    case LineEvent::ParityError: return QStringLiteral("パリティ エラーです。");
    case LineEvent::CharactersReceived:
    case LineEvent::OutputDrained:
    case LineEvent::DeviceLost: break;
    }
    return QStringLiteral("未定義のエラーが発生しました。");
}

} // namespace tandrel
