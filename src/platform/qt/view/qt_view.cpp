#include "platform/qt/qt_view.h"

#include "platform/qt/receive_log_box.h"
#include "platform/qt/window_layout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

namespace tandrel {

namespace {

// A transfer changes the request box, the progress bar and the log after every exchange, up to
// sixty times a second at the fastest line; a text box lays out its text as it is given it and
// each repaint costs the better part of a millisecond. Ten times a second is enough to watch.
constexpr std::chrono::milliseconds kScreenTickInterval{100};

// Input that may edit a text box or act on what it holds.
bool isEditingInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Drop:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

using layout::ControlKind;
using layout::ControlSpec;

template <typename Id> using NameTable = std::pair<Id, QStringView>;

const NameTable<TextBox> kTextBoxNames[] = {
    {TextBox::Station, u"ID"},
    {TextBox::Request, u"txtSendData"},
    {TextBox::ReceiveLog, u"txtRecieveData"},
    {TextBox::HighSpeed, u"High"},
    {TextBox::LowSpeed, u"Low"},
    {TextBox::InchingSpeed, u"Inting"},
    {TextBox::AccelerationTime, u"Up"},
    {TextBox::DecelerationTime, u"Down"},
};

const NameTable<Button> kButtonNames[] = {
    {Button::SendRequest, u"cmdSendData"}, {Button::ReadAll, u"cmdReadData"},
    {Button::WriteAll, u"cmdWriteData"},   {Button::StopTransfer, u"Command6"},
    {Button::ClearLog, u"cmdClrData"},     {Button::ApplyPortSettings, u"cmdSetting"},
    {Button::WriteQuick, u"Command5"},     {Button::ClearQuick, u"Command4"},
    {Button::Open, u"Command3"},           {Button::Save, u"Command2"},
    {Button::Exit, u"Command1"},
};

const NameTable<Frame> kFrameNames[] = {
    {Frame::SendReceive, u"Frame1"},
    {Frame::PortSettings, u"Frame2"},
    {Frame::QuickPanel, u"Frame3"},
    {Frame::Notes, u"Frame4"},
};

template <typename Id, std::size_t N> QStringView nameOf(const NameTable<Id> (&table)[N], Id id)
{
    const auto* entry = std::find_if(std::begin(table), std::end(table),
                                     [id](const NameTable<Id>& e) { return e.first == id; });
    Q_ASSERT(entry != std::end(table));
    return entry->second;
}

QString comboName(int index)
{
    return QStringLiteral("Combo2(%1)").arg(index);
}

PortSetting portSetting(int index)
{
    return static_cast<PortSetting>(index);
}

// The lists raise the list control's own error for a value it cannot take.
[[noreturn]] void throwInvalidValue()
{
    throw ControlError{ControlFault::InvalidValue};
}

QFont windowFont()
{
    for (QStringView family : layout::fontFamilies()) {
        if (QFontDatabase::hasFamily(family.toString()))
            return QFont(family.toString(), layout::fontPointSize());
    }
    // None of the Gothic faces is installed: the font matcher falls back per character.
    QFont font;
    font.setPointSize(layout::fontPointSize());
    return font;
}

// The layout puts a frame's caption on the frame's top edge, the classic way; styles that draw
// the caption above the edge would push the edge into the first row of controls. Only the frames
// take this style: the controls inside them keep the application's.
QStyle* createFrameStyle(QObject* owner)
{
    QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
    if (style)
        style->setParent(owner);
    return style;
}

// A closed list changes only by the operator's pick: a wheel turned over it while scrolling
// past must not change a port setting behind the operator's back.
class PickOnlyComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    // Runs before the entries open, so that what they show can be brought up to date.
    std::function<void()> beforeOpening;

