// The notifications of the port: received characters go to the receive path, a drained output
// starts the reply timeouts, line errors are reported to the operator.

#include "app/frm_tandrel.h"
#include "link/line_error_text.h"

namespace tandrel {

namespace {

const QString kLineErrorTitle = QStringLiteral("通信エラー");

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
