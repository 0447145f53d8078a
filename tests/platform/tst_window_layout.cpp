// The main window's widgets against the layout they must have: names, kinds, captions, frames
// and places, the window's caption and size, and the font.

#include "platform/qt/qt_view.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTest>

using namespace tandrel;
using namespace Qt::StringLiterals;

namespace {

// At 96 DPI, 15 twips make one pixel.
QRect twipsAt96Dpi(int left, int top, int width, int height)
{
    // Integer division is exact for the sizes in the table below, which are multiples of 15;
    // another value would be cut towards zero. Frame1, for instance, given as 120, 180, 3795,
    // 3435, becomes a 253 by 229 pixel box at (8, 12).
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// Tries the kinds that carry a caption in turn. Anything else, such as a text box or a list, gives
// an empty string, which matches the {} in its table row.
QString captionOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QPushButton*>(widget))
        return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(widget))
        return frame->title();
    return {};
}

// The named controls of the window, each with its parent.
QList<QWidget*> namedControls(const QWidget& window)
{
    QList<QWidget*> controls;
    // The search is recursive, so controls inside the frames are found as well as the frames
    // themselves, and hidden ones are not left out.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Qt builds some controls from inner widgets, such as the viewport of a text area, which
        // have no name or one starting with "qt_". Counting them would hold Qt's own parts to the
        // layout rules.
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_"))
            controls << widget;
    }
    return controls;
}

} // namespace

