/*
 * Sets the port and the settings lists up at start, and later applies the operator's choice, each
 * time as a list of small steps run in order. A step signals failure by throwing PortError or
 * ControlError; the runner turns either into a numbered error and lets the caller's callback
 * report it and decide whether the rest still run. Changing a list switches off the send and quick
 * frames, and applying the choice switches them on again unless a step fails.
 */
#include "app/port_setup.h"

#include "app/line_settings_choices.h"
#include "platform/api/line_settings_notation.h"
#include "port_device_text.h"

#include <array>
#include <initializer_list>
#include <optional>

namespace tandrel {

namespace {

// The entries of "ﾎﾟｰﾄ番号": entry n-1 stands for port number n.
constexpr std::array<const char*, 4> kPortChoices = {"Com1", "Com2", "Com3", "Com4"};

} // namespace

PortSetup::PortSetup(View& view, CommPort& port, std::function<bool()> ending,
                     std::function<void()> endProgram)
    : m_view(view), m_port(port), m_ending(std::move(ending)), m_endProgram(std::move(endProgram))
{
}

// The ending test is repeated before each step because a step or a failure report may have begun
// the shut-down in the meantime. Exceptions of other types are not caught here and leave the
// function with the remaining steps undone.
void PortSetup::runSteps(const std::vector<Step>& steps,
                         const std::function<bool(const NumberedError&)>& reportFailure)
{
    for (const Step& step : steps) {
        if (m_ending())
            return;
        std::optional<NumberedError> failure;
        try {
            step();
        } catch (const PortError& error) {
            failure = numberedError(error);
        } catch (const ControlError& error) {
            failure = numberedError(error.fault);
        }
        if (failure && !reportFailure(*failure))
            return;
    }
}

void PortSetup::applyStartupDefaults()
{
    std::vector<Step> steps{
        [this] { m_port.setCommPort(1); },
        [this] {
            m_port.setLineSettings({4800, Parity::None, 7, StopBits::One});
        },
    };
    // Each step runs after this loop is over, so it takes the entry pointer by value; the pointer
    // stays good because the entries are string literals.
    const auto fill = [&](PortSetting setting, std::initializer_list<const char*> entries) {
        for (const char* entry : entries)
            steps.push_back(
                [this, setting, entry] { m_view.addChoice(setting, QString::fromLatin1(entry)); });
    };
    for (const char* entry : kPortChoices)
        steps.push_back(
            [this, entry] { m_view.addChoice(PortSetting::Port, QString::fromLatin1(entry)); });
    fill(PortSetting::Baud, {"1200", "2400", "4800", "9600", "19200"});
    fill(PortSetting::Parity, {"Even", "Odd", "None"});
    fill(PortSetting::DataBits, {"7", "8"});
    fill(PortSetting::StopBits, {"1", "2"});
    fill(PortSetting::LineEnd, {"CR+LF"});

    // The settings the port holds are shown field by field, each field a step of its own.
    LineSettings settings;
    // These steps share the local settings by reference, which holds only because runSteps
    // finishes before this function returns. The step that reads the port must stay ahead of those
    // that show its fields. Port number 1 selects entry 0.
    steps.insert(
        steps.end(),
        {
            [this] { m_view.setChoiceIndex(PortSetting::Port, m_port.commPort() - 1); },
            [&] { settings = m_port.lineSettings(); },
            [&] { m_view.selectChoice(PortSetting::Baud, QString::number(settings.baud)); },
            [&] {
                // A parity the list does not offer leaves it without a selection.
                if (const std::optional<int> index = parityChoiceIndex(settings.parity))
                    m_view.setChoiceIndex(PortSetting::Parity, *index);
            },
            [&] { m_view.selectChoice(PortSetting::DataBits, QString::number(settings.dataBits)); },
            [&] { m_view.selectChoice(PortSetting::StopBits, stopBitsText(settings.stopBits)); },
            [this] { m_view.setChoiceIndex(PortSetting::LineEnd, 0); },
            [this] { m_view.setFrameEnabled(Frame::SendReceive, true); },
            [this] { m_view.setFrameEnabled(Frame::QuickPanel, true); },
            [this] { m_port.setPortOpen(true); },
        });

    // Opening the port is the last step, after the frames are switched on, so a refused open such
    // as 8005 leaves the send frame off even though start-up goes on.
    runSteps(steps, [this](const NumberedError& error) {
        m_view.setFrameEnabled(Frame::SendReceive, false);
        m_view.msgBox(startupErrorText(error));
        if (startupMayContinue(error))
            return true;
        m_endProgram();
        return false;
    });
    if (!m_ending())
        showPortDevices();
}

void PortSetup::showPortDevices()
{
    // Numbers count from 1 and list entries from 0, so the device of port 4 goes to entry 3.
    for (int number = 1; number <= int(kPortChoices.size()); ++number)
        m_view.setChoiceToolTip(PortSetting::Port, number - 1,
                                portDeviceToolTip(m_port.deviceOf(number)));
}

void PortSetup::settingChosen()
{
    m_view.setFrameEnabled(Frame::SendReceive, false);
    m_view.setFrameEnabled(Frame::QuickPanel, false);
}

void PortSetup::applyChosenSettings()
{
    // The frames go on first so that a failure in a later step switches them off for good;
    // enabling them at the end would undo that, since the steps carry on after a failure.
    const std::vector<Step> steps{
        [this] { m_view.setFrameEnabled(Frame::SendReceive, true); },
        [this] { m_view.setFrameEnabled(Frame::QuickPanel, true); },
        [this] {
            // The port is closed before its number and settings change, and the last step opens it
            // again; after an earlier failed open there is nothing to close.
            if (m_port.portOpen())
                m_port.setPortOpen(false);
        },
        [this] { m_port.setCommPort(m_view.choiceIndex(PortSetting::Port) + 1); },
        [this] {
            const std::optional<LineSettings> chosen = lineSettingsOfChoices(
                m_view.choiceText(PortSetting::Baud), m_view.choiceText(PortSetting::Parity),
                m_view.choiceText(PortSetting::DataBits), m_view.choiceText(PortSetting::StopBits));
            // Lists without a selection stand for no settings: refused like a value the port
            // does not take.
            if (!chosen)
                throw PortError{PortFault::InvalidSettings};
            m_port.setLineSettings(*chosen);
        },
        [this] { m_port.setPortOpen(true); },
    };
    // Each failure is reported on its own and applying goes on with the next step.
    runSteps(steps, [this](const NumberedError& error) {
        // Takes both frames away again, just as a changed list does, until the settings are
        // applied anew.
        settingChosen();
        m_view.msgBox(settingErrorText(error));
        if (error.number == kInvalidPortNumber)
            m_view.focusChoice(PortSetting::Port);
        // One click can therefore bring several messages: an empty baud list is reported as 380,
        // and the open that follows is still tried and may fail with a number of its own.
        return true;
    });
}

} // namespace tandrel
