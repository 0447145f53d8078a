#pragma once

// When tandrel-cli asks a drive again: for a request whose reply was lost, came late or came
// damaged, never for one the drive refused. Asking again is safe for every request the commands
// send: a read changes nothing, and a write of a value the drive already took leaves it as it is.
// The link's quiet wait before the next frame to the same station sets a late reply aside first.

#include "link/inverter_link.h"
#include "link/transfer_outcomes.h"

#include <QString>

#include <optional>

namespace tandrel::cli {

struct RetrySituation {
    RequestOutcome outcome;                   // how the request went, not carried out
    const std::optional<HandledReply>& reply; // the line that ended its exchange, if any
    bool lineError;                           // the port reported a line error during it
    // The station has answered before on this run of the command: a drive that has never
    // answered is taken as absent, and an absent station is not asked again.
    bool stationHeard;
};

// Whether the request is worth asking again.
bool worthAskingAgain(const RetrySituation& situation);

// "asked again (1 of 2) after no reply within 300 ms", the words of the log's note.
QString askedAgainNote(int attempt, int retries, const QString& why);

// "; 3 requests asked again", or nothing when none was.
QString askedAgainTail(int requests);

} // namespace tandrel::cli
