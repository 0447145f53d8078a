// Tandrel: the window, the serial port and the file dialog put together.

#include "app/window_controller.h"
#include "platform/qt/qt_file_dialog.h"
#include "platform/qt/qt_view.h"
#include "platform/qt/serial_comm_port.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tandrel"));

    tandrel::QtView view;
    tandrel::SerialCommPort port;
    tandrel::QtFileDialog dialog(&view);
    tandrel::WindowController window(view, port, dialog);

    // The port is set up before the window is first shown; a failure may already end the program.
    window.start();
    if (view.endRequested())
        return 0;
    view.show();
    return QApplication::exec();
}
