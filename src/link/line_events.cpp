// The notifications of the port: received characters go to the receive path, a drained output
// starts the reply timeouts, line errors are reported to the operator.

#include "app/frm_tandrel.h"

namespace tandrel {

namespace {

const QString kLineErrorTitle = QStringLiteral("通信エラー");

QString lineErrorText(int code)
{
    switch (code) {
    case comm_event::kBreak: return QStringLiteral("中断信号が受信されました。");
    case comm_event::kFrame: return QStringLiteral("フレーム エラーです。");
    case comm_event::kOverrun: return QStringLiteral("データが失われました。");
    case comm_event::kRxOver: return QStringLiteral("受信バッファがオーバーフローしました。");
    case comm_event::kRxParity: return QStringLiteral("パリティ エラーです。");
    case comm_event::kTxFull: return QStringLiteral("送信バッファがいっぱいです。");
    case comm_event::kDcb:
        return QStringLiteral("デバイス コントロール ブロック (DCB) が取得される予期しないエラーです。");
    default: return QStringLiteral("未定義のエラーが発生しました。");
    }
}

// The notifications other than received characters and line errors carry nothing for the link.
bool isQuietEvent(int code)
{
    return code >= 3 && code <= 7;
}

} // namespace

void frmTandrel::MSComm1_OnComm()
{
    const int code = m_port.commEvent();
    if (code == comm_event::kReceive)
        receiveChunk();
    else if (code == comm_event::kSend)
        frameLeftPort();
    else if (code == comm_event::kDeviceLost)
        reportDeviceLost();
    else if (!isQuietEvent(code))
        m_view.msgBox(lineErrorText(code), MsgIcon::Warning, kLineErrorTitle);
}

void frmTandrel::reportDeviceLost()
{
    m_portFailure = QStringLiteral("通信ポートが使用できなくなりました。");
    // A waiting exchange hands the failure to its caller, which reports it; reported here as well,
    // the operator would see two boxes for one unplugged adapter.
    if (m_innermostWait)
        failWaits();
    else
        m_view.msgBox(m_portFailure, MsgIcon::Warning, kLineErrorTitle);
}

} // namespace tandrel