    void showPopup() override
    {
        if (beforeOpening)
            beforeOpening();
        QComboBox::showPopup();
    }

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

QWidget* createControl(const ControlSpec& entry, QWidget* parent, QStyle* frameStyle)
{
    const QString caption = entry.caption.toString();
    switch (entry.kind) {
    case ControlKind::Frame: {
        auto* frame = new QGroupBox(caption, parent);
        if (frameStyle)
            frame->setStyle(frameStyle);
        return frame;
    }
    case ControlKind::Label: {
        auto* label = new QLabel(caption, parent);
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case ControlKind::TextBox: return new QLineEdit(parent);
    case ControlKind::MultiLineTextBox: return new ReceiveLogBox(parent);
    case ControlKind::Button: return new QPushButton(caption, parent);
    case ControlKind::DropDownList: return new PickOnlyComboBox(parent);
    case ControlKind::ProgressBar: {
        auto* bar = new QProgressBar(parent);
        bar->setTextVisible(false);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        return bar;
    }
    }
    Q_UNREACHABLE();
}

} // namespace

QtView::QtView(QWidget* parent) : QWidget(parent)
{
    setObjectName(layout::windowName().toString());
    setWindowTitle(layout::windowCaption().toString());
    setFont(windowFont());
    const layout::TwipsSize client = layout::clientArea();
    setFixedSize(layout::twipsToPixels(client.width, logicalDpiX()),
                 layout::twipsToPixels(client.height, logicalDpiY()));

    buildControls();
    connectEvents();
    applyTabOrder();
    m_waitingTexts.resize(m_lineEdits.size());
    m_screenTicks.setInterval(kScreenTickInterval);
    connect(&m_screenTicks, &QTimer::timeout, this, &QtView::writeWaitingScreen);
}

QtView::~QtView() = default;

void QtView::buildControls()
{
    const auto px = [this](const layout::TwipsRect& r) {
        return QRect(layout::twipsToPixels(r.left, logicalDpiX()),
                     layout::twipsToPixels(r.top, logicalDpiY()),
                     layout::twipsToPixels(r.width, logicalDpiX()),
                     layout::twipsToPixels(r.height, logicalDpiY()));
    };
    QStyle* frameStyle = createFrameStyle(this);
    for (const ControlSpec& entry : layout::controls()) {
        QWidget* parent = entry.frame.isEmpty() ? this : control(entry.frame);
        QWidget* widget = createControl(entry, parent, frameStyle);
        widget->setObjectName(entry.name.toString());
        QRect rect = px(entry.rect);
        // A label sizes itself to its caption; the layout's size is the caption's in the
        // window's own font, so a fallback font may need a little more.
        if (entry.kind == ControlKind::Label)
            rect.setSize(rect.size().expandedTo(widget->sizeHint()));
        widget->setGeometry(rect);
    }
    m_log = findChild<ReceiveLogBox*>(nameOf(kTextBoxNames, TextBox::ReceiveLog).toString());
    m_progress = findChild<QProgressBar*>();
    for (int i = 0; i < kPortSettingCount; ++i)
        m_combos << qobject_cast<QComboBox*>(control(comboName(i)));
    // Kept, not looked up by name: a transfer reads and writes boxes for every request.
    m_lineEdits.resize(std::size(kTextBoxNames));
    for (const auto& [box, name] : kTextBoxNames)
        m_lineEdits[std::size_t(box)] = qobject_cast<QLineEdit*>(control(name));
}

void QtView::connectEvents()
{
    for (const auto& [button, name] : kButtonNames) {
        connect(qobject_cast<QPushButton*>(control(name)), &QPushButton::clicked, this,
                [this, id = button] {
                    if (m_events)
                        m_events->buttonClicked(id);
                });
    }
    // activated comes from the user's choice only; the program's selections report themselves
    // in setChoiceIndex.
    for (int i = 0; i < kPortSettingCount; ++i) {
        connect(m_combos[i], &QComboBox::activated, this, [this, setting = portSetting(i)] {
            if (m_events)
                m_events->portSettingChosen(setting);
        });
        if (auto* list = dynamic_cast<PickOnlyComboBox*>(m_combos[i])) {
            list->beforeOpening = [this, setting = portSetting(i)] {
                if (m_events)
                    m_events->choicesOpening(setting);
            };
        }
    }
}

void QtView::applyTabOrder()
{
    const auto order = layout::tabOrder();
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(control(order[i - 1]), control(order[i]));
}

QWidget* QtView::control(QStringView name) const
{
    auto* widget = findChild<QWidget*>(name.toString());
    Q_ASSERT(widget);
    return widget;
}

QLineEdit* QtView::lineEdit(TextBox box) const
{
    QLineEdit* edit = m_lineEdits[std::size_t(box)];
    Q_ASSERT(edit);
    return edit;
}

QComboBox* QtView::comboBox(PortSetting setting) const
{
    return m_combos.at(static_cast<int>(setting));
}

void QtView::setEvents(ViewEvents* events)
{
    m_events = events;
}

QString QtView::text(TextBox box) const
{
    if (box == TextBox::ReceiveLog)
        return m_log->text();
    const std::optional<QString>& waiting = m_waitingTexts[std::size_t(box)];
    return waiting ? *waiting : lineEdit(box)->text();
}

void QtView::setText(TextBox box, const QString& text)
{
    if (box == TextBox::ReceiveLog)
        m_log->setText(text);
    else if (transferRunning())
        m_waitingTexts[std::size_t(box)] = text;
    else
        lineEdit(box)->setText(text);
}

void QtView::appendLog(const QString& text)
{
    m_log->append(text);
    if (!transferRunning())
        m_log->insertPending();
}

void QtView::clearLog()
{
    m_log->setText({});
}

void QtView::setFocus(TextBox box)
{
    control(nameOf(kTextBoxNames, box))->setFocus(Qt::OtherFocusReason);
}

void QtView::setButtonEnabled(Button button, bool enabled)
{
    control(nameOf(kButtonNames, button))->setEnabled(enabled);
}

void QtView::setButtonCaption(Button button, const QString& caption)
{
    qobject_cast<QPushButton*>(control(nameOf(kButtonNames, button)))->setText(caption);
}

void QtView::setFrameEnabled(Frame frame, bool enabled)
{
    // Qt keeps a child's own disabled state apart from the one it inherits from its parent, so
    // enabling the frame again gives each control back its own state.
    control(nameOf(kFrameNames, frame))->setEnabled(enabled);
}

void QtView::addChoice(PortSetting setting, const QString& text)
{
    // A Qt list selects its first entry by itself; this list stays without a selection until
    // one is made.
    QComboBox* list = comboBox(setting);
    const bool unselected = list->currentIndex() < 0;
    list->addItem(text);
    if (unselected)
        list->setCurrentIndex(-1);
}

void QtView::setChoiceIndex(PortSetting setting, int index)
{
    QComboBox* list = comboBox(setting);
    if (index < -1 || index >= list->count())
        throwInvalidValue();
    list->setCurrentIndex(index);
    if (index >= 0 && m_events)
        m_events->portSettingChosen(setting);
}

int QtView::choiceIndex(PortSetting setting) const
{
    return comboBox(setting)->currentIndex();
}

QString QtView::choiceText(PortSetting setting) const
{
    return comboBox(setting)->currentText();
}

void QtView::selectChoice(PortSetting setting, const QString& text)
{
    const QComboBox* list = comboBox(setting);
    for (int index = 0; index < list->count(); ++index) {
        if (list->itemText(index) == text) {
            setChoiceIndex(setting, index);
            return;
        }
    }
    throwInvalidValue();
}

void QtView::focusChoice(PortSetting setting)
{
    comboBox(setting)->setFocus(Qt::OtherFocusReason);
}

void QtView::setChoiceToolTip(PortSetting setting, int index, const QString& text)
{
    QComboBox* list = comboBox(setting);
    if (index < 0 || index >= list->count())
        throwInvalidValue();
    list->setItemData(index, text.isEmpty() ? QVariant() : QVariant(text), Qt::ToolTipRole);
}

void QtView::msgBox(const QString& text, MsgIcon icon, const QString& title)
{
    writeWaitingScreen();
    showMessageBox(text, icon, title);
}

void QtView::showMessageBox(const QString& text, MsgIcon icon, const QString& title)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(icon == MsgIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, title,
                    shown, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.setFont(font());
    box.exec();
}

// The progress bar shows for exactly as long as a transfer runs.
void QtView::setProgressVisible(bool visible)
{
    m_progress->setVisible(visible);
    if (visible == transferRunning())
        return;
    if (visible) {
        m_screenTicks.start();
        // Sees the operator's input before whichever widget it goes to.
        qApp->installEventFilter(this);
    } else {
        m_screenTicks.stop();
        qApp->removeEventFilter(this);
        writeWaitingScreen();
    }
}

void QtView::setProgress(int done, int total)
{
    const int maximum = std::max(total, 1);
    const int value = std::clamp(done, 0, maximum);
    if (transferRunning())
        m_waitingProgress = Progress{value, maximum};
    else
        showProgress(value, maximum);
}

void QtView::showProgress(int value, int maximum)
{
    m_progress->setRange(0, maximum);
    m_progress->setValue(value);
}

void QtView::writeWaitingScreen()
{
    for (std::size_t box = 0; box < m_waitingTexts.size(); ++box) {
        if (std::optional<QString> text = std::exchange(m_waitingTexts[box], std::nullopt))
            m_lineEdits[box]->setText(*text);
    }
    if (const std::optional<Progress> progress = std::exchange(m_waitingProgress, std::nullopt))
        showProgress(progress->value, progress->maximum);
    m_log->insertPending();
}

bool QtView::eventFilter(QObject* watched, QEvent* event)
{
    // What is typed or dropped lands in, and what is copied comes from, what the program gave.
    if (isEditingInput(event->type()))
        writeWaitingScreen();
    return QWidget::eventFilter(watched, event);
}

void QtView::endProgram()
{
    if (m_endRequested)
        return;
    m_endRequested = true;
    // From inside closeEvent() this close is a no-op and the pending close is accepted instead.
    close();
    // Leaving the loops also marks the application as quitting, which would make the next loop
    // return at once; with no loop running there is nothing to leave and main() sees
    // endRequested() instead.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void QtView::closeEvent(QCloseEvent* event)
{
    // The close box only reports; shut-down decides and ends the program through endProgram().
    if (!m_endRequested && m_events)
        m_events->windowClosing();
    if (m_endRequested || !m_events)
        event->accept();
    else
        event->ignore();
}

void QtView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        control(layout::startFocus())->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace tandrel
