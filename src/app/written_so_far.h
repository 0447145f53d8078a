#pragma once

#include "params/transfer_plan.h"
#include "params/transfer_run.h"

#include <QString>

// How far a write that ended before its last request got, in the operator's words, so that the
// message at its end says what the inverter now holds.

namespace tandrel {

// The line for a write of `plan` that ended as `end` (stopped, kept back or ended, never
// complete): "195 件中 118 件を書き込みました。インバータには新旧の値が混在しています。"; that
// the inverter keeps its values when no write request was acknowledged; requests whose ACK came
// garbled, and a request that went out but got no reply, may have been carried out, which is said
// too.
QString writtenSoFarText(const TransferPlan& plan, const TransferEnd& end);

} // namespace tandrel
