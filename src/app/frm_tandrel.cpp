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
    m_port.setOnComm({});
    m_view.setEvents(nullptr);
}

void frmTandrel::buttonClicked(Button button)
{
    switch (button) {
    case Button::cmdSendData: cmdSendData_Click(); break;
    case Button::cmdReadData: cmdReadData_Click(); break;
    case Button::cmdWriteData: cmdWriteData_Click(); break;
    case Button::Command6: Command6_Click(); break;
    case Button::cmdClrData: cmdClrData_Click(); break;
    case Button::cmdSetting: cmdSetting_Click(); break;
    case Button::Command5: Command5_Click(); break;
    case Button::Command4: Command4_Click(); break;
    case Button::Command3: Command3_Click(); break;
    case Button::Command2: Command2_Click(); break;
    case Button::Command1: Command1_Click(); break;
    }
}

void frmTandrel::comboSelected(int index)
{
    Combo2_Click(index);
}

void frmTandrel::windowClosing()
{
    Form_Unload();
}

} // namespace tandrel
