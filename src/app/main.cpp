// Tandrel: the window, the serial port and the file dialog put together.

#include "app/window_controller.h"
#include "platform/api/line_code_page.h"
#include "platform/qt/qt_file_dialog.h"
#include "platform/qt/qt_translation.h"
#include "platform/qt/qt_view.h"
#include "platform/qt/serial_comm_port.h"
#include "platform/qt/user_settings.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tandrel"));
    // Without the file the dialogs' own texts stay English; nothing else depends on it.
    tandrel::installJapaneseQtTexts();

    if (!tandrel::lineCodePageAvailable()) {
        QMessageBox::critical(nullptr, tandrel::kAppTitle,
                              QStringLiteral("この Qt にはコードページ 932 の変換 (ICU の "
                                             "windows-31j) がありません。\n"
                                             "かな・漢字を正しく送れないため、終了します。"));
        return 1;
    }

    tandrel::QtView view;
    tandrel::SerialCommPort port;
    port.setLowLatencyWanted(tandrel::lowLatencyWanted());
    tandrel::QtFileDialog dialog(&view);
    tandrel::WindowController window(view, port, dialog);

    // The port is set up before the window is first shown; a failure may already end the program.
    window.start();
    if (view.endRequested())
        return 0;
    view.show();
    return QApplication::exec();
}
