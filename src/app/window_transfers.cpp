#include "app/window_transfers.h"

#include "app/port_error_text.h"
#include "model/quick_boxes.h"
#include "params/reply_filing.h"
#include "params/transfer_plan.h"
#include "quick_box_controls.h"
#include "typed_text_messages.h"
#include "written_so_far.h"

#include <optional>

namespace tandrel {

namespace {

const QString kPortClosed = QStringLiteral("通信ポートが開いていません。");
const QString kNoReply = QStringLiteral("応答がありません。\r\n局番と通信設定を確認してください。");
const QString kReadComplete = QStringLiteral("読み出し完了");
const QString kWriteComplete = QStringLiteral("書込完了");

// The completion message; a second line counts the parameters whose reply says they were not
// read (no data) or not written (no ACK), which the log names one by one. A write's garbled ACK
// says neither: the inverter usually carried the write out.
QString completionText(bool read, const TransferEnd& end)
{
    if (read)
        return kReadComplete
               + (end.parametersNotCarriedOut > 0
                      ? QStringLiteral("\r\n%1 件のパラメータを読み出せませんでした。")
                            .arg(end.parametersNotCarriedOut)
                      : QString());
    QString text = kWriteComplete;
    const int notWritten = end.parametersNotCarriedOut - end.parametersAnsweredDamaged;
    if (notWritten > 0)
        text += QStringLiteral("\r\n%1 件のパラメータを書き込めませんでした。").arg(notWritten);
    if (end.parametersAnsweredDamaged > 0)
        text += QStringLiteral(
                    "\r\n%1 件のパラメータは応答が乱れたため、書き込まれたかどうか分かりません。")
                    .arg(end.parametersAnsweredDamaged);
    return text;
}

// A transfer that two replies to one request put out of step: a read's values have been put
// back; a write may have left a mix of values in the drive.
QString outOfStepText(bool read, const QString& station)
{
    return QStringLiteral("1 つの要求に 2 つの応答が届きました。局番 %1 に設定された別のインバータ"
                          "がありませんか。")
               .arg(station)
           + (read ? QStringLiteral("\r\n読み出した値は元に戻しました。")
                   : QStringLiteral("\r\nインバータには新旧の値が混在しているおそれがあります。"));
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
    const QString before = ValueTable::inBounds(target.parameter, target.linkRange)
                               ? m_values.at(target.parameter, target.linkRange)
                               : QString();
    if (!tandrel::fileReply(m_values, handled))
        return;
    m_replaced.cellReplaced(target.parameter, target.linkRange, before);
    const std::optional<std::size_t> box = quickBoxIndexOf(target.parameter);
    if (target.linkRange == kQuickLinkRange && box && handled.reply.number) {
        const TextBox quickBox = kQuickBoxControls[*box].box;
        m_replaced.boxReplaced(quickBox, m_view.text(quickBox));
        m_view.setText(quickBox, QString::number(*handled.reply.number));
    }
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
    m_replaced.forget();
    m_unselectedRange.clear();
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
    // The texts are taken from the boxes as each request goes out, as typed: the station may
    // have been edited while the transfer ran.
    const Request request{m_view.text(TextBox::Station), m_view.text(TextBox::Request)};
    m_refusal = frameTextFault(request.station, request.text);
    if (m_refusal)
        return std::nullopt;
    return request;
}

// A read wants a data field the table keeps; a write and a range selection an ACK.
bool WindowTransfers::carriedOut(const TransferItem& item, const HandledReply& reply)
{
    if (reply.judgement != ReplyJudgement::Answered)
        return false;
    if (item.kind == TransferItem::Kind::ParameterRequest && m_kind == Kind::Read)
        return keepsDataField(reply);
    return reply.reply.acknowledged;
}

// A parameter refused is counted at the end. A range selection not acknowledged ends the
// transfer before any request of its range goes out: the inverter still answers for the range
// selected before. No reply or a failed port ends it too.
bool WindowTransfers::goOnAfter(const TransferItem& item, RequestOutcome outcome,
                                const std::optional<HandledReply>& reply)
{
    switch (outcome) {
    case RequestOutcome::CarriedOut:
        if (reply)
            fileReply(*reply);
        return true;
    case RequestOutcome::Refused:
        if (item.kind != TransferItem::Kind::RangeSelection)
            return true;
        m_unselectedRange = item.text;
        m_rangeRefused = reply && reply->checked.verdict == ReplyVerdict::Refused;
        return false;
    case RequestOutcome::NoReply:
    case RequestOutcome::PortFailed:
    case RequestOutcome::Ending: break;
    }
    return false;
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
    if (end.kind == TransferEnd::Kind::OutOfStep) {
        // Any reply filed since the transfer began may be another request's or another drive's.
        m_replaced.putBack(m_values, m_view);
        m_view.msgBox(outOfStepText(m_kind == Kind::Read, m_station));
    } else if (end.kind == TransferEnd::Kind::Withheld)
        m_view.msgBox(frameTextFaultText(m_refusal.value_or(FrameTextFault::Station))
                      + writtenSoFar);
    else if (ended && !m_unselectedRange.isEmpty())
        m_view.msgBox((m_rangeRefused
                           ? QStringLiteral("リンク範囲 %1 の選択が拒否されました。")
                           : QStringLiteral("リンク範囲 %1 の選択を確認できませんでした。"))
                          .arg(m_unselectedRange)
                      + writtenSoFar);
    else if (complete)
        m_view.msgBox(completionText(m_kind == Kind::Read, end));
    else if (end.lastOutcome == RequestOutcome::NoReply)
        m_view.msgBox(kNoReply + writtenSoFar);
    else
        m_view.msgBox(QStringLiteral("通信ポートでエラーが発生しました。\r\n")
                      + portFailureText(m_link.portFailure())
                      + QStringLiteral("\r\n転送を中止します。") + writtenSoFar);
}

} // namespace tandrel
