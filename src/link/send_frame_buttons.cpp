// The two buttons of the send/receive frame: one hand-typed request, and clearing the log.

#include "app/common_messages.h"
#include "app/frm_tandrel.h"
#include "link/request_frame.h"

namespace tandrel {

void frmTandrel::cmdSendData_Click()
{
    // The reply is shown in the log and stored nowhere.
    CurrentParam = -1;
    if (!m_port.portOpen())
        return;
    const QString station = m_view.text(TextBox::Station);
    if (station.isEmpty()) {
        m_view.msgBox(kStationRequired);
        return;
    }
    const QString request = m_view.text(TextBox::Request);
    if (request.isEmpty()) {
        m_view.msgBox(QStringLiteral("送信ﾃﾞｰﾀが必要です。"));
        return;
    }
    // No wait: the reply reaches the receive path whenever it comes.
    try {
        m_port.output(requestFrame(station, request));
    } catch (const ControlError& error) {
        m_view.msgBox(controlErrorText(error),
                      MsgIcon::Warning, QStringLiteral("通信エラー"));
    }
}

void frmTandrel::cmdClrData_Click()
{
    // Characters of a half-received line stay in RecvBuffer and are logged when it ends.
    m_view.clearLog();
}

} // namespace tandrel
