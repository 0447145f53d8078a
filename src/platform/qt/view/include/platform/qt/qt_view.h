#pragma once

#include "platform/api/view.h"

#include <QList>
#include <QWidget>

#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tandrel {

class PacedControls;
class ReceiveLogBox;
class RepaintPacer;

// The main window in Qt Widgets, built from the layout table: every control placed at its
// twips converted to pixels at the screen's logical DPI, named as in the table.
//
// Ending the program: endProgram() closes the window and leaves the event loop. When that
// happens before the loop runs (start-up gave up), there is no loop to leave yet, so main()
// checks endRequested() before it shows the window and enters the loop.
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
    // A modal box with one OK button over the window, the log brought up to date behind it.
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

private:
    void buildControls();
    void connectEvents();
    void applyTabOrder();
    QWidget* control(QStringView name) const;
    QLineEdit* lineEdit(TextBox box) const;
    QComboBox* comboBox(PortSetting setting) const;

    ViewEvents* m_events = nullptr;
    RepaintPacer* m_repaintPacer = nullptr;
    PacedControls* m_pacedControls = nullptr;
    ReceiveLogBox* m_log = nullptr;
    QProgressBar* m_progress = nullptr;
    QList<QComboBox*> m_combos;
    std::vector<QLineEdit*> m_lineEdits; // by TextBox; none for the receive log

    bool m_endRequested = false;
    bool m_shown = false;
};

} // namespace tandrel
