#pragma once

// The command line's judgement of a transfer run: the reply that ended each exchange (the link set
// aside what could not answer it) must carry the request out, and the first request that fails
// ends the run with an outcome that names it; a read that leaves parameters out goes on past a
// NAK or a missing reply. A stop asked for by a signal, or a log that has failed, keeps the next
// request back.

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

    StrictRun(Parts parts, Direction direction, const QString& station, ValueTable& values,
              OnFailure onFailure)
        : m_parts(parts), m_direction(direction), m_station(station), m_values(values),
          m_onFailure(onFailure)
    {
    }

    // The parameter requests of the plan, set before the run, and those carried out.
    int parameters = 0;
    int parametersDone = 0;
    // How the last request went when it ended the run.
    CommandOutcome outcome;
    std::vector<LeftOutParameter> leftOut;

private:
    bool filed(const TransferItem& item) const;

    bool stopRequested() const override;
    std::optional<Request> requestGoingOut(const TransferItem& item, TransferCount count) override;
    bool carriedOut(const TransferItem& item, const HandledReply& reply) override;
    bool goOnAfter(const TransferItem& item, RequestOutcome result,
                   const std::optional<HandledReply>& reply) override;

    // `item` failed as `failed`, now named by its station and request: the end of the run, unless
    // the parameter is left out.
    void end(const TransferItem& item, CommandOutcome failed);

    Parts m_parts;
    Direction m_direction;
    QString m_station;
    ValueTable& m_values;
    OnFailure m_onFailure;
};

// "selecting link range 2", or the parameter's label.
QString requestWords(const TransferItem& item);

} // namespace tandrel::cli
