/*
 * Sends a plan's requests over the link in order and reports how the run ended. A stop item only
 * looks at the front end's stop request; any other item is sent, and sent again while the front
 * end asks for it, the last try deciding its outcome. The link's transfer begins with the first
 * request let out and is ended after the loop, unless the link is out of step or shut down or the
 * last outcome was a port failure.
 */
#include "params/transfer_run.h"

namespace tandrel {

namespace {

RequestOutcome outcomeOf(const Exchange& exchange, TransferFrontEnd& frontEnd,
                         const TransferItem& item)
{
    switch (exchange.result) {
    case ExchangeResult::Replied:
        // A result of Replied must come with a reply, which is dereferenced here; the front end
        // judges whether it carries the item out.
        return frontEnd.carriedOut(item, *exchange.reply) ? RequestOutcome::CarriedOut
                                                          : RequestOutcome::Refused;
    case ExchangeResult::NoReply: return RequestOutcome::NoReply;
    case ExchangeResult::PortFailed: return RequestOutcome::PortFailed;
    case ExchangeResult::Ending:
    case ExchangeResult::OutOfStep: break; // the run ends before the front end is asked
    }
    return RequestOutcome::Ending;
}

// Only a reply judged Answered counts; a garbled one gives Unanswered, just as silence does.
TransferEnd::FirstParameter firstParameterOf(const Exchange& exchange)
{
    return exchange.reply && exchange.reply->judgement == ReplyJudgement::Answered
               ? TransferEnd::FirstParameter::Answered
               : TransferEnd::FirstParameter::Unanswered;
}

bool answeredDamaged(const Exchange& exchange)
{
    return exchange.reply
           && (exchange.reply->judgement == ReplyJudgement::Garbled
               || exchange.reply->judgement == ReplyJudgement::WrongSum);
}

// The requests of a plan sent one after another, with what the end reports counted as they go.
class Run {
public:
    Run(const TransferPlan& plan, InverterLink& link, TransferFrontEnd& frontEnd)
        : m_plan(plan), m_link(link), m_frontEnd(frontEnd)
    {
        m_end.count.total = requestCount(plan);
    }

    TransferEnd operator()()
    {
        m_end.kind = sendRequests();
        // endTransfer stands last so that the checks before it can keep it from being called. If
        // it finds the link out of step, that replaces the kind already set, even Complete.
        if (m_begun && m_end.kind != TransferEnd::Kind::OutOfStep && !m_link.isShutDown()
            && m_end.lastOutcome != RequestOutcome::PortFailed
            && m_link.endTransfer() == ExchangeResult::OutOfStep)
            m_end.kind = TransferEnd::Kind::OutOfStep;
        return m_end;
    }

private:
    TransferEnd::Kind sendRequests()
    {
        for (const TransferItem& item : m_plan) {
            if (item.kind == TransferItem::Kind::StopTest) {
                if (m_frontEnd.stopRequested())
                    return TransferEnd::Kind::Stopped;
                continue;
            }
            m_link.setReplyTarget({item.number, item.linkRange});
            // Counted before sending, so the front end sees the first request as number 1, and
            // repeats do not raise the count.
            ++m_end.count.done;
            Exchange exchange;
            if (const std::optional<TransferEnd::Kind> ended = send(item, exchange))
                return *ended;
            if (item.kind == TransferItem::Kind::ParameterRequest) {
                if (m_end.firstParameter == TransferEnd::FirstParameter::NotSent)
                    m_end.firstParameter = firstParameterOf(exchange);
                if (m_end.lastOutcome != RequestOutcome::CarriedOut) {
                    ++m_end.parametersNotCarriedOut;
                    // Judged on the last try only: a garbled reply followed by a try that is
                    // carried out adds to neither count.
                    m_end.parametersAnsweredDamaged += answeredDamaged(exchange) ? 1 : 0;
                }
            }
            // Asked after failures too: a port failure or an Ending outcome does not leave the
            // loop by itself, this answer does.
            if (!m_frontEnd.goOnAfter(item, m_end.lastOutcome, exchange.reply))
                return TransferEnd::Kind::Ended;
        }
        return TransferEnd::Kind::Complete;
    }

    // Sends `item` until it is carried out or the front end asks no more; `exchange` is the
    // last one. Returns how the run ends when it ends here.
    std::optional<TransferEnd::Kind> send(const TransferItem& item, Exchange& exchange)
    {
        for (;;) {
            // Asked anew for each try, so the station and the text may differ from one try to the
            // next.
            const std::optional<TransferFrontEnd::Request> request =
                m_frontEnd.requestGoingOut(item, m_end.count);
            if (!request)
                return TransferEnd::Kind::Withheld;
            // A run stopped or withheld before its first request never begins the link's transfer,
            // and so does not end it either.
            if (!m_begun) {
                m_link.beginTransfer(request->station);
                m_begun = true;
            }
            exchange = m_link.exchange(request->station, request->text, item.awaited);
            if (exchange.result == ExchangeResult::OutOfStep)
                return TransferEnd::Kind::OutOfStep;
            m_end.lastOutcome = outcomeOf(exchange, m_frontEnd, item);
            // These three outcomes finish the item without asking; after NoReply or Refused the
            // front end decides. An empty return means only that the run has not ended here, not
            // that the item succeeded.
            if (m_end.lastOutcome == RequestOutcome::CarriedOut
                || m_end.lastOutcome == RequestOutcome::PortFailed
                || m_end.lastOutcome == RequestOutcome::Ending
                || !m_frontEnd.askAgain(item, m_end.lastOutcome, exchange.reply))
                return std::nullopt;
        }
    }

    const TransferPlan& m_plan;
    InverterLink& m_link;
    TransferFrontEnd& m_frontEnd;
    TransferEnd m_end;
    bool m_begun = false; // the link's transfer has begun
};

} // namespace

TransferEnd runTransfer(const TransferPlan& plan, InverterLink& link, TransferFrontEnd& frontEnd)
{
    return Run(plan, link, frontEnd)();
}

} // namespace tandrel
