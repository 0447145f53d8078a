#pragma once

#include "model/value_table.h"
#include "platform/comm_port.h"
#include "platform/file_dialog.h"
#include "platform/view.h"

#include <QObject>
#include <QString>

#include <cstdint>

namespace tandrel {

// How an exchange ended.
enum class ExchangeResult {
    Replied,     // the receive path handled a line
    NoReply,     // no line came within the reply timeout
    PortFailed,  // the port refused the output or failed during the wait
    Ending,      // the program is ending
};

// The one window of the program with its form-level state. Its handlers live in the subsystem
// folders: app/ (start-up, shut-down, port settings), link/ (exchange, receive path, one-frame send,
// line events), params/ (transfers, busy lock, quick panel), store/ (parameter file).
// It reaches the widgets, the port and the file dialog only through the platform interfaces.
class frmTandrel : public QObject, public ViewEvents {
    Q_OBJECT
public:
    frmTandrel(View& view, CommPort& port, FileDialog& dialog);
    ~frmTandrel() override;

    // --- events of the window (app/) ---
    void Form_Load();
    void Form_Unload();
    void Command1_Click();
    void Combo2_Click(int index);
    void cmdSetting_Click();

    // --- link (link/) ---
    ExchangeResult SendRequest();
    // What made the last exchange end with PortFailed, in the operator's words.
    const QString& portFailure() const { return m_portFailure; }
    void MSComm1_OnComm();
    void cmdSendData_Click();
    void cmdClrData_Click();

    // --- transfers (params/) ---
    void cmdReadData_Click();
    void Command6_Click();
    void cmdWriteData_Click();
    void Command5_Click();
    void Command4_Click();
    void LockControls();
    void UnlockControls();

    // --- parameter file (store/) ---
    void Command2_Click();
    QString AskSaveFileName();
    void File_Output(const QString& FileName);
    void Command3_Click();

    // ViewEvents
    void buttonClicked(Button button) override;
    void portSettingChosen(PortSetting setting) override;
    void windowClosing() override;

    // True once shut-down has begun; every running handler returns as soon as it sees it.
    bool ending() const { return m_ending; }

    // --- form-level state ---
    ValueTable ParamData;
    std::int16_t CurrentParam = 0;
    std::int16_t LinkRange = 0;
    std::int16_t ReplyDone = 0;
    std::int16_t StopRequested = 0;
    QString RecvBuffer;
    QString StationId;

signals:
    // Emitted when shut-down begins, so that a running wait ends at once.
    void endingStarted();

private:
    void endProgram();

    View& m_view;
    CommPort& m_port;
    FileDialog& m_dialog;
    bool m_ending = false;

    // --- link state (link/) ---
    struct ExchangeWait;   // one running SendRequest; they nest, innermost first
    ExchangeResult waitForReply(ExchangeWait& wait);
    void wakeWaits();            // a line was handled: every wait looks at ReplyDone again
    void frameLeftPort();        // the reply timeouts start now
    void failWaits();            // the port failed under the waits
    void receiveChunk();
    void reportDeviceLost();
    ExchangeWait* m_innermostWait = nullptr;
    QString m_portFailure;

    // --- transfer state (params/) ---
    // The continuous read, the continuous write and the quick write share one runner; they differ
    // in their requests and in what they check before the first one.
    enum class TransferKind { Read, Write, QuickWrite };
    enum class TransferEnd { Complete, Stopped, NoReply, PortFailed, Ending };
    void runTransfer(TransferKind kind);
    void endTransfer(TransferKind kind, TransferEnd end);
    // From the start of a transfer until it ends, also after a stop while its last wait goes on.
    // The busy lock leaves the transfer buttons enabled; a second transfer would share the one
    // exchange and file its replies under the wrong parameters, so it is not started.
    bool m_transferRunning = false;
};

} // namespace tandrel
