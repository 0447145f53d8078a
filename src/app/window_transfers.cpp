#include "app/window_transfers.h"

#include "app/port_error_text.h"
#include "quick_box_controls.h"
#include "typed_text_messages.h"
#include "written_so_far.h"
#include "model/quick_boxes.h"
#include "params/reply_filing.h"
#include "params/transfer_plan.h"
#include "quick_box_controls.h"
#include "typed_text_messages.h"

#include <optional>

namespace tandrel {

namespace {

const QString kPortClosed = QStringLiteral("通信ポートが開いていません。");
const QString kNoReply = QStringLiteral("応答がありません。\r\n局番と通信設定を確認してください。");
const QString kReadComplete = QStringLiteral("読み出し完了");
const QString kWriteComplete = QStringLiteral("書込完了");

// The completion message; a second line counts the parameters whose reply says they were not
// read (no data) or not written (no ACK), which the log names one by one.
QString completionText(bool read, int failedRequests)
{
    QString text = read ? kReadComplete : kWriteComplete;
    if (failedRequests > 0)
        text += (read ? QStringLiteral("\r\n%1 件のパラメータを読み出せませんでした。")
                      : QStringLiteral("\r\n%1 件のパラメータを書き込めませんでした。"))
                    .arg(failedRequests);
    return text;
}

// The fields of the five boxes, or nothing after refusing the first box that cannot be converted:
// nothing has been sent yet, and the operator is taken to the box to mend it.
std::optional<QuickFields> quickFieldsOrRefuse(View& view)
{
    QuickFields fields;
    for (std::size_t i = 0; i < kQuickBoxControls.size(); ++i) {
        const QuickBoxControl& control = kQuickBoxControls[i];
        const QString text = view.text(control.box);
        if (text.isEmpty())
            continue;
        const std::optional<QString> field = quickBoxDataField(text);
        if (!field) {
            view.msgBox(control.entry.label.toString()
                        + QStringLiteral("の値が正しくありません。"));
            view.setFocus(control.box);
            return std::nullopt;
        }
        fields[i] = *field;
    }
    return fields;
}

} // namespace

WindowTransfers::WindowTransfers(View& view, CommPort& port, InverterLink& link, ValueTable& values)
    : m_view(view), m_port(port), m_link(link), m_values(values), m_controls(view)
{
}

void WindowTransfers::readAll()
{
    run(Kind::Read);
}

void WindowTransfers::writeAll()
{
    run(Kind::Write);
}

void WindowTransfers::writeQuickBoxes()
{
    run(Kind::QuickWrite);
}

void WindowTransfers::requestStop()
{
    m_stopRequested = true;
    if (m_running)
        m_controls.stopRequested();
    else
        m_controls.releaseBusyLock();
}

void WindowTransfers::clearQuickBoxes()
{
    for (const QuickBoxControl& control : kQuickBoxControls)
        m_view.setText(control.box, QString());
}

void WindowTransfers::fileReply(const HandledReply& handled)
{
    const ReplyTarget target = handled.target;
    const ReplyLine& reply = handled.reply;
    if (m_running && target.parameter != ReplyTarget::kNowhere)
        m_requestCarriedOut = m_kind == Kind::Read ? keepsDataField(handled) : reply.acknowledged;
    if (!tandrel::fileReply(m_values, handled))
        return;
    const std::optional<std::size_t> box = quickBoxIndexOf(target.parameter);
    if (target.linkRange == kQuickLinkRange && box && reply.number)
        m_view.setText(kQuickBoxControls[*box].box, QString::number(*reply.number));
}

void WindowTransfers::run(Kind kind)
{
    if (m_running)
        return;
    const QString station = m_view.text(TextBox::Station);
    if (station.isEmpty()) {
        m_view.msgBox(kStationRequired);
        return;
    }
    // The request box is the transfer's own to fill; each request's texts are judged again as
    // they go out.
    if (const std::optional<FrameTextFault> fault = frameTextFault(station, QStringView())) {
        m_view.msgBox(frameTextFaultText(*fault));
        return;
    }
    if (!m_port.portOpen()) {
        m_view.msgBox(kPortClosed);
        return;
    }
    QuickFields quickFields;
    if (kind != Kind::Read) {
        const std::optional<QuickFields> fields = quickFieldsOrRefuse(m_view);
        if (!fields)
            return;
        quickFields = *fields;
    }
    const TransferPlan plan = kind == Kind::Read    ? readPlan()
                              : kind == Kind::Write ? writePlan(m_values, quickFields)
                                                    : quickWritePlan(quickFields);

    m_station = station;
    m_kind = kind;
    // The quick write neither clears nor tests the stop request.
    if (kind != Kind::QuickWrite)
        m_stopRequested = false;
    m_controls.transferStarted();
    m_running = true;
    m_view.setProgress(0, requestCount(plan));
    m_view.setProgressVisible(true);
    finish(plan, runTransfer(plan, m_link, *this));
}

std::optional<TransferFrontEnd::Request> WindowTransfers::requestGoingOut(const TransferItem& item,
                                                                          TransferCount count)
{
    m_view.setText(TextBox::Request, item.text);
    m_view.setProgress(count.done, count.total);
    m_requestCarriedOut = false;
    // The texts are taken from the boxes as each request goes out, as typed: the station may
    // have been edited while the transfer ran.
    const Request request{m_view.text(TextBox::Station), m_view.text(TextBox::Request)};
    m_refusal = frameTextFault(request.station, request.text);
    if (m_refusal)
        return std::nullopt;
    return request;
}

// The reply to a range selection is not looked at.
bool WindowTransfers::carriedOut(const TransferItem& item)
{
    return item.kind != TransferItem::Kind::ParameterRequest || m_requestCarriedOut;
}

// A parameter refused is counted at the end; no reply or a failed port ends the transfer.
bool WindowTransfers::goOnAfter(const TransferItem&, RequestOutcome outcome)
{
    return outcome == RequestOutcome::CarriedOut || outcome == RequestOutcome::Refused;
}

void WindowTransfers::finish(const TransferPlan& plan, const TransferEnd& end)
{
    m_running = false;
    const bool ended = end.kind == TransferEnd::Kind::Ended;
    // The window is going away: nothing more is shown.
    if (ended && end.lastOutcome == RequestOutcome::Ending)
        return;
    m_view.setProgressVisible(false);
    m_controls.transferEnded();
    const bool complete = end.kind == TransferEnd::Kind::Complete;
    // A write that ends early says how far it got.
    const QString writtenSoFar = m_kind != Kind::Read && !complete
                                     ? QStringLiteral("\r\n") + writtenSoFarText(plan, end)
                                     : QString();
    // A stopped transfer keeps the reply target at the parameter it asked for last; a read says
    // nothing.
    if (end.kind == TransferEnd::Kind::Stopped) {
        if (m_kind != Kind::Read)
            m_view.msgBox(QStringLiteral("書込を中止しました。") + writtenSoFar);
        return;
    }
    m_link.fileRepliesNowhere();
    if (end.kind == TransferEnd::Kind::Withheld)
        m_view.msgBox(frameTextFaultText(m_refusal.value_or(FrameTextFault::Station))
                      + writtenSoFar);
    else if (complete)
        m_view.msgBox(completionText(m_kind == Kind::Read, end.parametersNotCarriedOut));
    else if (end.lastOutcome == RequestOutcome::NoReply)
        m_view.msgBox(kNoReply + writtenSoFar);
    else
        m_view.msgBox(QStringLiteral("通信ポートでエラーが発生しました。\r\n")
                      + portFailureText(m_link.portFailure())
                      + QStringLiteral("\r\n転送を中止します。") + writtenSoFar);
}

} // namespace tandrel
