// Shows the main window as start-up leaves it, against a port that needs no line, to look at the
// layout in a real font. With a file name it saves a picture of the window there and ends;
// --busy also shows the log and the progress bar as a running read has them.
//
//   window-preview [--busy] [picture.png]

#include "app/window_controller.h"
#include "platform/qt/qt_view.h"
#include "support/fake_comm_port.h"
#include "support/fake_file_dialog.h"

#include <QApplication>
#include <QTimer>

namespace {

void showBusy(tandrel::QtView& view)
{
    view.setText(tandrel::TextBox::Station, QStringLiteral("01"));
    view.setText(tandrel::TextBox::Request, QStringLiteral("05"));
    const char* lines[] = {"Pr.-1 = ",    "Pr.0 = 0100", "Pr.1 = 12000", "Pr.2 = 0",
                           "Pr.3 = 6000", "Pr.4 = 6000", "Pr.5 = 3000"};
    for (const char* line : lines)
        view.appendLog(QString::fromLatin1(line) + QLatin1String("\r\n"));
    view.setProgressVisible(true);
    view.setProgress(7, 201);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool busy = args.removeAll(QStringLiteral("--busy")) > 0;
    const QString picture = args.value(0);

    tandrel::QtView view;
    tandrel::testing::FakeCommPort port;
    tandrel::testing::FakeFileDialog dialog;
    tandrel::WindowController window(view, port, dialog);
    window.start();
    if (view.endRequested())
        return 1;
    if (busy)
        showBusy(view);
    view.show();

    if (!picture.isEmpty()) {
        QTimer::singleShot(0, &view, [&] {
            const bool saved = view.grab().save(picture);
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
