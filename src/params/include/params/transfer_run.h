#pragma once

#include "link/inverter_link.h"
#include "params/transfer_plan.h"

#include <QString>

#include <optional>

// One transfer run: the requests of a transfer plan sent in order over the link, each with its
// reply target, the plan's stop tests, the count of requests sent, and what became of each
// request. What a front end adds (what it shows, how strictly it judges a reply, whether a failed
// request ends the run) it adds through a TransferFrontEnd. The run shows nothing and words
// nothing.

namespace tandrel {

// What became of one request of a run.
enum class RequestOutcome {
    CarriedOut, // a reply came, and the front end judges that it carries the request out
    Refused,    // a reply came that does not: a NAK, no data, or a reply the front end rejects
    NoReply,    // no reply within the reply timeout
    PortFailed, // the port failed under the exchange
    Ending,     // the link has been shut down: the program ends
};

// The requests the run has come to, the one going out included, and those the plan holds.
struct TransferCount {
    int done = 0;
    int total = 0;
};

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
    // A reply to `item` has been handled (the front end has seen it as the link's observer):
    // whether it carries the request out.
    virtual bool carriedOut(const TransferItem& item) = 0;
    // Whether the run goes on after `item` went as `outcome`.
    virtual bool goOnAfter(const TransferItem& item, RequestOutcome outcome) = 0;
};

// How a run ended.
struct TransferEnd {
    enum class Kind {
        Complete, // every request of the plan went out
        Stopped,  // at a stop test, on the front end's stop request
        Withheld, // the front end kept request count.done back
        Ended,    // the front end ended it after a request, which went as lastOutcome
    };
    Kind kind = Kind::Complete;
    RequestOutcome lastOutcome = RequestOutcome::CarriedOut; // of the last request sent
    TransferCount count;
    int parametersNotCarriedOut = 0; // parameter requests that went otherwise than CarriedOut
};

// Sends the plan's requests one after another, each addressed to the parameter its reply belongs
// to ({item.number, item.linkRange}; a range selection's reply is filed nowhere), until the plan
// is done, a stop test finds a stop requested, or the front end keeps a request back or ends the
// run. The reply target stays as the last request set it.
TransferEnd runTransfer(const TransferPlan& plan, InverterLink& link, TransferFrontEnd& frontEnd);

} // namespace tandrel
