// Start-up and shut-down of the window.

#include "app/frm_tandrel.h"
#include "app/port_error_text.h"

#include <functional>
#include <initializer_list>

namespace tandrel {

namespace {

// The three port errors after which start-up goes on; any other error ends the program.
bool startupMayContinue(int number)
{
    // Error numbers outside these three, such as that of a refused property value, make Form_Load
    // end the program.
    return number == comm_error::kPortAlreadyOpen || number == comm_error::kInvalidPortNumber
           || number == comm_error::kSetStateFailed;
}

} // namespace

// Sets the port's defaults, fills the lists, then reads the settings back from the port and shows
// them, so the lists reflect what the port holds and not what was asked for. The port is opened
// last.
void frmTandrel::Form_Load()
{
    // Each step runs under the same handling: a failure is reported and start-up either goes on
    // with the next step or ends the program.
    const auto step = [this](const std::function<void()>& action) {
        // Once endProgram has run, the remaining calls of step still happen below but do nothing.
        if (m_ending)
            return;
        try {
            action();
        } catch (const ControlError& error) {
            // The enabling steps come before the port is opened, so a failing open leaves the send
            // and receive frame disabled.
            m_view.setFrameEnabled(Frame::SendReceive, false);
            m_view.msgBox(startupErrorText(error));
            if (!startupMayContinue(error.number))
                endProgram();
        }
    };

    step([this] { m_port.setCommPort(1); });
    step([this] { m_port.setSettings(QStringLiteral("4800,N,7,1")); });
    step([this] { m_port.setSThreshold(1); });
    step([this] { m_port.setRThreshold(1); });
    for (int n = 1; n <= 4; ++n)
        step([this, n] { m_view.addChoice(PortSetting::Port, QStringLiteral("Com") + QString::number(n)); });
    for (const char* baud : {"1200", "2400", "4800", "9600", "19200"})
        step([this, baud] { m_view.addChoice(PortSetting::Baud, QString::fromLatin1(baud)); });
    for (const char* parity : {"Even", "Odd", "None"})
        step([this, parity] { m_view.addChoice(PortSetting::Parity, QString::fromLatin1(parity)); });
    for (const char* bits : {"7", "8"})
        step([this, bits] { m_view.addChoice(PortSetting::DataBits, QString::fromLatin1(bits)); });
    for (const char* bits : {"1", "2"})
        step([this, bits] { m_view.addChoice(PortSetting::StopBits, QString::fromLatin1(bits)); });
    step([this] { m_view.addChoice(PortSetting::LineEnd, QStringLiteral("CR+LF")); });

    // Ports count from 1 and list positions from 0: port 1 selects index 0, Com1.
    step([this] { m_view.setChoiceIndex(PortSetting::Port, m_port.commPort() - 1); });
    // The steps below cut this one string down from the front, so their order is fixed. With
    // "4800,n,7,1" the baud step takes "4800", the next cut leaves "n,7,1", the parity step
    // selects index 2, the cuts after it leave "7,1" and then "1" for the stop bits. If reading
    // fails and start-up goes on, the string stays empty and no parity is selected.
    QString s;
    step([&] { s = m_port.settings(); });
    step([&] { m_view.selectChoice(PortSetting::Baud, s.section(QLatin1Char(','), 0, 0)); });
    step([&] { s = s.section(QLatin1Char(','), 1); });
    step([&] {
        // Compared case-sensitively: the control reads the letter back in lower case.
        const QString first = s.left(1);
        if (first == QLatin1String("e"))
            m_view.setChoiceIndex(PortSetting::Parity, 0);
        else if (first == QLatin1String("o"))
            m_view.setChoiceIndex(PortSetting::Parity, 1);
        else if (first == QLatin1String("n"))
            m_view.setChoiceIndex(PortSetting::Parity, 2);
    });
    step([&] { s = s.section(QLatin1Char(','), 1); });
    step([&] { m_view.selectChoice(PortSetting::DataBits, s.left(1)); });
    step([&] { s = s.section(QLatin1Char(','), 1); });
    step([&] { m_view.selectChoice(PortSetting::StopBits, s); });
    step([this] { m_view.setChoiceIndex(PortSetting::LineEnd, 0); });
    step([this] { m_view.setFrameEnabled(Frame::SendReceive, true); });
    step([this] { m_view.setFrameEnabled(Frame::QuickPanel, true); });
    step([this] { m_port.setPortOpen(true); });
}

void frmTandrel::Command1_Click()
{
    // Closing comes before the m_ending test in Form_Unload, so the port is closed here even when
    // the end has already begun. Form_Unload then normally finds it closed and goes straight to
    // endProgram.
    if (m_port.portOpen())
        m_port.setPortOpen(false);
    Form_Unload();
}

void frmTandrel::Form_Unload()
{
    // Keeps a repeated unload from announcing the end and ending the view a second time.
    if (m_ending)
        return;
    if (m_port.portOpen())
        m_port.setPortOpen(false);
    endProgram();
}

void frmTandrel::endProgram()
{
    // Set before the signal and the view call, so that code run by either already sees the end and
    // a nested Form_Unload returns at once.
    m_ending = true;
    emit endingStarted();
    m_view.endProgram();
}

} // namespace tandrel
