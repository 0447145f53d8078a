#pragma once

// The command line's judgement of a transfer run: the reply that ended each exchange (the link set
// aside what could not answer it) must carry the request out, and the first request that fails
// ends the run with an outcome that names it; a read that leaves parameters out goes on past a
// NAK or a missing reply, a write that does so past a NAK. A request whose reply was lost or came
// damaged is asked again as the retry rule (retry_rule.h) allows; a write whose acknowledgement
// came late counts as carried out. A stop asked for by a signal, or a log that has failed, keeps
// the next request back.

#include "exchange_watch.h"
#include "frame_log.h"
#include "progress_bar.h"

#include "link/inverter_link.h"
#include "link/transfer_outcomes.h"
#include "model/value_table.h"
#include "params/transfer_run.h"

#include <QString>

#include <optional>
#include <vector>

namespace tandrel::cli {

class StrictRun : public TransferFrontEnd {
public:
    enum class Direction { Read, Write };
    enum class OnFailure { End, LeaveOut };

    struct Parts {
        ExchangeWatch& watch;
        FrameLog& log;
        ProgressBar& progress;
        const InverterLink& link;
    };

    // How often a request may be asked again, and whether the station has answered before.
    struct Retries {
        int limit = 0;
        bool stationHeard = false;
    };

    StrictRun(Parts parts, Direction direction, const QString& station, ValueTable& values,
              OnFailure onFailure, Retries retries)
        : m_parts(parts), m_direction(direction), m_station(station), m_values(values),
          m_onFailure(onFailure), m_retries(retries.limit)
    {
        stationHeard = retries.stationHeard;
    }

    // The parameter requests of the plan, set before the run, and those carried out.
    int parameters = 0;
    int parametersDone = 0;
    // How the last request went when it ended the run.
    CommandOutcome outcome;
    std::vector<LeftOutParameter> leftOut;
    int askedAgain = 0;           // requests sent once more
    bool endedUnanswered = false; // a write ended at a parameter that got no reply
    bool stationHeard = false;    // a line of the station has answered a request

private:
    bool filed(const TransferItem& item) const;

    bool stopRequested() const override;
    std::optional<Request> requestGoingOut(const TransferItem& item, TransferCount count) override;
    bool carriedOut(const TransferItem& item, const HandledReply& reply) override;
    bool askAgain(const TransferItem& item, RequestOutcome result,
                  const std::optional<HandledReply>& reply) override;
    bool goOnAfter(const TransferItem& item, RequestOutcome result,
                   const std::optional<HandledReply>& reply) override;

    // `item` failed as `failed`, now named by its station and request: the end of the run, unless
    // the parameter is left out.
    void end(const TransferItem& item, CommandOutcome failed);
    // Whether a write of `item` was carried out by the drive after all: its acknowledgement came
    // late, during the quiet wait before it was asked again.
    bool acknowledgedLate(const TransferItem& item);

    Parts m_parts;
    Direction m_direction;
    QString m_station;
    ValueTable& m_values;
    OnFailure m_onFailure;
    int m_retries;
    int m_attempts = 0; // of the request under way, after its first
    bool m_lateAcknowledgement = false;
};

// "selecting link range 2", or the parameter's label.
QString requestWords(const TransferItem& item);

} // namespace tandrel::cli
