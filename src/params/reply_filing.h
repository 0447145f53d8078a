#pragma once

#include "link/inverter_link.h"
#include "link/reply_line.h"
#include "model/value_table.h"

// The filing of replies into the value table.

namespace tandrel {

// Whether the reply carries a data field that the table keeps: one the parameter file can hold
// and a write can send again (see value_rules.h).
bool keepsDataField(const ReplyLine& reply);

// Files the reply's data field into `values` under the reply's target. False, and nothing filed,
// for a field the table does not keep, a reply filed nowhere, or a target outside the table.
bool fileReply(ValueTable& values, const HandledReply& reply);

} // namespace tandrel
