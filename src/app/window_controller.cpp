/*
 * Connects the window to the serial link: view events arrive here and are passed to the transfers,
 * the parameter files or the port setup, while the link reports replies and errors back for the
 * log and message boxes. The transfers and the files share one value table. Every way of ending
 * the program goes through endProgram, which sets the flag that windowClosing tests.
 */
#include "app/window_controller.h"

#include "app/port_error_text.h"
#include "line_error_text.h"
#include "receive_log_line.h"
#include "receive_log_mark.h"
#include "typed_text_messages.h"

#include <optional>

namespace tandrel {

namespace {

const QString kLineErrorTitle = QStringLiteral("通信エラー");

} // namespace

// The link reports to this object, and the port setup gets two callbacks, one to ask whether the
// program is ending and one to end it. The view is given its event receiver last, once all members
// are built.
WindowController::WindowController(View& view, CommPort& port, FileDialog& dialog,
                                   std::chrono::milliseconds replyTimeout)
    : m_view(view), m_port(port), m_link(port, *this, replyTimeout),
      m_transfers(view, port, m_link, m_values), m_files(view, dialog, m_values),
      m_portSetup(
          view, port, [this] { return m_ending; }, [this] { endProgram(); })
{
    m_view.setEvents(this);
}

// Detaches from the view, which outlives this object's use of it, so that no later event reaches a
// destroyed controller.
WindowController::~WindowController()
{
    m_view.setEvents(nullptr);
}

void WindowController::start()
{
    m_portSetup.applyStartupDefaults();
}

void WindowController::buttonClicked(Button button)
{
    switch (button) {
    case Button::SendRequest: sendTypedRequest(); break;
    case Button::ReadAll: readAllParameters(); break;
    case Button::WriteAll: writeAllParameters(); break;
    case Button::StopTransfer: stopTransfer(); break;
    case Button::ClearLog: clearReceiveLog(); break;
    case Button::ApplyPortSettings: applyPortSettings(); break;
    case Button::WriteQuick: writeQuickBoxes(); break;
    case Button::ClearQuick: clearQuickBoxes(); break;
    case Button::Open: openParameterFile(); break;
    case Button::Save: saveParameterFile(); break;
    case Button::Exit: exitProgram(); break;
    }
}

void WindowController::portSettingChosen(PortSetting /*setting*/)
{
    m_portSetup.settingChosen();
}

// A device plugged in or out since the entries were last shown is named as it is now.
void WindowController::choicesOpening(PortSetting setting)
{
    // Only the port list depends on the devices plugged in; the other lists stay as they are.
    if (setting == PortSetting::Port)
        m_portSetup.showPortDevices();
}

void WindowController::exitProgram()
{
    if (m_port.portOpen())
        m_port.setPortOpen(false);
    windowClosing();
}

void WindowController::windowClosing()
{
    // A second close, such as one set off while the program is already ending, does nothing.
    if (m_ending)
        return;
    if (m_port.portOpen())
        m_port.setPortOpen(false);
    endProgram();
}

void WindowController::endProgram()
{
    // Set before the link and the view are told, so that a close event arriving during either call
    // returns early.
    m_ending = true;
    m_link.shutDown();
    m_view.endProgram();
}

void WindowController::sendTypedRequest()
{
    // The reply is shown in the log and stored nowhere.
    m_link.fileRepliesNowhere();
    // The reply target has been reset by now, even if one of these checks sends nothing.
    if (!m_port.portOpen())
        return;
    const QString station = m_view.text(TextBox::Station);
    if (station.isEmpty()) {
        m_view.msgBox(kStationRequired);
        return;
    }
    const QString request = m_view.text(TextBox::Request);
    if (request.isEmpty()) {
        m_view.msgBox(QStringLiteral("送信ﾃﾞｰﾀが必要です。"));
        return;
    }
    // Both texts are judged before anything is sent, and the fault says which box the message
    // names.
    if (const std::optional<FrameTextFault> fault = frameTextFault(station, request)) {
        m_view.msgBox(frameTextFaultText(*fault));
        return;
    }
    // No wait: the reply reaches the log whenever it comes.
    try {
        m_link.send(station, request);
    } catch (const PortError& error) {
        m_view.msgBox(portFailureText(error.fault), MsgIcon::Warning, kLineErrorTitle);
    }
}

void WindowController::clearReceiveLog()
{
    // Characters of a half-received line stay with the link and are logged when it ends.
    m_view.clearLog();
}

// Runs for each reply the link reports, whether or not its value was stored. Whether a read is
// under way decides if a NAK is worded as a refused read or a refused write.
void WindowController::replyHandled(const HandledReply& reply)
{
    m_view.appendLog(receiveLogLine(reply, storedNothingMark(reply, m_transfers.reading())));
}

void WindowController::lineError(LineEvent error)
{
    m_view.msgBox(lineErrorText(error), MsgIcon::Warning, kLineErrorTitle);
}

void WindowController::portLost()
{
    m_view.msgBox(portFailureText(PortFault::DeviceLost), MsgIcon::Warning, kLineErrorTitle);
}

} // namespace tandrel
