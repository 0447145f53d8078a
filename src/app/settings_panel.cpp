// The port settings panel: a changed list disables the frames that send, "設定" applies the choice.

#include "app/frm_tandrel.h"
#include "app/port_error_text.h"

#include <functional>

namespace tandrel {

void frmTandrel::Combo2_Click(int /*index*/)
{
    m_view.setFrameEnabled(Frame::SendReceive, false);
    m_view.setFrameEnabled(Frame::QuickPanel, false);
}

void frmTandrel::cmdSetting_Click()
{
    // Each step is reported on its own and applying goes on with the next one.
    const auto step = [this](const std::function<void()>& action) {
        try {
            action();
        } catch (const ControlError& error) {
            m_view.setFrameEnabled(Frame::SendReceive, false);
            m_view.setFrameEnabled(Frame::QuickPanel, false);
            m_view.msgBox(settingErrorText(error));
            if (error.number == comm_error::kInvalidPortNumber)
                m_view.focusChoice(PortSetting::Port);
        }
    };

    step([this] { m_view.setFrameEnabled(Frame::SendReceive, true); });
    step([this] { m_view.setFrameEnabled(Frame::QuickPanel, true); });
    step([this] {
        if (m_port.portOpen())
            m_port.setPortOpen(false);
    });
    step([this] { m_port.setCommPort(m_view.choiceIndex(PortSetting::Port) + 1); });
    step([this] {
        const QString parity = m_view.choiceText(PortSetting::Parity).left(1);
        m_port.setSettings(m_view.choiceText(PortSetting::Baud).trimmed() + QLatin1Char(',') + parity
                           + QLatin1Char(',') + m_view.choiceText(PortSetting::DataBits).trimmed()
                           + QLatin1Char(',') + m_view.choiceText(PortSetting::StopBits).trimmed());
    });
    step([this] { m_port.setPortOpen(true); });
}

} // namespace tandrel
