// Placeholder bodies until the parameter file handlers land; delete this file when they do.
#include "app/frm_tandrel.h"
namespace tandrel {
void frmTandrel::Command2_Click() {}
QString frmTandrel::AskSaveFileName() { return {}; }
void frmTandrel::File_Output(const QString&) {}
void frmTandrel::Command3_Click() {}
} // namespace tandrel
