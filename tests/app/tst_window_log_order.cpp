// The real window during a read on the fake port: each request goes out before the reply before
// it has reached the log's document, and the message at the end shows with the log complete.

#include "app/window_controller.h"
#include "support/fake_comm_port.h"
#include "support/fake_file_dialog.h"
#include "support/fake_inverter.h"
#include "support/recording_qt_view.h"
#include "support/test_reply_timeout.h"

#include <QPlainTextEdit>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

// The receive log as its document holds it, and as the window's text, lines ended by LF alike.
struct LogState {
    QString document;
    QString text;
};

class LogWatchingView : public RecordingQtView {
public:
    QList<LogState> atMessages;

    LogState logState() const
    {
        QString text = this->text(TextBox::ReceiveLog);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        return {findChild<QPlainTextEdit*>(QStringLiteral("txtRecieveData"))->toPlainText(), text};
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
    // The window stays hidden: a repaint the pacer lets through between a reply and the next
    // request takes the log in as it stands then.
    void requestGoesOutBeforeTheLogShowsTheReplyBeforeIt()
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
        }
        QCOMPARE(view.atMessages.size(), 1);
        QCOMPARE(view.atMessages.first().text.count(u'\n'), 201);
        QCOMPARE(view.atMessages.first().document, view.atMessages.first().text);
    }
};

QTEST_MAIN(WindowLogOrderTest)
#include "tst_window_log_order.moc"
