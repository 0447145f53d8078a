/*
 * Connects the form to its view and port: the constructor registers it for their events, each
 * event is handed to the matching form handler, and the destructor withdraws both registrations.
 */
#include "app/frm_tandrel.h"

namespace tandrel {

frmTandrel::frmTandrel(View& view, CommPort& port, FileDialog& dialog)
    : m_view(view), m_port(port), m_dialog(dialog)
{
    m_view.setEvents(this);
    m_port.setOnComm([this] { MSComm1_OnComm(); });
}

frmTandrel::~frmTandrel()
{
    // The callback captures this, so it must be gone before the form is; a later line event would
    // call into a destroyed object.
    m_port.setOnComm({});
    m_view.setEvents(nullptr);
}

void frmTandrel::buttonClicked(Button button)
{
    switch (button) {
    case Button::SendRequest: cmdSendData_Click(); break;
    case Button::ReadAll: cmdReadData_Click(); break;
    case Button::WriteAll: cmdWriteData_Click(); break;
    case Button::StopTransfer: Command6_Click(); break;
    case Button::ClearLog: cmdClrData_Click(); break;
    case Button::ApplyPortSettings: cmdSetting_Click(); break;
    case Button::WriteQuick: Command5_Click(); break;
    case Button::ClearQuick: Command4_Click(); break;
    case Button::Open: Command3_Click(); break;
    case Button::Save: Command2_Click(); break;
    case Button::Exit: Command1_Click(); break;
    }
}

void frmTandrel::portSettingChosen(PortSetting setting)
{
    // The enumerator's numeric value is the index the handler receives.
    Combo2_Click(static_cast<int>(setting));
}

void frmTandrel::windowClosing()
{
    Form_Unload();
}

} // namespace tandrel
