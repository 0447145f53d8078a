// Placeholder bodies until the link handlers land; delete this file when they do.
#include "app/frm_tandrel.h"
namespace tandrel {
ExchangeResult frmTandrel::SendRequest() { return ExchangeResult::PortFailed; }
void frmTandrel::MSComm1_OnComm() {}
void frmTandrel::cmdSendData_Click() {}
void frmTandrel::cmdClrData_Click() {}
} // namespace tandrel
