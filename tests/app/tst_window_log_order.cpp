// The real window during a read on the fake port: each request goes out before the reply before
// it has reached the log's document, and before the request box and the progress bar show it;
// the message at the end shows with all of them up to date.

#include "app/window_controller.h"
#include "support/fake_comm_port.h"
#include "support/fake_file_dialog.h"
#include "support/fake_inverter.h"
#include "support/recording_qt_view.h"
#include "support/test_reply_timeout.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

// The receive log as its document holds it, and as the window's text, lines ended by LF alike;
// the request box and the progress bar as they show and as the program set them.
struct LogState {
    QString document;
    QString text;
    QString requestShown;
    QString request;
    int progress = 0;
};

class LogWatchingView : public RecordingQtView {
public:
    QList<LogState> atMessages;

    LogState logState() const
    {
        QString text = this->text(TextBox::ReceiveLog);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        return {findChild<QPlainTextEdit*>(QStringLiteral("txtRecieveData"))->toPlainText(), text,
                findChild<QLineEdit*>(QStringLiteral("txtSendData"))->text(),
                this->text(TextBox::Request), findChild<QProgressBar*>()->value()};
    }

protected:
    void showMessageBox(const QString& text, MsgIcon icon, const QString& title) override
    {
        atMessages << logState();
        RecordingQtView::showMessageBox(text, icon, title);
    }
};

} // namespace

class WindowLogOrderTest : public QObject {
    Q_OBJECT

private slots:
    // The screen catches up ten times a second, but never between a reply and the request that
    // follows it.
    void requestGoesOutBeforeTheWindowShowsTheReplyBeforeIt()
    {
        LogWatchingView view;
        FakeCommPort port;
        FakeFileDialog dialog;
        WindowController window(view, port, dialog, kTestReplyTimeout);
        FakeInverter inverter(port);
        port.setPortOpen(true);
        view.setText(TextBox::Station, QStringLiteral("01"));

        QList<LogState> atRequests;
        inverter.onRequest = [&](const QString&) { atRequests << view.logState(); };
        view.click("cmdReadData");

        QCOMPARE(view.messages, QStringList{QStringLiteral("読み出し完了")});
        QCOMPARE(atRequests.size(), 201);
        QCOMPARE(atRequests.first().document, QString());
        for (qsizetype n = 1; n < atRequests.size(); ++n) {
            // The text has the reply's line; the document lacks at least that one.
            const LogState& state = atRequests[n];
            QCOMPARE(state.text.count(u'\n'), n);
            QVERIFY2(state.document.count(u'\n') < n, qPrintable(QString::number(n)));
            QVERIFY2(state.requestShown != state.request, qPrintable(QString::number(n)));
            QVERIFY2(state.progress < n + 1, qPrintable(QString::number(n)));
        }
        QCOMPARE(view.atMessages.size(), 1);
        QCOMPARE(view.atMessages.first().text.count(u'\n'), 201);
        QCOMPARE(view.atMessages.first().document, view.atMessages.first().text);
        QCOMPARE(view.atMessages.first().requestShown, view.atMessages.first().request);
        QCOMPARE(view.atMessages.first().progress, 201);
    }
};

QTEST_MAIN(WindowLogOrderTest)
#include "tst_window_log_order.moc"
