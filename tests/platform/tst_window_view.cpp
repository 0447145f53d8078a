// The operations on the real window and what it reports back: focus and tab order, frames,
// clicks, the lists, the text boxes, message boxes and the progress bar.

#include "platform/qt/qt_view.h"
#include "platform/tst_window_events.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

namespace {

// Drives a real QtView through the calls the program makes and through simulated keys, clicks and
// wheel turns, then checks the widgets and what the view reported. Each test builds its own Rig,
// which ties the view to a RecordingEvents, so clicks, selections and list openings collect in
// order and nothing passes from one test to the next. Widgets are found by object name while the
// view is addressed by enum value, so the tests also pin which name belongs to which value. Tests
// that compare the focus first wait until the window is active.
struct Rig {
    QtView view;
    RecordingEvents events;

    Rig() { view.setEvents(&events); }
    // Members are destroyed in reverse order, so the recorder goes before the view. Detaching it
    // here keeps the view from reporting to a dead object while it is torn down.
    ~Rig() { view.setEvents(nullptr); }

    QWidget* widget(const QString& name) const { return view.findChild<QWidget*>(name); }
    QComboBox* list(int index) const
    {
        // The number in the brackets equals the PortSetting value, so list(3) finds "Combo2(3)",
        // which the view calls DataBits. The cast in fillList relies on the same match.
        return view.findChild<QComboBox*>(QStringLiteral("Combo2(%1)").arg(index));
    }
    void fillList(int index, const QStringList& entries)
    {
        for (const QString& entry : entries)
            view.addChoice(PortSetting(index), entry);
    }
};

QString focusName()
{
    // No widget has the focus while the application has no active window. The empty name then
    // makes a comparison fail instead of dereferencing null.
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data runs before its
// namesake and fills the rows that QFETCH reads, one run of the test for each row.
class WindowViewTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithFocusOnExitAndTabsInOrder()
    {
        Rig rig;
        rig.view.show();
        QVERIFY(QTest::qWaitForWindowActive(&rig.view));
        QCOMPARE(focusName(), u"Command1"_s);

        // The focus starts on Command1, so the list starts with the control after it and ends with
        // Command1 itself: 25 entries, one Tab press for each. A control added to the window's tab
        // order needs its place here.
        const QStringList order = {
            u"txtSendData"_s, u"txtRecieveData"_s,
            u"Combo2(5)"_s,   u"Combo2(4)"_s,
            u"Combo2(3)"_s,   u"Combo2(2)"_s,
            u"Combo2(1)"_s,   u"Combo2(0)"_s,
            u"ID"_s,          u"cmdClrData"_s,
            u"cmdSendData"_s, u"cmdSetting"_s,
            u"cmdReadData"_s, u"cmdWriteData"_s,
            u"Command2"_s,    u"Command3"_s,
            u"High"_s,        u"Low"_s,
            u"Inting"_s,      u"Up"_s,
            u"Down"_s,        u"Command4"_s,
            u"Command5"_s,    u"Command6"_s,
            u"Command1"_s, // and round again
        };
        QStringList visited;
        for (qsizetype i = 0; i < order.size(); ++i) {
            // The key goes to whichever widget has the focus at that moment, so the text boxes
            // must hand Tab on and not take it as input.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << focusName();
        }
        QCOMPARE(visited, order);
    }

    void disablingAFrameKeepsTheControlsOwnState()
    {
        Rig rig;
        rig.view.show();
        // This button is switched off on its own before its frame is, so that enabling the frame
        // again can show whether that state was kept.
        rig.view.setButtonEnabled(Button::SendRequest, false);
        rig.view.setFrameEnabled(Frame::SendReceive, false);
        // isEnabled() gives the effective state, which Qt also makes false for the children of a
        // disabled parent.
        for (const char* name : {"cmdReadData", "cmdClrData", "ID", "txtRecieveData"})
            QVERIFY2(!rig.widget(QString::fromLatin1(name))->isEnabled(), name);
        QTest::mouseClick(rig.widget(u"cmdReadData"_s), Qt::LeftButton);
        QVERIFY(rig.events.clicks.isEmpty());

        rig.view.setFrameEnabled(Frame::SendReceive, true);
        QVERIFY(!rig.widget(u"cmdSendData"_s)->isEnabled());
        for (const char* name : {"cmdReadData", "cmdClrData", "ID", "txtRecieveData"})
            QVERIFY2(rig.widget(QString::fromLatin1(name))->isEnabled(), name);

        rig.view.setButtonEnabled(Button::SendRequest, true);
        QVERIFY(rig.widget(u"cmdSendData"_s)->isEnabled());
    }

    void clicksReachTheEvents_data()
    {
        // The tag of each row is the object name of the button, and the test looks the widget up
        // by it, so a tag cannot be reworded freely.
        QTest::addColumn<Button>("button");
        QTest::newRow("cmdSendData") << Button::SendRequest;
        QTest::newRow("cmdReadData") << Button::ReadAll;
        QTest::newRow("cmdWriteData") << Button::WriteAll;
        QTest::newRow("Command6") << Button::StopTransfer;
        QTest::newRow("cmdClrData") << Button::ClearLog;
        QTest::newRow("cmdSetting") << Button::ApplyPortSettings;
        QTest::newRow("Command5") << Button::WriteQuick;
        QTest::newRow("Command4") << Button::ClearQuick;
        QTest::newRow("Command3") << Button::Open;
        QTest::newRow("Command2") << Button::Save;
        QTest::newRow("Command1") << Button::Exit;
    }

    void clicksReachTheEvents()
    {
        QFETCH(Button, button);
        Rig rig;
        rig.view.show();
        QTest::mouseClick(rig.widget(QString::fromLatin1(QTest::currentDataTag())), Qt::LeftButton);
        // Comparing the whole list also fails a click that is reported twice.
        QCOMPARE(rig.events.clicks, QList<Button>{button});
    }

    void aButtonTakesANewCaption()
    {
        Rig rig;
        rig.view.setButtonCaption(Button::StopTransfer, u"中止中…"_s);
        QCOMPARE(qobject_cast<QPushButton*>(rig.widget(u"Command6"_s))->text(), u"中止中…"_s);
        rig.view.setButtonCaption(Button::StopTransfer, u"読書中止"_s);
        QCOMPARE(qobject_cast<QPushButton*>(rig.widget(u"Command6"_s))->text(), u"読書中止"_s);
    }

    void theUsersChoiceReportsTheList()
    {
        Rig rig;
        rig.view.show();
        rig.fillList(3, {u"7"_s, u"8"_s});
        // Filling a list selects nothing, so the first Down goes from -1 to entry 0 and the second
        // to entry 1, "8". Each step reports the list's number, not the entry's.
        QTest::keyClick(rig.list(3), Qt::Key_Down);
        QCOMPARE(rig.events.selections, QList<int>{3});
        QCOMPARE(rig.view.choiceIndex(PortSetting::DataBits), 0);
        QTest::keyClick(rig.list(3), Qt::Key_Down);
        QCOMPARE(rig.view.choiceText(PortSetting::DataBits), u"8"_s);
        // The parentheses keep the comma between the braces from splitting the macro's arguments.
        QCOMPARE(rig.events.selections, QList<int>({3, 3}));
    }

    // An entry's tooltip is its item's; opening a list tells first, so that the tooltips can be
    // brought up to date.
    void listEntriesHaveTooltipsAndOpeningTells()
    {
        Rig rig;
        rig.view.show();
        rig.fillList(0, {u"Com1"_s, u"Com2"_s});
        rig.view.setChoiceToolTip(PortSetting::Port, 1, u"/dev/ttyUSB0\nUSB Serial"_s);
        QCOMPARE(rig.list(0)->itemData(1, Qt::ToolTipRole).toString(),
                 u"/dev/ttyUSB0\nUSB Serial"_s);
        // An entry without a tooltip holds an invalid variant, which differs from an empty text.
        // Entries count from 0, so index 2 below is one past the last and must throw.
        QVERIFY(!rig.list(0)->itemData(0, Qt::ToolTipRole).isValid());
        QCOMPARE(rig.list(0)->itemText(1), u"Com2"_s);
        QVERIFY_THROWS_EXCEPTION(ControlError,
                                 rig.view.setChoiceToolTip(PortSetting::Port, 2, u"x"_s));

        // Qt calls this same virtual method when the user opens the list, so the report is tested
        // without a click.
        rig.list(0)->showPopup();
        QCOMPARE(rig.events.openings, QList<int>{0});
        rig.list(0)->hidePopup();
    }

    // Scrolling past a closed list must not pick an entry in it.
    void aWheelOverAClosedListChangesNothing()
    {
        Rig rig;
        rig.view.show();
        rig.fillList(1, {u"2400"_s, u"4800"_s, u"9600"_s});
        // The middle entry is chosen so that a step in either direction would show.
        rig.view.setChoiceIndex(PortSetting::Baud, 1);
        // The program's own selection is reported as well, so the recorder is emptied before the
        // wheel turns.
        rig.events.selections.clear();
        QComboBox* list = rig.list(1);
        const QPointF inside(list->width() / 2.0, list->height() / 2.0);
        // An angle of -120 is one notch of an ordinary wheel turned towards the user; a plain
        // QComboBox would go on to "9600".
        QWheelEvent wheel(inside, list->mapToGlobal(inside), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
        QCOMPARE(rig.view.choiceText(PortSetting::Baud), u"4800"_s);
        QVERIFY(rig.events.selections.isEmpty());
    }

    void theProgramsSelectionReportsAndIsChecked()
    {
        Rig rig;
        rig.fillList(2, {u"Even"_s, u"Odd"_s, u"None"_s});
        QCOMPARE(rig.view.choiceIndex(PortSetting::Parity), -1);
        QCOMPARE(rig.view.choiceText(PortSetting::Parity), QString());

        rig.view.setChoiceIndex(PortSetting::Parity, 1);
        rig.view.selectChoice(PortSetting::Parity, u"None"_s);
        QCOMPARE(rig.view.choiceText(PortSetting::Parity), u"None"_s);
        QCOMPARE(rig.events.selections, QList<int>({2, 2}));

        // Exact text only; a refused value leaves the selection as it was.
        for (const QString& absent : {u"none"_s, u"Non"_s, QString()}) {
            // The fault inside the exception is checked too, hence try and catch. QFAIL returns
            // from the test, so an accepted value cannot slip through to the next one.
            try {
                rig.view.selectChoice(PortSetting::Parity, absent);
                QFAIL(qPrintable(u"accepted "_s + absent));
            } catch (const ControlError& error) {
                QCOMPARE(error.fault, ControlFault::InvalidValue);
            }
        }
        // With three entries, 3 is one past the last. Of the negative indexes only -1 is allowed,
        // meaning no selection, so -2 is refused.
        for (int outOfRange : {3, -2}) {
            try {
                rig.view.setChoiceIndex(PortSetting::Parity, outOfRange);
                QFAIL("accepted an index out of range");
            } catch (const ControlError& error) {
                QCOMPARE(error.fault, ControlFault::InvalidValue);
            }
        }
        QCOMPARE(rig.view.choiceIndex(PortSetting::Parity), 2);
        QCOMPARE(rig.events.selections.size(), 2);

        // No selection is a selection of no entry: nothing to report.
        rig.view.setChoiceIndex(PortSetting::Parity, -1);
        QCOMPARE(rig.view.choiceText(PortSetting::Parity), QString());
        QCOMPARE(rig.events.selections.size(), 2);
    }

    void textBoxesReplaceAndTakeTheFocus_data()
    {
        QTest::addColumn<TextBox>("box");
        QTest::newRow("ID") << TextBox::Station;
        QTest::newRow("txtSendData") << TextBox::Request;
        QTest::newRow("txtRecieveData") << TextBox::ReceiveLog;
        QTest::newRow("High") << TextBox::HighSpeed;
        QTest::newRow("Low") << TextBox::LowSpeed;
        QTest::newRow("Inting") << TextBox::InchingSpeed;
        QTest::newRow("Up") << TextBox::AccelerationTime;
        QTest::newRow("Down") << TextBox::DecelerationTime;
    }

    void textBoxesReplaceAndTakeTheFocus()
    {
        QFETCH(TextBox, box);
        Rig rig;
        rig.view.show();
        QVERIFY(QTest::qWaitForWindowActive(&rig.view));
        // Two texts in a row show that the second replaces the first; appending would give
        // "FF00ｱ1".
        rig.view.setText(box, u"FF00"_s);
        rig.view.setText(box, u"ｱ1"_s);
        QCOMPARE(rig.view.text(box), u"ｱ1"_s);
        rig.view.setFocus(box);
        QCOMPARE(focusName(), QString::fromLatin1(QTest::currentDataTag()));
        rig.view.setText(box, {});
        QCOMPARE(rig.view.text(box), QString());
    }

    void listsTakeTheFocus()
    {
        Rig rig;
        rig.view.show();
        QVERIFY(QTest::qWaitForWindowActive(&rig.view));
        rig.view.focusChoice(PortSetting::Port);
        QCOMPARE(focusName(), u"Combo2(0)"_s);
    }

    void messageBoxHasOneOkButton_data()
    {
        QTest::addColumn<MsgIcon>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QMessageBox::Icon>("shownIcon");
        QTest::newRow("plain") << MsgIcon::None << kAppTitle << QMessageBox::NoIcon;
        QTest::newRow("warning") << MsgIcon::Warning << u"通信エラー"_s << QMessageBox::Warning;
    }

    void messageBoxHasOneOkButton()
    {
        QFETCH(MsgIcon, icon);
        QFETCH(QString, title);
        QFETCH(QMessageBox::Icon, shownIcon);
        Rig rig;
        rig.view.show();

        QString shownTitle, shownText;
        // Neither row expects Critical, so the comparison fails if the box was never looked at.
        QMessageBox::Icon shown = QMessageBox::Critical;
        QMessageBox::StandardButtons buttons;
        // msgBox does not return until the box is answered, so the look at the box is queued
        // beforehand and runs inside the box's own event loop. The click on Ok then closes the box
        // and lets msgBox return.
        QTimer::singleShot(0, &rig.view, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownTitle = box->windowTitle();
            shownText = box->text();
            shown = box->icon();
            buttons = box->standardButtons();
            box->button(QMessageBox::Ok)->click();
        });
        rig.view.msgBox(u"ErrNo.=8002\r\nﾎﾟｰﾄ番号を確認してください。"_s, icon, title);

        QCOMPARE(shownTitle, title);
        // The program's line break "\r\n" has to reach the box as a single "\n".
        QCOMPARE(shownText, u"ErrNo.=8002\nﾎﾟｰﾄ番号を確認してください。"_s);
        QCOMPARE(shown, shownIcon);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void progressShowsTheRequestsSent()
    {
        Rig rig;
        rig.view.show();
        const auto* bar = rig.view.findChild<QProgressBar*>(u"prgTransfer"_s);
        rig.view.setProgress(0, 201);
        rig.view.setProgressVisible(true);
        rig.view.setProgress(50, 201);
        QVERIFY(bar->isVisible());
        // While a transfer runs, the bar takes its value within a tenth of a second.
        QTRY_COMPARE(bar->value(), 50);
        QCOMPARE(bar->maximum(), 201);
        rig.view.setProgressVisible(false);
        QVERIFY(!bar->isVisible());
    }

    // While a transfer runs, a box shows its new text within a tenth of a second; the program
    // reads it back at once, and the operator's typing goes behind it.
    void boxesTakeTheirTextsSoonWhileATransferRuns()
    {
        Rig rig;
        rig.view.show();
        auto* box = rig.view.findChild<QLineEdit*>(u"txtSendData"_s);
        // Showing the progress bar is what tells the view that a transfer runs; from here on the
        // texts are delayed.
        rig.view.setProgressVisible(true);
        rig.view.setText(TextBox::Request, u"0101"_s);
        // The box is still empty while the view already answers with the new text, so reading
        // through the view never gives a stale value.
        QCOMPARE(box->text(), QString());
        QCOMPARE(rig.view.text(TextBox::Request), u"0101"_s);
        QTRY_COMPARE(box->text(), u"0101"_s);

        rig.view.setText(TextBox::Request, u"0102"_s);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        // The box may still show "0101" when the key comes. The waiting "0102" has to go in first,
        // or the result would be "01017".
        QTest::keyClick(box, Qt::Key_7);
        QCOMPARE(rig.view.text(TextBox::Request), u"01027"_s);

        rig.view.setText(TextBox::Request, u"0103"_s);
        rig.view.setProgressVisible(false);
        // Hiding the bar ends the delay, so the waiting text must be in the box at once. It is
        // compared without a retry, and it replaces the typed 7 as well.
        QCOMPARE(box->text(), u"0103"_s);
    }
};

// Real widgets need a QApplication, which this macro creates. The include below it is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(WindowViewTest)
#include "tst_window_view.moc"
