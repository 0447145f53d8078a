// The receive log of the real window: appends come back exactly as given and show as lines,
// without moving the operator's caret or view; the document takes them in at once outside a
// transfer and, during one, ten times a second, in one insertion for a burst, and before the
// operator's input.

#include "platform/qt/qt_view.h"

#include <QCoreApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

using namespace tandrel;
using namespace Qt::StringLiterals;

namespace {

QPlainTextEdit* logBox(const QtView& view)
{
    return view.findChild<QPlainTextEdit*>(u"txtRecieveData"_s);
}

QStringList shownLines(const QtView& view)
{
    QStringList lines;
    for (QTextBlock block = logBox(view)->document()->begin(); block.isValid();
         block = block.next())
        lines << block.text();
    return lines;
}

// Appends the texts, outside a transfer, where the document takes in each before the next comes,
// or during one, where they wait for it together.
void appendAll(QtView& view, const QStringList& appends, bool duringTransfer)
{
    view.setProgressVisible(duringTransfer);
    for (const QString& text : appends)
        view.appendLog(text);
}

// What the window has put on the screen where the widget is, against what the widget paints now.
bool screenShowsWidget(const QtView& view, QWidget* widget)
{
    const QRect area(widget->mapTo(&view, QPoint()), widget->size());
    const QImage onScreen =
        view.screen()
            ->grabWindow(view.winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    return onScreen == widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class WindowLogTest : public QObject {
    Q_OBJECT

private slots:
    void appendsComeBackAsGivenAndShowAsLines_data()
    {
        QTest::addColumn<QStringList>("appends");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("two texts back to back")
            << QStringList{u"Pr."_s, u"0 = 0100\r\n"_s} << QStringList{u"Pr.0 = 0100"_s, QString()};
        QTest::newRow("lines") << QStringList{u"Pr.0 = 0100\r\n"_s, u"Pr.1 = 12000\r\n"_s}
                               << QStringList{u"Pr.0 = 0100"_s, u"Pr.1 = 12000"_s, QString()};
        QTest::newRow("CR and LF in two appends")
            << QStringList{u"A\r"_s, u"\nB"_s} << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("CR LF alone after a CR") << QStringList{u"A\r"_s, u"\n"_s, u"\r\n"_s}
                                                << QStringList{u"A"_s, QString(), QString()};
        QTest::newRow("line without an end")
            << QStringList{u"ｱｲｳ"_s, QString(), u"設定"_s} << QStringList{u"ｱｲｳ設定"_s};
    }

    void appendsComeBackAsGivenAndShowAsLines()
    {
        QFETCH(QStringList, appends);
        QFETCH(QStringList, lines);
        for (const bool duringTransfer : {false, true}) {
            QtView view;
            appendAll(view, appends, duringTransfer);
            QCOMPARE(view.text(TextBox::ReceiveLog), appends.join(QString()));
            QTRY_COMPARE(shownLines(view), lines);
        }

        // As if the whole text had been set at once.
        QtView replaced;
        replaced.setText(TextBox::ReceiveLog, appends.join(QString()));
        QCOMPARE(shownLines(replaced), lines);
    }

    // A line beyond the kept length shows its start and how many characters were left out, in
    // the box and in its text, whether it came in one append or in several.
    void longLinesAreCutWithAMark_data()
    {
        QTest::addColumn<QStringList>("appends");
        QTest::addColumn<QStringList>("lines");
        const QString full = u"Pr.0 = "_s + QString(193, u'0');
        const QString mark = u"…（%1 文字省略）"_s;

        QTest::newRow("at the kept length")
            << QStringList{full + u"\r\n"_s} << QStringList{full, QString()};
        QTest::newRow("one character more")
            << QStringList{full + u"1\r\n"_s} << QStringList{full + mark.arg(1), QString()};
        QTest::newRow("64 KiB among short lines")
            << QStringList{u"Pr.0 = 0100\r\n"_s + QString(1 << 16, u'9') + u"\r\nPr.1 = 0\r\n"_s}
            << QStringList{u"Pr.0 = 0100"_s, QString(200, u'9') + mark.arg((1 << 16) - 200),
                           u"Pr.1 = 0"_s, QString()};
        QTest::newRow("over several appends, then a line end")
            << QStringList{QString(150, u'A'), QString(150, u'B'), QString(150, u'C'),
                           u"\r\nPr.1 = 0\r\n"_s}
            << QStringList{QString(150, u'A') + QString(50, u'B') + mark.arg(250), u"Pr.1 = 0"_s,
                           QString()};
        QTest::newRow("still without a line end")
            << QStringList{QString(300, u'ｱ'), QString(1000, u'ｲ')}
            << QStringList{QString(200, u'ｱ') + mark.arg(1100)};
        QTest::newRow("a cut line goes on, and a long line follows in the same append")
            << QStringList{QString(201, u'A'), u"B\r\n"_s + QString(202, u'C')}
            << QStringList{QString(200, u'A') + mark.arg(2), QString(200, u'C') + mark.arg(2)};
        QTest::newRow("CR and LF of a long line in two appends")
            << QStringList{QString(201, u'x') + u"\r"_s, u"\nPr.1 = 0"_s}
            << QStringList{QString(200, u'x') + mark.arg(1), u"Pr.1 = 0"_s};
    }

    // Whether the mark to grow is still pending or already in the document.
    void longLinesAreCutWithAMark()
    {
        QFETCH(QStringList, appends);
        QFETCH(QStringList, lines);
        for (const bool duringTransfer : {false, true}) {
            QtView view;
            appendAll(view, appends, duringTransfer);
            QCOMPARE(view.text(TextBox::ReceiveLog), lines.join(u"\r\n"_s));
            QTRY_COMPARE(shownLines(view), lines);
        }

        QtView replaced;
        replaced.setText(TextBox::ReceiveLog, appends.join(QString()));
        QCOMPARE(shownLines(replaced), lines);
    }

    void appendLeavesCaretAndViewAlone_data()
    {
        QTest::addColumn<bool>("caretAtEnd");
        QTest::newRow("caret inside") << false;
        QTest::newRow("caret at the end") << true;
    }

    void appendLeavesCaretAndViewAlone()
    {
        QFETCH(bool, caretAtEnd);
        QtView view;
        view.show();
        for (int n = 0; n < 100; ++n)
            view.appendLog(QStringLiteral("Pr.%1 = 0100\r\n").arg(n));
        QPlainTextEdit* box = logBox(view);
        QTRY_COMPARE(box->document()->blockCount(), 101);
        QTextCursor caret(box->document());
        caret.movePosition(caretAtEnd ? QTextCursor::End : QTextCursor::NextBlock);
        box->setTextCursor(caret);
        box->verticalScrollBar()->setValue(40);
        const int position = box->textCursor().position();

        view.appendLog(u"Pr.100 = 0100\r\n"_s);
        view.appendLog(u"Pr.101 = 0100\r\n"_s);
        QTRY_COMPARE(box->document()->blockCount(), 103);

        QCOMPARE(box->textCursor().position(), position);
        QVERIFY(!box->textCursor().hasSelection());
        QCOMPARE(box->verticalScrollBar()->value(), 40);
    }

    // Lines appended in a burst, in view or below it, during a transfer or not, are all on the
    // screen once the window has had time to show them.
    void screenShowsTheAppendedLines_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("duringTransfer");
        QTest::newRow("in view") << 3 << false;
        QTest::newRow("below the view") << 60 << false;
        QTest::newRow("during a transfer") << 60 << true;
    }

    void screenShowsTheAppendedLines()
    {
        QFETCH(int, lines);
        QFETCH(bool, duringTransfer);
        QtView view;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setProgressVisible(duringTransfer);
        QPlainTextEdit* box = logBox(view);
        for (int n = 0; n < lines; ++n) {
            view.setText(TextBox::Request, QStringLiteral("01%1").arg(n));
            view.appendLog(QStringLiteral("Pr.%1 = 0100\r\n").arg(n));
            view.setProgress(n + 1, lines);
        }
        QTRY_VERIFY(screenShowsWidget(view, box->viewport()));
        QTRY_VERIFY(screenShowsWidget(view, box->verticalScrollBar()));
    }

    // Appends not yet in the document go with the text they followed.
    void clearAndSetReplaceTheWholeLog()
    {
        QtView view;
        view.setProgressVisible(true);
        view.appendLog(u"Pr.0 = 0100\r\n"_s);
        view.clearLog();
        QCOMPARE(view.text(TextBox::ReceiveLog), QString());
        QCOMPARE(shownLines(view), QStringList{QString()});
        view.appendLog(u"A"_s);
        QCOMPARE(view.text(TextBox::ReceiveLog), u"A"_s);
        QTRY_COMPARE(shownLines(view), QStringList{u"A"_s});

        view.appendLog(u"Pr.1 = 0\r\n"_s);
        view.setText(TextBox::ReceiveLog, u"B\r\n"_s);
        view.appendLog(u"C"_s);
        QCOMPARE(view.text(TextBox::ReceiveLog), u"B\r\nC"_s);
        QTRY_COMPARE(shownLines(view), (QStringList{u"B"_s, u"C"_s}));
    }

    // When the document takes in what was appended: at once outside a transfer; during one, by
    // itself ten times a second, in a hidden window too, and at the transfer's end.
    void documentTakesTheAppendsIn_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("shown");
        QTest::newRow("outside a transfer") << u"append"_s << false;
        QTest::newRow("hidden window during a transfer") << u"tick"_s << false;
        QTest::newRow("shown window during a transfer") << u"tick"_s << true;
        QTest::newRow("end of the transfer") << u"end"_s << true;
    }

    void documentTakesTheAppendsIn()
    {
        QFETCH(QString, moment);
        QFETCH(bool, shown);
        QtView view;
        if (shown) {
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
        }
        view.setProgressVisible(moment != u"append");
        view.appendLog(u"Pr.0 = 0100\r\n"_s);
        QCOMPARE(view.text(TextBox::ReceiveLog), u"Pr.0 = 0100\r\n"_s);

        const QStringList lines{u"Pr.0 = 0100"_s, QString()};
        if (moment == u"append") {
            QCOMPARE(shownLines(view), lines);
            return;
        }
        QCOMPARE(shownLines(view), QStringList{QString()});
        if (moment == u"tick") {
            QTRY_COMPARE(shownLines(view), lines);
        } else {
            view.setProgressVisible(false);
            QCOMPARE(shownLines(view), lines);
        }
    }

    // During a transfer the replies come one by one, the loop turning between them; the window
    // shows them ten times a second, and the document takes them all in at once.
    void burstDuringATransferIsOneInsertion()
    {
        QtView view;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setProgressVisible(true);
        int insertions = 0;
        connect(logBox(view)->document(), &QTextDocument::contentsChange, this,
                [&insertions] { ++insertions; });
        QStringList lines;
        for (int n = 0; n < 10; ++n) {
            view.appendLog(QStringLiteral("Pr.%1 = 0100\r\n").arg(n));
            lines << QStringLiteral("Pr.%1 = 0100").arg(n);
            QCoreApplication::processEvents();
        }
        QCOMPARE(insertions, 0);
        QTRY_COMPARE(insertions, 1);
        QCOMPARE(shownLines(view), lines << QString());
    }

    // The operator may type into the log; its text then is what the box shows, lines ended by
    // CR LF, and appends go on behind it. The caret the operator puts at the end is behind the
    // lines already logged, even those that wait for the screen during a transfer.
    void typingIntoTheLogIsPartOfItsText_data()
    {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("Ctrl+End") << false;
        QTest::newRow("click below the lines") << true;
    }

    void typingIntoTheLogIsPartOfItsText()
    {
        QFETCH(bool, byMouse);
        QtView view;
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QPlainTextEdit* box = logBox(view);
        box->setFocus();
        view.setProgressVisible(true);
        view.appendLog(u"Pr.0 = 0100\r\n"_s);
        QCOMPARE(shownLines(view), QStringList{QString()});
        if (byMouse)
            QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                              QPoint(10, box->viewport()->height() - 5));
        else
            QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(box, u"memo"_s);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(view.text(TextBox::ReceiveLog), u"Pr.0 = 0100\r\nmemo\r\n"_s);
        view.appendLog(u"Pr.1 = 0\r\n"_s);
        QCOMPARE(view.text(TextBox::ReceiveLog), u"Pr.0 = 0100\r\nmemo\r\nPr.1 = 0\r\n"_s);
        QTRY_COMPARE(shownLines(view),
                     (QStringList{u"Pr.0 = 0100"_s, u"memo"_s, u"Pr.1 = 0"_s, QString()}));
    }

    // An edit that does not come as input to the box (text dragged out of it) while appends
    // wait for the document during a transfer: the text is the box's with the appends behind it,
    // whether it is asked for before the next append or not, and a long line is cut where the
    // box shows it.
    void editWhileAppendsWait()
    {
        const QString line =
            u"memo Pr.0 = 01"_s + QString(186, u'9') + u"…（%1 文字省略）"_s.arg(14);
        for (const bool askedBetween : {true, false}) {
            QtView view;
            view.setProgressVisible(true);
            view.appendLog(u"Pr.0 = 01"_s);
            QTextCursor(logBox(view)->document()).insertText(u"memo "_s);
            if (askedBetween)
                QCOMPARE(view.text(TextBox::ReceiveLog), u"memo Pr.0 = 01"_s);
            view.appendLog(QString(200, u'9') + u"\r\n"_s);
            QCOMPARE(view.text(TextBox::ReceiveLog), line + u"\r\n"_s);
            QTRY_COMPARE(shownLines(view), (QStringList{line, QString()}));
        }
    }
};

QTEST_MAIN(WindowLogTest)
#include "tst_window_log.moc"
