// The busy lock that a running transfer holds, and the stop button that asks it to end.

#include "app/frm_tandrel.h"

namespace tandrel {

namespace {

// The controls that must not be used while a transfer runs, in the order they are switched.
// Everything else, the transfer buttons and the stop button among them, stays usable.
void setBusyControlsEnabled(View& view, bool enabled)
{
    view.setButtonEnabled(Button::SendRequest, enabled);
    view.setButtonEnabled(Button::Save, enabled);
    view.setButtonEnabled(Button::Open, enabled);
    view.setFrameEnabled(Frame::PortSettings, enabled);
    view.setFrameEnabled(Frame::QuickPanel, enabled);
}

} // namespace

void frmTandrel::LockControls()
{
    setBusyControlsEnabled(m_view, false);
}

void frmTandrel::UnlockControls()
{
    setBusyControlsEnabled(m_view, true);
}

// The stop ends no wait: the running transfer handles the reply it waits for and meets the flag at
// its next stop test.
void frmTandrel::Command6_Click()
{
    StopRequested = -1;
    UnlockControls();
}

} // namespace tandrel
