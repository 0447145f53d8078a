// The window's link on the real port adapter, against the simulated inverter on a pseudo-terminal.

#include "app/frm_tandrel.h"
#include "platform/qt/serial_comm_port.h"
#include "support/fake_file_dialog.h"
#include "support/fake_view.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tandrel;
using namespace tandrel::testing;

class LinkWithSimTest : public QObject {
    Q_OBJECT

    // The simulator, the port on its pseudo-terminal as Com1, and the window started up on it.
    struct Rig {
        QTemporaryDir dir;
        QProcess sim;
        FakeView view;
        SerialCommPort port;
        FakeFileDialog dialog;
        frmTandrel form{view, port, dialog};

        explicit Rig(const QStringList& simOptions = {})
        {
            const QString link = dir.filePath("ttySIM");
            sim.start(QStringLiteral(TANDREL_BUILD_DIR "/inverter-sim"),
                      QStringList({"--link", link, "--log", dir.filePath("sim.log")}) + simOptions);
            qputenv("TANDREL_COM1", link.toLocal8Bit());
        }
        ~Rig()
        {
            sim.terminate();
            sim.waitForFinished(5000);
        }
        // Start-up opens Com1; true once the window came up with the port open.
        bool start()
        {
            if (!sim.waitForReadyRead(5000))
                return false;
            form.Form_Load();
            view.setText(TextBox::ID, "01");
            return port.portOpen() && view.messages.isEmpty();
        }
    };

private slots:
    void handTypedRequestIsLoggedUnderMinusOne()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.view.setText(TextBox::txtSendData, "04");
        rig.view.click(Button::cmdSendData);
        QTRY_COMPARE(rig.view.text(TextBox::txtRecieveData), QStringLiteral("Pr.-1 = 6000\r\n"));
        QCOMPARE(rig.form.ParamData.at(4, 0), QString());
    }

    void exchangesWriteAndReadBack()
    {
        Rig rig({"--reply-delay", "5", "--baud", "4800", "--chunk", "3"});
        QVERIFY(rig.start());
        rig.form.CurrentParam = -1;
        rig.view.setText(TextBox::txtSendData, "FF00");
        QCOMPARE(rig.form.SendRequest(), ExchangeResult::Replied);
        rig.form.CurrentParam = 7;
        rig.view.setText(TextBox::txtSendData, "872EE0");
        QCOMPARE(rig.form.SendRequest(), ExchangeResult::Replied);
        rig.view.setText(TextBox::txtSendData, "07");
        QCOMPARE(rig.form.SendRequest(), ExchangeResult::Replied);

        QCOMPARE(rig.view.text(TextBox::txtRecieveData), QStringLiteral("Pr.-1 = \r\nPr.7 = \r\nPr.7 = 12000\r\n"));
        QCOMPARE(rig.form.ParamData.at(7, 0), QStringLiteral("2EE0"));
        QCOMPARE(rig.view.text(TextBox::Up), QStringLiteral("12000"));
    }

    void silentInverterTimesOut()
    {
        Rig rig({"--silent-after", "0"});
        QVERIFY(rig.start());
        rig.view.setText(TextBox::txtSendData, "04");
        QCOMPARE(rig.form.SendRequest(), ExchangeResult::NoReply);
        QVERIFY(rig.port.portOpen());
    }

    // The far end goes away during a wait: the wait ends and tells why, the port is closed.
    void vanishingDeviceEndsTheWait()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.view.setText(TextBox::ID, "02");   // a station that never answers
        rig.view.setText(TextBox::txtSendData, "04");
        QTimer::singleShot(100, [&] { rig.sim.kill(); });
        QCOMPARE(rig.form.SendRequest(), ExchangeResult::PortFailed);
        QCOMPARE(rig.form.portFailure(), QStringLiteral("通信ポートが使用できなくなりました。"));
        QVERIFY(rig.view.messages.isEmpty());
        QVERIFY(!rig.port.portOpen());
    }
};

QTEST_GUILESS_MAIN(LinkWithSimTest)
#include "tst_link_with_sim.moc"
