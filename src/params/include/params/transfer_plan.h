#pragma once

#include "link/reply_judgement.h"
#include "model/quick_boxes.h"
#include "model/value_table.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What one transfer will do, worked out before its first request: the requests in order, with the
// places where it looks at the stop request between them. Working it out first gives the progress
// its total and keeps the transfer run (transfer_run.h) a plain loop.

namespace tandrel {

struct TransferItem {
    enum class Kind {
        StopTest,         // end the transfer here when a stop has been requested
        RangeSelection,   // select linkRange; its reply is stored nowhere
        ParameterRequest, // the reply belongs to parameter `number`
    };

    Kind kind;
    std::int16_t linkRange =
        0;                    // selected by a selection; the one a parameter's reply is filed under
    std::int16_t number = -1; // the parameter a request's reply belongs to
    QString text;             // the request text placed in txtSendData
    // What can answer the request: data (or a NAK) for a read, an ACK or a NAK otherwise.
    AwaitedReply awaited = AwaitedReply::Acknowledgement;
};

using TransferPlan = std::vector<TransferItem>;

// Every number of every block, asked for with its read code: 201 requests.
TransferPlan readPlan();

// Every block number whose cell in the block's column holds a value, sent with its write code.
// The five quick-edit parameters carry their box's field instead of the cell's text when the box
// is filled; with an empty box the cell's text goes, as for every other parameter.
TransferPlan writePlan(const ValueTable& values, const QuickFields& quickFields);

// Range 0, then each filled box in the panel's order. No stop tests: a quick write always sends
// every filled box.
TransferPlan quickWritePlan(const QuickFields& quickFields);

int requestCount(const TransferPlan& plan);

// The plan with only the parameter requests that `keep` keeps, and only the range selections they
// need: a selection with no request behind it goes, and so does the first one when it selects
// `selected`, the range the drive has selected already.
TransferPlan narrowedPlan(const TransferPlan& plan,
                          const std::function<bool(const TransferItem&)>& keep,
                          std::optional<std::int16_t> selected = std::nullopt);

// The link range the plan's last selection selects, or nothing when it selects none.
std::optional<std::int16_t> lastSelection(const TransferPlan& plan);

} // namespace tandrel
