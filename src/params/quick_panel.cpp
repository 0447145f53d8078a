// The clear button of the quick panel. Its write button runs the quick write of transfer_run.cpp.

#include "app/frm_tandrel.h"
#include "model/quick_boxes.h"

namespace tandrel {

void frmTandrel::Command4_Click()
{
    for (const QuickBox& quick : kQuickBoxes)
        m_view.setText(quick.box, QString());
}

} // namespace tandrel
