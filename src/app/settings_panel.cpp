// The port settings panel: a changed list disables the frames that send, "設定" applies the choice.

#include "app/frm_tandrel.h"
#include "app/port_error_text.h"

#include <functional>

namespace tandrel {

void frmTandrel::Combo2_Click(int /*index*/)
{
    m_view.setFrameEnabled(Frame::Frame1, false);
    m_view.setFrameEnabled(Frame::Frame3, false);
}

void frmTandrel::cmdSetting_Click()
{
    // Each step is reported on its own and applying goes on with the next one.
    const auto step = [this](const std::function<void()>& action) {
        try {
            action();
        } catch (const ControlError& error) {
            m_view.setFrameEnabled(Frame::Frame1, false);
            m_view.setFrameEnabled(Frame::Frame3, false);
            m_view.msgBox(settingErrorText(error));
            if (error.number == comm_error::kInvalidPortNumber)
                m_view.comboSetFocus(0);
        }
    };

    step([this] { m_view.setFrameEnabled(Frame::Frame1, true); });
    step([this] { m_view.setFrameEnabled(Frame::Frame3, true); });
    step([this] {
        if (m_port.portOpen())
            m_port.setPortOpen(false);
    });
    step([this] { m_port.setCommPort(m_view.comboCurrentIndex(0) + 1); });
    step([this] {
        const QString parity = m_view.comboCurrentText(2).left(1);
        m_port.setSettings(m_view.comboCurrentText(1).trimmed() + QLatin1Char(',') + parity
                           + QLatin1Char(',') + m_view.comboCurrentText(3).trimmed()
                           + QLatin1Char(',') + m_view.comboCurrentText(4).trimmed());
    });
    step([this] { m_port.setPortOpen(true); });
}

} // namespace tandrel
