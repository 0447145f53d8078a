#pragma once

#include "app/window_controller.h"
#include "platform/qt/serial_comm_port.h"
#include "support/fake_file_dialog.h"
#include "support/recording_qt_view.h"
#include "support/simulated_inverter.h"
#include "support/typed_request.h"

#include <QStringList>

#include <chrono>

namespace tandrel::testing {

// Far beyond the simulator's paced answers, and short for a test that waits for silence.
inline constexpr std::chrono::milliseconds kSimulatorReplyTimeout{1000};

// The program's own window and serial port, with COM1 standing for the simulator's device and
// station 01 typed in.
template <typename WindowView> struct BasicSimulatorRig {
    SimulatedInverter inverter;
    WindowView view;
    SerialCommPort port;
    FakeFileDialog dialog;
    WindowController window;

    explicit BasicSimulatorRig(const QStringList& options,
                               const SimulatedInverter::Values& initial = {},
                               std::chrono::milliseconds replyTimeout = kSimulatorReplyTimeout)
        : inverter(options, initial), window(view, port, dialog, replyTimeout)
    {
        qputenv("TANDREL_COM1", inverter.devicePath().toLocal8Bit());
        window.start();
        view.setText(TextBox::Station, QStringLiteral("01"));
    }

    ExchangeResult exchangeTypedRequest() { return testing::exchangeTypedRequest(window, view); }
};

using SimulatorRig = BasicSimulatorRig<RecordingQtView>;

} // namespace tandrel::testing
