#pragma once

#include "platform/api/view.h"

#include <QList>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tandrel {

class ReceiveLogBox;

// The main window in Qt Widgets, built from the layout table: every control placed at its
// twips converted to pixels at the screen's logical DPI, named as in the table.
//
// Ending the program: endProgram() closes the window and leaves the event loop. When that
// happens before the loop runs (start-up gave up), there is no loop to leave yet, so main()
// checks endRequested() before it shows the window and enters the loop.
//
// While a transfer runs (its progress bar shows), what its requests change on the screen waits:
// the request text, the quick boxes, the progress and the log's appends are written to the
// widgets ten times a second, at the transfer's end, before every message box and before the
// operator's input reaches the window, so that each request goes out before the screen shows the
// reply before it. What the program reads back is what it gave.
class QtView : public QWidget, public View {
public:
    explicit QtView(QWidget* parent = nullptr);
    ~QtView() override;

    bool endRequested() const { return m_endRequested; }

    // --- View ---
    void setEvents(ViewEvents* events) override;
    QString text(TextBox box) const override;
    void setText(TextBox box, const QString& text) override;
    void appendLog(const QString& text) override;
    void clearLog() override;
    void setFocus(TextBox box) override;
    using QWidget::setFocus;
    void setButtonEnabled(Button button, bool enabled) override;
    void setButtonCaption(Button button, const QString& caption) override;
    void setFrameEnabled(Frame frame, bool enabled) override;
    void addChoice(PortSetting setting, const QString& text) override;
    void setChoiceIndex(PortSetting setting, int index) override;
    int choiceIndex(PortSetting setting) const override;
    QString choiceText(PortSetting setting) const override;
    void selectChoice(PortSetting setting, const QString& text) override;
    void focusChoice(PortSetting setting) override;
    void setChoiceToolTip(PortSetting setting, int index, const QString& text) override;
    // A modal box with one OK button over the window, the screen brought up to date behind it.
    void msgBox(const QString& text, MsgIcon icon, const QString& title) final;
    void setProgressVisible(bool visible) override;
    void setProgress(int done, int total) override;
    void endProgram() override;

protected:
    // Shows the box of msgBox() and waits for its OK. Tests that drive the real window override
    // it to record the messages instead of waiting for a click.
    virtual void showMessageBox(const QString& text, MsgIcon icon, const QString& title);
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectEvents();
    void applyTabOrder();
    QWidget* control(QStringView name) const;
    QLineEdit* lineEdit(TextBox box) const;
    QComboBox* comboBox(PortSetting setting) const;
    bool transferRunning() const { return m_screenTicks.isActive(); }
    void showProgress(int value, int maximum);
    // Writes what waits to the widgets.
    void writeWaitingScreen();

    struct Progress {
        int value = 0;
        int maximum = 0;
    };

    ViewEvents* m_events = nullptr;
    ReceiveLogBox* m_log = nullptr;
    QProgressBar* m_progress = nullptr;
    QList<QComboBox*> m_combos;
    std::vector<QLineEdit*> m_lineEdits; // by TextBox; none for the receive log

    // What waits for the screen while a transfer runs; the log keeps its own appends waiting.
    QTimer m_screenTicks;
    std::vector<std::optional<QString>> m_waitingTexts; // by TextBox
    std::optional<Progress> m_waitingProgress;

    bool m_endRequested = false;
    bool m_shown = false;
};

} // namespace tandrel
