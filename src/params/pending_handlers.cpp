// Placeholder bodies until the transfer handlers land; delete this file when they do.
#include "app/frm_tandrel.h"
namespace tandrel {
void frmTandrel::cmdReadData_Click() {}
void frmTandrel::Command6_Click() {}
void frmTandrel::cmdWriteData_Click() {}
void frmTandrel::Command5_Click() {}
void frmTandrel::Command4_Click() {}
void frmTandrel::LockControls() {}
void frmTandrel::UnlockControls() {}
} // namespace tandrel
