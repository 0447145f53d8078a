#pragma once

#include <QString>

#include <vector>

// How an exchange, a request, a transfer and a command-line transfer end, from the lowest layer
// up. Each layer makes its own from the one below it: the link (link/inverter_link.h) makes an
// ExchangeResult of each exchange; the transfer run (params/transfer_run.h) makes a RequestOutcome
// of each result with its front end's judgement of the reply, and a TransferEnd of the run; the
// command line (tools/tandrel-cli/line_session.h) makes a CommandOutcome of a TransferEnd, worded
// in English. The window words a TransferEnd itself.

namespace tandrel {

// How an exchange ended.
enum class ExchangeResult {
    Replied,    // a reply line was handled
    NoReply,    // no line came within the reply timeout
    PortFailed, // the port refused the output or failed during the wait
    Ending,     // the link was shut down
    // Ended, or refused before its frame went out, because the line was found out of step for the
    // transfer's station: a second reply came for one request.
    OutOfStep,
};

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

// How a run ended.
struct TransferEnd {
    enum class Kind {
        Complete, // every request of the plan went out
        Stopped,  // at a stop test, on the front end's stop request
        Withheld, // the front end kept request count.done back
        Ended,    // the front end ended it after a request, which went as lastOutcome
        // Two replies came for one request of `station`: the replies filed since the transfer
        // began may belong to other requests, or to another drive set to the same station.
        OutOfStep,
    };
    // Whether the first parameter request went out and a reply that the link took for its answer
    // came (an ACK, a NAK or data). A write whose first request went unanswered may have been
    // carried out all the same.
    enum class FirstParameter { NotSent, Answered, Unanswered };

    Kind kind = Kind::Complete;
    RequestOutcome lastOutcome = RequestOutcome::CarriedOut; // of the last request sent
    TransferCount count;
    int parametersNotCarriedOut = 0; // parameter requests that went otherwise than CarriedOut
    // Of those, the ones whose exchange a damaged reply ended (a garbled line, a wrong sum): the
    // station answered, but what it did is not known.
    int parametersAnsweredDamaged = 0;
    FirstParameter firstParameter = FirstParameter::NotSent;
};

// A parameter that a read going on past failures left without a value, or that a write going on
// past refusals left as the drive holds it.
struct LeftOutParameter {
    int number;
    int linkRange;
    QString reason; // names the station and the parameter
};

// How a transfer or a single request of the command line ended.
struct CommandOutcome {
    enum class Kind {
        Done,
        StationFailed, // no reply, a reply that fails the checks, a NAK, a line error
        OutOfStep,     // two replies came for one request: nothing read may be kept
        PortFailed,    // the port failed under the exchange
        LogFailed,     // the log could not be written: the command stops
        Stopped,       // a signal asked for a stop (stop_signals.h)
    };
    Kind kind = Kind::Done;
    QString message;       // names the station and the request
    bool setAside = false; // lines came that could not answer the request

    // Of a transfer: the parameter requests of its plan, and those carried out (read and filed,
    // or acknowledged) before it ended; and whether the first of them was answered.
    int parameters = 0;
    int parametersDone = 0;
    int parametersAnsweredDamaged = 0; // as TransferEnd counts them
    TransferEnd::FirstParameter firstParameter = TransferEnd::FirstParameter::NotSent;
    // Of a write: it ended at a parameter that got no reply, which the drive may have carried out.
    bool endedUnanswered = false;
    // Of a read or write going on past failures: the parameters it left out, in the plan's
    // order.
    std::vector<LeftOutParameter> leftOut = {};

    bool done() const { return kind == Kind::Done; }
    // The port or the log failed: no other station can be tried.
    bool endsCommand() const { return kind == Kind::PortFailed || kind == Kind::LogFailed; }
};

} // namespace tandrel
