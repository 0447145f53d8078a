// window_driver: a preloaded library (LD_PRELOAD) that does one complete read in the shipped
// window as an operator would, so that the benchmarks time the program itself: once the window
// shows, it types station 01 and clicks "連続読出"; when a message box comes, it closes it and
// ends the program, with exit status 0 after "読み出し完了" and 1 after any other message (told on
// standard error). Between the click and the message it only looks for the box four times a
// second.

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kLookEveryMs = 250;

void waitForMessage()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
        QTimer::singleShot(kLookEveryMs, qApp, waitForMessage);
        return;
    }
    const bool complete = box->text() == QStringLiteral("読み出し完了");
    if (!complete)
        std::fprintf(stderr, "window_driver: %s\n", qPrintable(box->text()));
    box->done(QMessageBox::Ok);
    QCoreApplication::exit(complete ? 0 : 1);
}

void startRead()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* station = window->findChild<QLineEdit*>(QStringLiteral("ID"));
        auto* read = window->findChild<QPushButton*>(QStringLiteral("cmdReadData"));
        if (window->isVisible() && station && read) {
            station->setText(QStringLiteral("01"));
            QTimer::singleShot(kLookEveryMs, qApp, waitForMessage);
            read->click();
            return;
        }
    }
    QTimer::singleShot(kLookEveryMs / 5, qApp, startRead);
}

// Called by QCoreApplication's constructor in the program that preloads this library.
void driveWindow()
{
    QTimer::singleShot(0, qApp, startRead);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(driveWindow)
