#include "params/transfer_run.h"

namespace tandrel {

namespace {

RequestOutcome outcomeOf(ExchangeResult result, TransferFrontEnd& frontEnd,
                         const TransferItem& item)
{
    switch (result) {
    case ExchangeResult::Replied:
        return frontEnd.carriedOut(item) ? RequestOutcome::CarriedOut : RequestOutcome::Refused;
    case ExchangeResult::NoReply:
    // Ends the transfer as a request that got no answer would, before any other goes out.
    case ExchangeResult::OutOfStep: return RequestOutcome::NoReply;
    case ExchangeResult::PortFailed: return RequestOutcome::PortFailed;
    case ExchangeResult::Ending: break;
    }
    return RequestOutcome::Ending;
}

} // namespace

TransferEnd runTransfer(const TransferPlan& plan, InverterLink& link, TransferFrontEnd& frontEnd)
{
    TransferEnd end;
    end.count.total = requestCount(plan);
    for (const TransferItem& item : plan) {
        if (item.kind == TransferItem::Kind::StopTest) {
            if (frontEnd.stopRequested()) {
                end.kind = TransferEnd::Kind::Stopped;
                return end;
            }
            continue;
        }
        link.setReplyTarget({item.number, item.linkRange});
        ++end.count.done;
        const std::optional<TransferFrontEnd::Request> request =
            frontEnd.requestGoingOut(item, end.count);
        if (!request) {
            end.kind = TransferEnd::Kind::Withheld;
            return end;
        }
        end.lastOutcome =
            outcomeOf(link.exchange(request->station, request->text, item.awaited), frontEnd, item);
        if (item.kind == TransferItem::Kind::ParameterRequest
            && end.lastOutcome != RequestOutcome::CarriedOut)
            ++end.parametersNotCarriedOut;
        if (!frontEnd.goOnAfter(item, end.lastOutcome)) {
            end.kind = TransferEnd::Kind::Ended;
            return end;
        }
    }
    return end;
}

} // namespace tandrel
