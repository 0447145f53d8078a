#include "app/port_setup.h"

#include "app/port_error_text.h"

#include <initializer_list>

namespace tandrel {

namespace {

// The three port errors after which start-up goes on; any other error ends the program.
bool startupMayContinue(int number)
{
    return number == comm_error::kPortAlreadyOpen || number == comm_error::kInvalidPortNumber
           || number == comm_error::kSetStateFailed;
}

} // namespace

PortSetup::PortSetup(View& view, CommPort& port, std::function<bool()> ending,
                     std::function<void()> endProgram)
    : m_view(view), m_port(port), m_ending(std::move(ending)), m_endProgram(std::move(endProgram))
{
}

void PortSetup::runSteps(const std::vector<Step>& steps,
                         const std::function<bool(const ControlError&)>& reportFailure)
{
    for (const Step& step : steps) {
        if (m_ending())
            return;
        try {
            step();
        } catch (const ControlError& error) {
            if (!reportFailure(error))
                return;
        }
    }
}

void PortSetup::applyStartupDefaults()
{
    std::vector<Step> steps{
        [this] { m_port.setCommPort(1); },
        [this] { m_port.setSettings(QStringLiteral("4800,N,7,1")); },
        [this] { m_port.setSThreshold(1); },
        [this] { m_port.setRThreshold(1); },
    };
    const auto fill = [&](PortSetting setting, std::initializer_list<const char*> entries) {
        for (const char* entry : entries)
            steps.push_back(
                [this, setting, entry] { m_view.addChoice(setting, QString::fromLatin1(entry)); });
    };
    fill(PortSetting::Port, {"Com1", "Com2", "Com3", "Com4"});
    fill(PortSetting::Baud, {"1200", "2400", "4800", "9600", "19200"});
    fill(PortSetting::Parity, {"Even", "Odd", "None"});
    fill(PortSetting::DataBits, {"7", "8"});
    fill(PortSetting::StopBits, {"1", "2"});
    fill(PortSetting::LineEnd, {"CR+LF"});

    // The settings text is taken apart field by field, each field a step of its own.
    QString s;
    steps.insert(
        steps.end(),
        {
            [this] { m_view.setChoiceIndex(PortSetting::Port, m_port.commPort() - 1); },
            [&] { s = m_port.settings(); },
            [&] { m_view.selectChoice(PortSetting::Baud, s.section(QLatin1Char(','), 0, 0)); },
            [&] { s = s.section(QLatin1Char(','), 1); },
            [&] {
                // Compared case-sensitively: the control reads the letter back in lower case.
                const QString first = s.left(1);
                if (first == QLatin1String("e"))
                    m_view.setChoiceIndex(PortSetting::Parity, 0);
                else if (first == QLatin1String("o"))
                    m_view.setChoiceIndex(PortSetting::Parity, 1);
                else if (first == QLatin1String("n"))
                    m_view.setChoiceIndex(PortSetting::Parity, 2);
            },
            [&] { s = s.section(QLatin1Char(','), 1); },
            [&] { m_view.selectChoice(PortSetting::DataBits, s.left(1)); },
            [&] { s = s.section(QLatin1Char(','), 1); },
            [&] { m_view.selectChoice(PortSetting::StopBits, s); },
            [this] { m_view.setChoiceIndex(PortSetting::LineEnd, 0); },
            [this] { m_view.setFrameEnabled(Frame::SendReceive, true); },
            [this] { m_view.setFrameEnabled(Frame::QuickPanel, true); },
            [this] { m_port.setPortOpen(true); },
        });

    runSteps(steps, [this](const ControlError& error) {
        m_view.setFrameEnabled(Frame::SendReceive, false);
        m_view.msgBox(startupErrorText(error));
        if (startupMayContinue(error.number))
            return true;
        m_endProgram();
        return false;
    });
}

void PortSetup::settingChosen()
{
    m_view.setFrameEnabled(Frame::SendReceive, false);
    m_view.setFrameEnabled(Frame::QuickPanel, false);
}

void PortSetup::applyChosenSettings()
{
    const std::vector<Step> steps{
        [this] { m_view.setFrameEnabled(Frame::SendReceive, true); },
        [this] { m_view.setFrameEnabled(Frame::QuickPanel, true); },
        [this] {
            if (m_port.portOpen())
                m_port.setPortOpen(false);
        },
        [this] { m_port.setCommPort(m_view.choiceIndex(PortSetting::Port) + 1); },
        [this] {
            const QString parity = m_view.choiceText(PortSetting::Parity).left(1);
            m_port.setSettings(
                m_view.choiceText(PortSetting::Baud).trimmed() + QLatin1Char(',') + parity
                + QLatin1Char(',') + m_view.choiceText(PortSetting::DataBits).trimmed()
                + QLatin1Char(',') + m_view.choiceText(PortSetting::StopBits).trimmed());
        },
        [this] { m_port.setPortOpen(true); },
    };
    // Each failure is reported on its own and applying goes on with the next step.
    runSteps(steps, [this](const ControlError& error) {
        settingChosen();
        m_view.msgBox(settingErrorText(error));
        if (error.number == comm_error::kInvalidPortNumber)
            m_view.focusChoice(PortSetting::Port);
        return true;
    });
}

} // namespace tandrel
