#pragma once

#include "link/inverter_link.h"
#include "link/transfer_outcomes.h"
#include "params/transfer_plan.h"

#include <QString>

#include <optional>

// One transfer run: the requests of a transfer plan sent in order over the link, each with its
// reply target, the plan's stop tests, the count of requests sent, and what became of each
// request. What a front end adds (what it shows, how strictly it judges a reply, whether a failed
// request ends the run) it adds through a TransferFrontEnd. The run shows nothing and words
// nothing.

namespace tandrel {

// What a front end adds to a run. Every call comes from inside runTransfer.
class TransferFrontEnd {
public:
    // The texts a request goes out with.
    struct Request {
        QString station;
        QString text;
    };

    virtual ~TransferFrontEnd() = default;

    // Looked at each stop test of the plan: true ends the run there. A stop requested during a
    // wait thus lets the exchange in flight finish.
    virtual bool stopRequested() const = 0;
    // `item` goes out now as request `count.done` of `count.total`, its reply target set; returns
    // the texts it is sent with, or nothing to keep it back and end the run before it goes out.
    virtual std::optional<Request> requestGoingOut(const TransferItem& item,
                                                   TransferCount count) = 0;
    // `reply` ended the exchange of `item` (see reply_judgement.h: an answer, or a line from the
    // station asked that answers nothing): whether it carries the request out.
    virtual bool carriedOut(const TransferItem& item, const HandledReply& reply) = 0;
    // `item` went as `outcome`, not carried out: whether it goes out once more, through
    // requestGoingOut() again, before goOnAfter() hears of it. A front end that never asks again
    // keeps this.
    virtual bool askAgain(const TransferItem& /*item*/, RequestOutcome /*outcome*/,
                          const std::optional<HandledReply>& /*reply*/)
    {
        return false;
    }
    // Whether the run goes on after `item` went as `outcome`; `reply` is the line that ended its
    // exchange, nothing when none came.
    virtual bool goOnAfter(const TransferItem& item, RequestOutcome outcome,
                           const std::optional<HandledReply>& reply) = 0;
};

// Sends the plan's requests one after another, each as often as the front end asks again, each
// addressed to the parameter its reply belongs to ({item.number, item.linkRange}; a range
// selection's reply is filed nowhere), until the plan is done, a stop test finds a stop requested,
// the front end keeps a request back or ends the run, or the link finds the line out of step. The
// reply target stays as the last request set it.
//
// The requests are one transfer of the link's (InverterLink::beginTransfer), begun as the first
// one goes out to the station it names. Once a run that sent anything has ended, the link keeps
// listening for a surplus reply (InverterLink::endTransfer), however the run ended: a front end
// keeps what a stopped or ended run filed as well, so it must be as sure of it as of a complete
// run's. Only a run whose port failed or whose link was shut down is not listened after, as there
// is no line left to hear. A surplus reply then makes it OutOfStep.
TransferEnd runTransfer(const TransferPlan& plan, InverterLink& link, TransferFrontEnd& frontEnd);

} // namespace tandrel