// Each test builds its own QtView and never shows it, so no state passes between tests and the
// geometry checked is what construction alone has set.
class WindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the other tests and skips them if it fails. The pixel sizes
    // expected below are valid only at 96 DPI, so another resolution stops here instead of failing
    // row by row.
    void initTestCase()
    {
        QtView view;
        QCOMPARE(view.logicalDpiX(), 96);
        QCOMPARE(view.logicalDpiY(), 96);
    }

    // Feeds controls(), which runs once for each row. The row's name doubles as the object name of
    // the widget to look up, so it must match exactly, index in brackets included.
    void controls_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");

        // Values must be streamed in the order the columns were added: kind, caption, parent,
        // geometry. Left and top count from the parent's corner, not the window's.
        const auto row = [](const char* name, const char* kind, const QString& caption,
                            const char* parent, int left, int top, int width, int height) {
            QTest::newRow(name) << QString::fromLatin1(kind) << caption
                                << QString::fromLatin1(parent)
                                << twipsAt96Dpi(left, top, width, height);
        };
        const char* frame = "QGroupBox";
        const char* label = "QLabel";
        const char* textBox = "QLineEdit";
        const char* button = "QPushButton";
        const char* list = "QComboBox";

        row("Frame1", frame, "送受信", "frmTandrel", 120, 180, 3795, 3435);
        row("lblSendData", label, "送信データ", "Frame1", 180, 300, 900, 180);
        row("txtSendData", textBox, {}, "Frame1", 180, 540, 2055, 255);
        row("Label1", label, "ID", "Frame1", 2520, 600, 180, 180);
        row("ID", textBox, {}, "Frame1", 2820, 540, 795, 270);
        row("lblRecieveData", label, "受信データ", "Frame1", 180, 960, 900, 180);
        row("txtRecieveData", "QPlainTextEdit", {}, "Frame1", 180, 1200, 2055, 2115);
        row("cmdSendData", button, "1ﾃﾞｰﾀ送信", "Frame1", 2460, 1200, 1155, 315);
        row("cmdReadData", button, "連続読出", "Frame1", 2460, 1620, 1155, 315);
        row("cmdWriteData", button, "連続書込", "Frame1", 2460, 2040, 1155, 315);
        row("Command6", button, "読書中止", "Frame1", 2460, 2460, 1155, 315);
        row("cmdClrData", button, "クリヤ", "Frame1", 2460, 3000, 1155, 315);

        row("Frame2", frame, "通信設定", "frmTandrel", 4080, 180, 2595, 3435);
        row("Label3(0)", label, "ﾎﾟｰﾄ番号", "Frame2", 240, 360, 720, 180);
        // initialContentIsEmpty() builds these list names again from an index, so the "Combo2(n)"
        // pattern must stay the same in both places.
        row("Combo2(0)", list, {}, "Frame2", 1200, 360, 1215, 300);
        row("Label3(1)", label, "ﾎﾞｰﾚｰﾄ", "Frame2", 240, 1020, 540, 180);
        row("Combo2(1)", list, {}, "Frame2", 1200, 1020, 1215, 300);
        row("Label3(2)", label, "ﾊﾟﾘﾃｨ", "Frame2", 240, 1380, 450, 180);
        row("Combo2(2)", list, {}, "Frame2", 1200, 1380, 1215, 300);
        row("Label3(3)", label, "ﾃﾞｰﾀﾋﾞｯﾄ", "Frame2", 240, 1740, 720, 180);
        row("Combo2(3)", list, {}, "Frame2", 1200, 1740, 1215, 300);
        row("Label3(4)", label, "ｽﾄｯﾌﾟﾋﾞｯﾄ", "Frame2", 240, 2100, 810, 180);
        row("Combo2(4)", list, {}, "Frame2", 1200, 2100, 1215, 300);
        row("Label3(5)", label, "ﾀｰﾐﾈｰﾀ", "Frame2", 240, 2460, 540, 180);
        row("Combo2(5)", list, {}, "Frame2", 1200, 2460, 1215, 300);
        row("cmdSetting", button, "設定", "Frame2", 1200, 3000, 1215, 315);

        row("Frame3", frame, "編集(単位 0.01)", "frmTandrel", 120, 3780, 4935, 1515);
        row("Label2(0)", label, "高速", "Frame3", 180, 360, 360, 180);
        row("High", textBox, {}, "Frame3", 780, 360, 975, 270);
        row("Label2(5)", label, "Hz", "Frame3", 1800, 480, 180, 180);
        row("Label2(1)", label, "低速", "Frame3", 180, 720, 360, 180);
        row("Low", textBox, {}, "Frame3", 780, 720, 975, 270);
        row("Label2(6)", label, "Hz", "Frame3", 1800, 840, 180, 180);
        row("Label2(2)", label, "ｲﾝﾁﾝｸﾞ", "Frame3", 180, 1080, 540, 180);
        row("Inting", textBox, {}, "Frame3", 780, 1080, 975, 270);
        row("Label2(7)", label, "Hz", "Frame3", 1800, 1200, 180, 180);
        row("Label2(3)", label, "加速時間", "Frame3", 2640, 360, 720, 180);
        row("Up", textBox, {}, "Frame3", 3480, 300, 975, 270);
        row("Label2(8)", label, "sec", "Frame3", 4500, 420, 270, 180);
        row("Label2(4)", label, "減速時間", "Frame3", 2640, 720, 720, 180);
        row("Down", textBox, {}, "Frame3", 3480, 660, 975, 270);
        row("Label2(9)", label, "sec", "Frame3", 4500, 780, 270, 180);
        row("Command5", button, "書込", "Frame3", 2640, 1080, 975, 315);
        row("Command4", button, "クリヤ", "Frame3", 3780, 1080, 975, 315);

        row("Frame4", frame, "注意", "frmTandrel", 120, 5460, 6555, 1035);
        row("Label4", label, "通信機能 ﾊﾟﾗﾒｰﾀ 122 は 999 に設定してください。", "Frame4", 180, 240,
            4230, 180);
        row("Label5", label, "通信機能 ﾊﾟﾗﾒｰﾀ 123 は 10 以上 150 以下 に設定してください。",
            "Frame4", 180, 480, 5400, 180);
        row("Label6", label, "通信機能 ﾊﾟﾗﾒｰﾀ 124 は 2 (CR.LF) に設定してください。", "Frame4", 180,
            720, 4770, 180);

        row("Command3", button, "開く", "frmTandrel", 5340, 3900, 1155, 315);
        row("Command2", button, "保存", "frmTandrel", 5340, 4320, 1155, 315);
        row("Command1", button, "終了", "frmTandrel", 5340, 4980, 1155, 315);
        // Sits between Command2, which ends at 4320 + 315 = 4635, and Command1, which starts at
        // 4980; the bar spans 4680 to 4905. It starts hidden but still takes part in the overlap
        // test.
        row("prgTransfer", "QProgressBar", {}, "frmTandrel", 5340, 4680, 1155, 225);
    }

    void controls()
    {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);

        QtView view;
        // The current row's name is the search key. A name that no widget has gives null, so the
        // check that follows must come before any use of the pointer.
        const auto* widget = view.findChild<QWidget*>(QString::fromUtf8(QTest::currentDataTag()));
        QVERIFY(widget);
        // inherits() accepts subclasses, which the receive log needs: it is a ReceiveLogBox but is
        // listed as a QPlainTextEdit. On failure the actual class name is printed.
        QVERIFY2(widget->inherits(kind.toLatin1()), widget->metaObject()->className());
        QCOMPARE(captionOf(widget), caption);
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        // Position is exact for labels too, so a label can grow only to the right and downwards.
        QCOMPARE(widget->pos(), geometry.topLeft());

        // Growth is still bounded by controlsStayClearOfEachOther(): Label1 starts at pixel 168
        // and is 12 wide by the table, and ID starts at 188, so the label can reach 20 pixels
        // before the two overlap.
        if (qobject_cast<const QLabel*>(widget)) {
            // A label sizes itself to its caption: the given size, or what the font needs.
            QVERIFY(widget->width() >= geometry.width());
            QVERIFY(widget->height() >= geometry.height());
        } else {
            QCOMPARE(widget->size(), geometry.size());
        }
        // Measures the bare text in the widget's own font, without borders or padding, so a
        // caption too long for its control fails even when the control's size is right.
        const QSize captionSize = widget->fontMetrics().size(Qt::TextSingleLine, caption);
        QVERIFY(captionSize.width() <= widget->width());
        QVERIFY(captionSize.height() <= widget->height());
    }

    void initialContentIsEmpty()
    {
        QtView view;
        for (const auto* box : view.findChildren<QLineEdit*>())
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
        QVERIFY(view.findChild<QPlainTextEdit*>(u"txtRecieveData"_s)->toPlainText().isEmpty());
        for (int i = 0; i < kPortSettingCount; ++i) {
            const auto* list = view.findChild<QComboBox*>(QStringLiteral("Combo2(%1)").arg(i));
            QCOMPARE(list->count(), 0);
            QCOMPARE(list->currentIndex(), -1);
            QVERIFY(!list->isEditable());
        }
        // A widget also counts as disabled when its parent is, so a disabled frame would show up
        // here through its children.
        for (const QWidget* widget : namedControls(view))
            QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
        const auto* progress = view.findChild<QProgressBar*>(u"prgTransfer"_s);
        QVERIFY(progress->isHidden());
        QCOMPARE(progress->focusPolicy(), Qt::NoFocus);
    }

    // Nothing is clipped by its frame, overlaps a neighbour, or sits on a frame's caption.
    void controlsStayClearOfEachOther()
    {
        QtView view;
        const QList<QWidget*> controls = namedControls(view);
        for (const QWidget* a : controls) {
            const QWidget* parent = a->parentWidget();
            // Geometry is in the parent's coordinates, as is the parent's rect(). The whole
            // control must lie inside; touching the edge is allowed.
            QVERIFY2(parent->rect().contains(a->geometry()), qPrintable(a->objectName()));
            if (const auto* frame = qobject_cast<const QGroupBox*>(parent)) {
                // The style works out where the caption goes from this option, so it needs the
                // title and both subcontrols. The result is in the frame's coordinates and can be
                // compared with the children directly. In Frame4 the first label starts 240 / 15 =
                // 16 pixels down, so a caption reaching lower would hit it.
                QStyleOptionGroupBox option;
                option.initFrom(frame);
                option.text = frame->title();
                option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
                const QRect caption = frame->style()->subControlRect(
                    QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
                QVERIFY2(!caption.intersects(a->geometry()), qPrintable(a->objectName()));
            }
            for (const QWidget* b : controls) {
                // Only siblings share a coordinate system, so controls in different frames are not
                // compared.
                if (a != b && b->parentWidget() == parent) {
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + u" / "_s + b->objectName()));
                }
            }
        }
    }

    void windowCaptionSizeAndFont()
    {
        QtView view;
        QCOMPARE(view.objectName(), u"frmTandrel"_s);
        // Two blanks before "RS-485", half-width katakana as they are.
        QCOMPARE(view.windowTitle(), u"R500 \uFF7C\uFF98\uFF70\uFF7D\uFF9E  RS-485"_s);
        // This is 459 by 441 pixels, the area inside the window's frame and title bar.
        QCOMPARE(view.size(), QSize(6885 / 15, 6615 / 15));
        // The point size is -1 for a font set in pixels, so the font has to be given in points.
        QCOMPARE(view.font().pointSize(), 9);

        const auto* inching = view.findChild<QLabel*>(u"Label2(2)"_s);
        QCOMPARE(inching->text(), u"\uFF72\uFF9D\uFF81\uFF9D\uFF78\uFF9E"_s);
        // Shown half-width: each character half as wide as a full-width one.
        const QFontMetrics metrics = inching->fontMetrics();
        // At 9 points and 96 DPI the em is 12 pixels. With half-width characters of 6 pixels, the
        // six here take 36, just the 540 twips the table gives this label.
        for (const QChar c : inching->text())
            QCOMPARE(2 * metrics.horizontalAdvance(c), metrics.horizontalAdvance(u'ア'));
    }
};

// Creates the QApplication that widgets need before any test builds a view, then runs the private
// slots.
QTEST_MAIN(WindowLayoutTest)
#include "tst_window_layout.moc"
