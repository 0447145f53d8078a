// The runner shared by the continuous read, the continuous write and the quick write: the checks
// before the first request, the busy lock, the requests with their stop tests and the progress,
// and what the window shows when the transfer ends.

#include "app/common_messages.h"
#include "app/frm_tandrel.h"
#include "model/quick_boxes.h"
#include "params/transfer_plan.h"

#include <optional>

namespace tandrel {

namespace {

const QString kPortClosed = QStringLiteral("通信ポートが開いていません。");
const QString kNoReply = QStringLiteral("応答がありません。\r\n局番と通信設定を確認してください。");
const QString kReadComplete = QStringLiteral("読み出し完了");
const QString kWriteComplete = QStringLiteral("書込完了");

// The fields of the five boxes, or nothing after refusing the first box that cannot be converted:
// nothing has been sent yet, and the operator is taken to the box to mend it.
std::optional<QuickFields> quickFieldsOrRefuse(View& view)
{
    QuickFields fields;
    for (std::size_t i = 0; i < kQuickBoxes.size(); ++i) {
        const QuickBox& quick = kQuickBoxes[i];
        const QString text = view.text(quick.box);
        if (text.isEmpty())
            continue;
        const std::optional<QString> field = quickBoxDataField(text);
        if (!field) {
            view.msgBox(quick.label.toString() + QStringLiteral("の値が正しくありません。"));
            view.setFocus(quick.box);
            return std::nullopt;
        }
        fields[i] = *field;
    }
    return fields;
}

} // namespace

void frmTandrel::cmdReadData_Click()
{
    runTransfer(TransferKind::Read);
}

void frmTandrel::cmdWriteData_Click()
{
    runTransfer(TransferKind::Write);
}

void frmTandrel::Command5_Click()
{
    runTransfer(TransferKind::QuickWrite);
}

void frmTandrel::runTransfer(TransferKind kind)
{
    if (m_transferRunning)
        return;
    if (m_view.text(TextBox::Station).isEmpty()) {
        m_view.msgBox(kStationRequired);
        return;
    }
    if (!m_port.portOpen()) {
        m_view.msgBox(kPortClosed);
        return;
    }
    QuickFields quickFields;
    if (kind != TransferKind::Read) {
        const std::optional<QuickFields> fields = quickFieldsOrRefuse(m_view);
        if (!fields)
            return;
        quickFields = *fields;
    }
    const TransferPlan plan = kind == TransferKind::Read    ? readPlan()
                              : kind == TransferKind::Write ? writePlan(ParamData, quickFields)
                                                            : quickWritePlan(quickFields);

    StationId = m_view.text(TextBox::Station);
    // The quick write neither clears nor tests the stop request.
    if (kind != TransferKind::QuickWrite)
        StopRequested = 0;
    LockControls();
    m_transferRunning = true;
    const int total = requestCount(plan);
    int done = 0;
    m_view.setProgress(done, total);
    m_view.setProgressVisible(true);

    for (const TransferItem& item : plan) {
        if (item.kind == TransferItem::Kind::StopTest) {
            if (StopRequested != 0)
                return endTransfer(kind, TransferEnd::Stopped);
            continue;
        }
        CurrentParam = item.number;
        LinkRange = item.linkRange;
        m_view.setText(TextBox::Request, item.text);
        // Counts the request that goes out now against those the run will send.
        m_view.setProgress(++done, total);
        switch (SendRequest()) {
        case ExchangeResult::Replied: break;
        case ExchangeResult::NoReply: return endTransfer(kind, TransferEnd::NoReply);
        case ExchangeResult::PortFailed: return endTransfer(kind, TransferEnd::PortFailed);
        case ExchangeResult::Ending: return endTransfer(kind, TransferEnd::Ending);
        }
    }
    endTransfer(kind, TransferEnd::Complete);
}

void frmTandrel::endTransfer(TransferKind kind, TransferEnd end)
{
    m_transferRunning = false;
    // The window is going away: nothing more is shown.
    if (end == TransferEnd::Ending)
        return;
    m_view.setProgressVisible(false);
    // The stop button has already unlocked the controls; a stopped transfer says nothing and keeps
    // CurrentParam at the parameter it asked for last.
    if (end == TransferEnd::Stopped)
        return;
    UnlockControls();
    CurrentParam = -1;
    switch (end) {
    case TransferEnd::Complete:
        m_view.msgBox(kind == TransferKind::Read ? kReadComplete : kWriteComplete);
        break;
    case TransferEnd::NoReply: m_view.msgBox(kNoReply); break;
    case TransferEnd::PortFailed:
        m_view.msgBox(QStringLiteral("通信ポートでエラーが発生しました。\r\n") + m_portFailure
                      + QStringLiteral("\r\n転送を中止します。"));
        break;
    case TransferEnd::Stopped:
    case TransferEnd::Ending: break;
    }
}

} // namespace tandrel
