#include "line_session.h"

#include "parameter_label.h"

#include "link/request_frame.h"
#include "model/value_rules.h"
#include "platform/api/comm_port.h"

#include <algorithm>

namespace tandrel::cli {

namespace {

QString openFailure(const ControlError& error, const QString& device)
{
    switch (error.number) {
    case comm_error::kInvalidPortNumber: return device + QStringLiteral(": no such device");
    case comm_error::kPortAlreadyOpen:
        return device + QStringLiteral(": in use by another program, or not permitted");
    case comm_error::kSetStateFailed:
        return device + QStringLiteral(": the device refuses the line settings");
    default: return device + QStringLiteral(": cannot be opened (error %1)").arg(error.number);
    }
}

QString what(const TransferItem& item)
{
    if (item.kind == TransferItem::Kind::RangeSelection)
        return QStringLiteral("selecting link range %1").arg(item.linkRange);
    return parameterLabel(item.number, item.linkRange);
}

QString lineErrorName(int commEvent)
{
    switch (commEvent) {
    case comm_event::kBreak: return QStringLiteral("a break");
    case comm_event::kFrame: return QStringLiteral("a framing error");
    case comm_event::kOverrun: return QStringLiteral("an overrun: characters were lost");
    case comm_event::kRxOver: return QStringLiteral("a receive buffer overflow");
    case comm_event::kRxParity: return QStringLiteral("a parity error");
    case comm_event::kTxFull: return QStringLiteral("a full transmit buffer");
    default: return QStringLiteral("line error %1").arg(commEvent);
    }
}

// What was wrong with a reply that came, or nothing when it is the one expected.
QString replyFault(const CheckedReply& reply, ReplyVerdict expected, const QString& line)
{
    if (reply.verdict == expected)
        return {};
    switch (reply.verdict) {
    case ReplyVerdict::WrongSum:
        return QStringLiteral("the reply's sum check does not fit: ") + line;
    case ReplyVerdict::WrongStation:
        return QStringLiteral("the reply names station ") + reply.station;
    case ReplyVerdict::Refused:
        return QStringLiteral("the inverter refused the request (NAK, error code %1)")
            .arg(reply.errorCode);
    case ReplyVerdict::Malformed:
        return QStringLiteral("the reply is none of the protocol's forms: ") + line;
    case ReplyVerdict::Data: return QStringLiteral("a data reply where an acknowledgement was due");
    case ReplyVerdict::Acknowledged:
        return QStringLiteral("an acknowledgement where a data reply was due");
    }
    return {};
}

// A value the table keeps (see value_rules.h) and that is a number: hexadecimal digits only.
bool isValueField(const QString& data)
{
    const auto isHexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    };
    return !data.isEmpty() && !valueFault(data)
           && std::all_of(data.begin(), data.end(), isHexDigit);
}

} // namespace

LineSession::LineSession(const LineSettings& settings, FrameLog& log, ProgressBar& progress)
    : m_settings(settings), m_log(log), m_progress(progress),
      m_link(m_port, *this, settings.replyTimeout)
{
}

QString LineSession::open()
{
    try {
        m_port.setSettings(m_settings.settings);
    } catch (const ControlError&) {
        m_settingsRefused = true;
        return QStringLiteral("the port does not take the line settings ") + m_settings.settings;
    }
    try {
        // The timeout runs from the moment the frame has left the port, which the port tells.
        m_port.setSThreshold(1);
        m_port.setRThreshold(1);
        m_port.setDevice(m_settings.device);
        m_port.setPortOpen(true);
    } catch (const ControlError& error) {
        return openFailure(error, m_settings.device);
    }
    return {};
}

Outcome LineSession::run(const TransferPlan& plan, Direction direction, const QString& station,
                         ValueTable& values)
{
    const int total = requestCount(plan);
    int done = 0;
    for (const TransferItem& item : plan) {
        if (item.kind == TransferItem::Kind::StopTest)
            continue;
        m_progress.show(++done, total, what(item), station);
        const bool filed =
            item.kind == TransferItem::Kind::ParameterRequest && direction == Direction::Read;
        const ReplyTarget target{filed ? item.number : ReplyTarget::kNowhere, item.linkRange};
        CheckedReply reply;
        Outcome outcome = exchange(station, item.text, target, reply);
        if (outcome.done()) {
            const QString fault = replyFault(
                reply, filed ? ReplyVerdict::Data : ReplyVerdict::Acknowledged, m_lastLine);
            if (!fault.isEmpty())
                outcome = {Outcome::Kind::StationFailed, fault};
            else if (filed && !isValueField(reply.data))
                outcome = {Outcome::Kind::StationFailed,
                           QStringLiteral("the reply's data field is no value: ") + reply.data};
        }
        if (!outcome.done()) {
            m_progress.clear();
            outcome.message =
                QStringLiteral("station %1, %2: %3").arg(station, what(item), outcome.message);
            return outcome;
        }
        if (filed)
            values.set(item.number, item.linkRange, reply.data);
    }
    m_progress.clear();
    return {};
}

Outcome LineSession::ask(const QString& station, const QString& request, CheckedReply& reply)
{
    return exchange(station, request, {ReplyTarget::kNowhere, 0}, reply);
}

Outcome LineSession::exchange(const QString& station, const QString& request, ReplyTarget target,
                              CheckedReply& reply)
{
    if (!m_log.failure().isEmpty())
        return {Outcome::Kind::LogFailed,
                m_log.failure() + QStringLiteral("; nothing more is sent")};
    const Outcome outcome = sendAndWait(station, request, target, reply);
    if (!m_log.failure().isEmpty())
        return {Outcome::Kind::LogFailed,
                m_log.failure() + QStringLiteral("; stopped after this request")};
    return outcome;
}

Outcome LineSession::sendAndWait(const QString& station, const QString& request, ReplyTarget target,
                                 CheckedReply& reply)
{
    m_link.setReplyTarget(target);
    m_lineError = 0;
    m_log.frameOut(requestFrame(station, request));
    switch (m_link.exchange(station, request)) {
    case ExchangeResult::Replied:
        if (m_lineError != 0)
            return {Outcome::Kind::StationFailed,
                    QStringLiteral("the port reported %1").arg(lineErrorName(m_lineError))};
        reply = checkReply(m_lastLine, station);
        return {};
    case ExchangeResult::NoReply:
        m_log.note(QStringLiteral("no reply within %1 ms").arg(m_settings.replyTimeout.count()));
        return {Outcome::Kind::StationFailed,
                QStringLiteral("no reply within %1 ms").arg(m_settings.replyTimeout.count())};
    case ExchangeResult::PortFailed:
    case ExchangeResult::Ending: break;
    }
    return {Outcome::Kind::PortFailed,
            QStringLiteral("the port failed (the device went away or refused the output)")};
}

void LineSession::replyHandled(const HandledReply& reply)
{
    m_log.lineIn(reply.line);
    m_lastLine = reply.line;
}

void LineSession::lineError(int commEvent)
{
    m_log.note(QStringLiteral("the port reported ") + lineErrorName(commEvent));
    if (m_lineError == 0)
        m_lineError = commEvent;
}

void LineSession::portLost(const QString&)
{
    m_log.note(QStringLiteral("the device went away"));
}

} // namespace tandrel::cli
