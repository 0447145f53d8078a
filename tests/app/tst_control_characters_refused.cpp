// A control character in the ID or 送信ﾃﾞｰﾀ text would end the frame early and start a request of
// its own: every action that puts those texts on the line refuses it, also when the station is
// edited while a transfer runs.

#include "link/request_frame.h"
#include "window_transfer_rig.h"

#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;

Q_DECLARE_METATYPE(tandrel::Button)

namespace {

const QString kEnq(QChar(0x05));
// Pasted texts that smuggle in a write of Pr.8 = 0000 after a frame of their own.
const QString kPastedStation = QStringLiteral("01\r\n") + kEnq + QStringLiteral("0188000091\r\n")
                               + kEnq + QStringLiteral("01");
const QString kPastedRequest = QStringLiteral("00\r\n") + kEnq + QStringLiteral("0188000091\r\n");

const QString kStationUnusable = QStringLiteral("ID番号に使えない文字があります。");
const QString kRequestUnusable = QStringLiteral("送信ﾃﾞｰﾀに使えない文字があります。");

void verifyShownAsTheOthers(const TransferRig& rig, const QString& message)
{
    QCOMPARE(rig.messageTexts(), QStringList{message});
    QCOMPARE(rig.view.messages.first().icon, MsgIcon::None);
    QCOMPARE(rig.view.messages.first().title, QStringLiteral("Tandrel"));
}

} // namespace

class ControlCharactersRefusedTest : public QObject {
    Q_OBJECT

private slots:
    // 1ﾃﾞｰﾀ送信: `message` empty means the frame goes out.
    void typedRequest_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("message");
        QTest::newRow("pasted ID") << kPastedStation << "FF00" << kStationUnusable;
        QTest::newRow("pasted 送信ﾃﾞｰﾀ") << "01" << kPastedRequest << kRequestUnusable;
        QTest::newRow("DEL in ID") << "0\x7F"
                                      "1"
                                   << "FF00" << kStationUnusable;
        QTest::newRow("tab in 送信ﾃﾞｰﾀ") << "01"
                                         << "FF\t00" << kRequestUnusable;
        QTest::newRow("both: the ID first") << "\t01" << kPastedRequest << kStationUnusable;
        QTest::newRow("ordinary texts") << "01"
                                        << "FF00" << QString();
        QTest::newRow("space, tilde and U+0080 are no control characters")
            << " 1" << QStringLiteral(" ~\u0080") << QString();
    }
    void typedRequest()
    {
        QFETCH(QString, station);
        QFETCH(QString, request);
        QFETCH(QString, message);
        TransferRig rig;
        rig.view.setText(TextBox::Station, station);
        rig.view.setText(TextBox::Request, request);
        rig.view.click(Button::SendRequest);
        if (message.isEmpty()) {
            QVERIFY(rig.view.messages.isEmpty());
            QCOMPARE(rig.port.frames, QStringList{requestFrame(station, request)});
        } else {
            verifyShownAsTheOthers(rig, message);
            QVERIFY(rig.port.frames.isEmpty());
        }
    }

    // The transfers fill 送信ﾃﾞｰﾀ themselves; the ID is refused before anything is sent or locked.
    void transferStart_data()
    {
        QTest::addColumn<Button>("button");
        QTest::addColumn<QString>("station");
        const std::pair<Button, const char*> transfers[] = {
            {Button::ReadAll, "read"}, {Button::WriteAll, "write"}, {Button::WriteQuick, "quick"}};
        for (const auto& [button, name] : transfers) {
            QTest::addRow("%s, pasted ID", name) << button << kPastedStation;
            QTest::addRow("%s, DEL", name) << button << QStringLiteral("01\x7F");
            QTest::addRow("%s, tab", name) << button << QStringLiteral("\t");
        }
    }
    void transferStart()
    {
        QFETCH(Button, button);
        QFETCH(QString, station);
        TransferRig rig;
        rig.view.setText(TextBox::Station, station);
        rig.view.setText(TextBox::InchingSpeed, "6000");
        rig.view.click(button);
        verifyShownAsTheOthers(rig, kStationUnusable);
        QVERIFY(rig.port.frames.isEmpty());
        QVERIFY(rig.view.enableCalls.isEmpty());
        QVERIFY(!rig.view.progressVisible);
        QVERIFY(rig.window.transfers().station().isEmpty());
    }

    // A station pasted while the transfer waits for its second reply: the third request is not
    // sent, the transfer ends unlocked and says why, a write also how far it got.
    void stationPastedDuringTheTransfer_data()
    {
        QTest::addColumn<Button>("button");
        QTest::addColumn<QString>("message");
        const QString mixed = QStringLiteral("インバータには新旧の値が混在しています。");
        QTest::newRow("read") << Button::ReadAll << kStationUnusable;
        QTest::newRow("write") << Button::WriteAll
                               << kStationUnusable + "\r\n5 件中 1 件を書き込みました。" + mixed;
        QTest::newRow("quick write")
            << Button::WriteQuick << kStationUnusable + "\r\n3 件中 1 件を書き込みました。" + mixed;
    }
    void stationPastedDuringTheTransfer()
    {
        QFETCH(Button, button);
        QFETCH(QString, message);
        TransferRig rig;
        for (int number = 0; number < 5; ++number)
            rig.window.values().set(number, 0, "0001");
        for (const TextBox box : {TextBox::InchingSpeed, TextBox::LowSpeed, TextBox::HighSpeed})
            rig.view.setText(box, "100");
        rig.inverter.onRequest = [&](const QString&) {
            if (rig.inverter.requests.size() == 2)
                rig.view.setText(TextBox::Station, kPastedStation);
        };
        rig.view.click(button);
        QCOMPARE(rig.port.frames.size(), 2);
        verifyShownAsTheOthers(rig, message);
        QVERIFY(rig.unlocked());
        QVERIFY(!rig.view.progressVisible);
        QCOMPARE(rig.replyTarget().parameter, -1);
        QCOMPARE(rig.window.transfers().station(), QStringLiteral("01"));
    }

    // No reader keeps such a value, but should one reach the table the write does not send it.
    void storedValueWithAControlCharacter()
    {
        TransferRig rig;
        rig.window.values().set(1, 0, "0001");
        rig.window.values().set(2, 0, QStringLiteral("0\r") + kEnq + QStringLiteral("1"));
        rig.view.click(Button::WriteAll);
        QCOMPARE(rig.inverter.requests.size(), 2); // the range selection and Pr.1
        verifyShownAsTheOthers(rig,
                               kRequestUnusable
                                   + QStringLiteral("\r\n2 件中 1 件を書き込みました。"
                                                    "インバータには新旧の値が混在しています。"));
        QVERIFY(rig.unlocked());
    }
};

QTEST_GUILESS_MAIN(ControlCharactersRefusedTest)
#include "tst_control_characters_refused.moc"
