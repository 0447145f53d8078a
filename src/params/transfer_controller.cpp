#include "params/transfer_controller.h"

#include "model/frame_text_rules.h"
#include "model/quick_boxes.h"
#include "model/station_number.h"
#include "model/value_rules.h"
#include "params/transfer_plan.h"

#include <array>
#include <optional>

namespace tandrel {

namespace {

const QString kPortClosed = QStringLiteral("通信ポートが開いていません。");
const QString kNoReply = QStringLiteral("応答がありません。\r\n局番と通信設定を確認してください。");
const QString kReadComplete = QStringLiteral("読み出し完了");
const QString kWriteComplete = QStringLiteral("書込完了");

// The window's text box for each entry of kQuickBoxes, in the same order.
constexpr std::array<TextBox, kQuickBoxes.size()> kQuickBoxControls{
    TextBox::InchingSpeed, TextBox::LowSpeed, TextBox::AccelerationTime, TextBox::DecelerationTime,
    TextBox::HighSpeed};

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
    for (std::size_t i = 0; i < kQuickBoxes.size(); ++i) {
        const QString text = view.text(kQuickBoxControls[i]);
        if (text.isEmpty())
            continue;
        const std::optional<QString> field = quickBoxDataField(text);
        if (!field) {
            view.msgBox(kQuickBoxes[i].label.toString()
                        + QStringLiteral("の値が正しくありません。"));
            view.setFocus(kQuickBoxControls[i]);
            return std::nullopt;
        }
        fields[i] = *field;
    }
    return fields;
}

} // namespace

TransferController::TransferController(View& view, CommPort& port, InverterLink& link,
                                       ValueTable& values)
    : m_view(view), m_port(port), m_link(link), m_values(values)
{
}

void TransferController::readAll()
{
    run(Kind::Read);
}

void TransferController::writeAll()
{
    run(Kind::Write);
}

void TransferController::writeQuickBoxes()
{
    run(Kind::QuickWrite);
}

void TransferController::requestStop()
{
    m_stopRequested = true;
    setBusyControlsEnabled(true);
}

void TransferController::clearQuickBoxes()
{
    for (const TextBox box : kQuickBoxControls)
        m_view.setText(box, QString());
}

void TransferController::fileReply(const HandledReply& handled)
{
    const ReplyTarget target = handled.target;
    const ReplyLine& reply = handled.reply;
    // A field the parameter file could not hold, or that could not be sent again, is kept nowhere.
    const bool keepable = reply.dataField && !valueFault(*reply.dataField);
    if (m_running && target.parameter != ReplyTarget::kNowhere)
        m_requestCarriedOut = m_kind == Kind::Read ? keepable : reply.acknowledged;
    if (!keepable || target.parameter == ReplyTarget::kNowhere
        || !ValueTable::inBounds(target.parameter, target.linkRange))
        return;
    m_values.set(target.parameter, target.linkRange, *reply.dataField);
    const std::optional<std::size_t> box = quickBoxIndexOf(target.parameter);
    if (target.linkRange == kQuickLinkRange && box && reply.number)
        m_view.setText(kQuickBoxControls[*box], QString::number(*reply.number));
}

void TransferController::run(Kind kind)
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
    if (const std::optional<QString> refusal = frameTextRefusal(station, QStringView())) {
        m_view.msgBox(*refusal);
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
    setBusyControlsEnabled(false);
    m_running = true;
    const int total = requestCount(plan);
    int done = 0;
    int failed = 0;
    m_view.setProgress(done, total);
    m_view.setProgressVisible(true);

    for (const TransferItem& item : plan) {
        if (item.kind == TransferItem::Kind::StopTest) {
            if (m_stopRequested)
                return finish(End::Stopped);
            continue;
        }
        m_link.setReplyTarget({item.number, item.linkRange});
        m_view.setText(TextBox::Request, item.text);
        // Counts the request that goes out now against those the run will send.
        m_view.setProgress(++done, total);
        m_requestCarriedOut.reset();
        // The texts are taken from the boxes as each request goes out, as typed: the station may
        // have been edited while the transfer ran.
        const QString requestStation = m_view.text(TextBox::Station);
        const QString request = m_view.text(TextBox::Request);
        if (const std::optional<QString> refusal = frameTextRefusal(requestStation, request)) {
            finish(End::Refused);
            m_view.msgBox(*refusal);
            return;
        }
        switch (m_link.exchange(requestStation, request)) {
        case ExchangeResult::Replied:
            if (item.kind == TransferItem::Kind::ParameterRequest
                && !m_requestCarriedOut.value_or(false))
                ++failed;
            break;
        case ExchangeResult::NoReply: return finish(End::NoReply);
        case ExchangeResult::PortFailed: return finish(End::PortFailed);
        case ExchangeResult::Ending: return finish(End::Ending);
        }
    }
    finish(End::Complete, failed);
}

void TransferController::finish(End end, int failedRequests)
{
    m_running = false;
    // The window is going away: nothing more is shown.
    if (end == End::Ending)
        return;
    m_view.setProgressVisible(false);
    // The stop has already unlocked the controls; a stopped transfer says nothing and keeps the
    // reply target at the parameter it asked for last.
    if (end == End::Stopped)
        return;
    setBusyControlsEnabled(true);
    m_link.fileRepliesNowhere();
    switch (end) {
    case End::Complete: m_view.msgBox(completionText(m_kind == Kind::Read, failedRequests)); break;
    case End::NoReply: m_view.msgBox(kNoReply); break;
    case End::PortFailed:
        m_view.msgBox(QStringLiteral("通信ポートでエラーが発生しました。\r\n")
                      + m_link.portFailure() + QStringLiteral("\r\n転送を中止します。"));
        break;
    case End::Refused: // the caller says why
    case End::Stopped:
    case End::Ending: break;
    }
}

// The controls that must not be used while a transfer runs, in the order they are switched.
// Everything else, the transfer buttons and the stop button among them, stays usable.
void TransferController::setBusyControlsEnabled(bool enabled)
{
    m_view.setButtonEnabled(Button::SendRequest, enabled);
    m_view.setButtonEnabled(Button::Save, enabled);
    m_view.setButtonEnabled(Button::Open, enabled);
    m_view.setFrameEnabled(Frame::PortSettings, enabled);
    m_view.setFrameEnabled(Frame::QuickPanel, enabled);
}

} // namespace tandrel
