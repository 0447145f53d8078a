/*
 * Switches the window's buttons and frames as a transfer starts, is asked to stop and ends. Two
 * groups are switched: the busy lock and the buttons that start transfers. A stop request frees
 * most of the lock at once, while the starts wait for transferEnded.
 */
#include "app/transfer_controls.h"

namespace tandrel {

void TransferControls::transferStarted()
{
    setBusyLock(true);
    setStartsEnabled(false);
}

// SendRequest and the three start buttons stay disabled here, since the transfer is still running.
void TransferControls::stopRequested()
{
    m_view.setButtonEnabled(Button::Save, true);
    m_view.setButtonEnabled(Button::Open, true);
    m_view.setFrameEnabled(Frame::PortSettings, true);
    m_view.setFrameEnabled(Frame::QuickPanel, true);
    // One press is enough; transferEnded enables the button again and restores its caption.
    m_view.setButtonEnabled(Button::StopTransfer, false);
    m_view.setButtonCaption(Button::StopTransfer, kStoppingCaption);
}

void TransferControls::transferEnded()
{
    setBusyLock(false);
    setStartsEnabled(true);
    m_view.setButtonCaption(Button::StopTransfer, kStopCaption);
    m_view.setButtonEnabled(Button::StopTransfer, true);
}

// For a stop pressed while no transfer runs: the start buttons and the stop button keep their
// state.
void TransferControls::releaseBusyLock()
{
    setBusyLock(false);
}

// In the order the controls are switched.
void TransferControls::setBusyLock(bool locked)
{
    m_view.setButtonEnabled(Button::SendRequest, !locked);
    m_view.setButtonEnabled(Button::Save, !locked);
    m_view.setButtonEnabled(Button::Open, !locked);
    m_view.setFrameEnabled(Frame::PortSettings, !locked);
    m_view.setFrameEnabled(Frame::QuickPanel, !locked);
}

// The quick panel's 書込 sits in a frame of the busy lock, which a stop enables again.
void TransferControls::setStartsEnabled(bool enabled)
{
    m_view.setButtonEnabled(Button::ReadAll, enabled);
    m_view.setButtonEnabled(Button::WriteAll, enabled);
    m_view.setButtonEnabled(Button::WriteQuick, enabled);
}

} // namespace tandrel
