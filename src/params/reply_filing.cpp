/*
 * Replies pass one gate into the value table: fileReply() stores a data field only once
 * keepsDataField() accepts it.
 */
#include "params/reply_filing.h"

#include "model/value_rules.h"

namespace tandrel {

bool keepsDataField(const HandledReply& reply)
{
    return reply.judgement == ReplyJudgement::Answered && reply.reply.dataField
           && isParameterValue(*reply.reply.dataField);
}

bool fileReply(ValueTable& values, const HandledReply& reply)
{
    const ReplyTarget target = reply.target;
    // ValueTable::set() checks its bounds only by assert, so with NDEBUG an out-of-range target
    // would write outside the cells.
    if (!keepsDataField(reply) || target.parameter == ReplyTarget::kNowhere
        || !ValueTable::inBounds(target.parameter, target.linkRange))
        return false;
    values.set(target.parameter, target.linkRange, *reply.reply.dataField);
    return true;
}

} // namespace tandrel
