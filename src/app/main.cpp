// Tandrel: the window, the serial port and the file dialog put together.

#include "app/frm_tandrel.h"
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
    tandrel::frmTandrel form(view, port, dialog);

    // The load event runs before the window is first shown; it may already end the program.
    form.Form_Load();
    if (view.endRequested())
        return 0;
    view.show();
    return QApplication::exec();
}
