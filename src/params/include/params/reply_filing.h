#pragma once

#include "link/inverter_link.h"
#include "link/reply_line.h"
#include "model/value_table.h"

// The filing of replies into the value table.

namespace tandrel {

// Whether the line answered its exchange (see reply_judgement.h: not one set aside, nor one whose
// sum check fails) with a data field that the table keeps: a parameter value, which a write can
// send again (see value_rules.h).
bool keepsDataField(const HandledReply& reply);

// Files the reply's data field into `values` under the reply's target. False, and nothing filed,
// for a field the table does not keep, a reply filed nowhere, or a target outside the table.
bool fileReply(ValueTable& values, const HandledReply& reply);

} // namespace tandrel
