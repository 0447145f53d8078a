/*
 * Lays out a transfer as a list of items before anything is sent. The read and the write share one
 * walk of the parameter blocks, which puts in the range selections and stop tests and leaves the
 * caller to supply each request text. The quick write builds its shorter list directly. A finished
 * plan can then be counted, cut down to chosen requests, or asked which range it selects last.
 */
#include "params/transfer_plan.h"

#include "transfer_sequence.h"

#include <algorithm>
#include <optional>

namespace tandrel {

namespace {

TransferItem stopTest()
{
    return {TransferItem::Kind::StopTest, 0, -1, QString()};
}

TransferItem rangeSelection(std::int16_t linkRange)
{
    return {TransferItem::Kind::RangeSelection, linkRange, -1, rangeSelectionText(linkRange),
            AwaitedReply::RangeSelection};
}

enum class Direction { Read, Write };

TransferItem parameterRequest(Direction direction, std::int16_t linkRange, std::int16_t number,
                              const QString& text)
{
    return {TransferItem::Kind::ParameterRequest, linkRange, number, text,
            direction == Direction::Read ? AwaitedReply::Data : AwaitedReply::Acknowledgement};
}

// The shared walk of the blocks. requestText gives a number's request text, or nothing when the
// number is passed over.
template <typename RequestText>
TransferPlan walkBlocks(Direction direction, RequestText requestText)
{
    TransferPlan plan;
    // Empty at the start, so the first block gets its selection whatever its range is.
    std::optional<std::int16_t> selected;
    for (const ParameterBlock& block : kParameterBlocks) {
        // Neighbouring blocks of one link range share a selection: ranges 0, 0, 1 give two. It
        // goes in even when every number of the block is then passed over.
        if (block.linkRange != selected) {
            plan.push_back(rangeSelection(block.linkRange));
            selected = block.linkRange;
        }
        const StopTest stop = stopTestOf(block);
        for (std::int16_t number = block.first; number <= block.last; ++number) {
            // Goes in before the text is asked for, so a number that is passed over still leaves
            // its stop test in the plan.
            if (stop == StopTest::BeforeEachNumber)
                plan.push_back(stopTest());
            const std::optional<QString> text = requestText(block, number);
            if (!text)
                continue;
            if (stop == StopTest::WriteBeforeRequestOnly && direction == Direction::Write)
                plan.push_back(stopTest());
            plan.push_back(parameterRequest(direction, block.linkRange, number, *text));
        }
    }
    return plan;
}

// The filled field of the box that stands for a parameter of the quick range, or the empty text.
QString quickFieldOf(const QuickFields& quickFields, int linkRange, int number)
{
    if (linkRange != kQuickLinkRange)
        return {};
    const std::optional<std::size_t> box = quickBoxIndexOf(number);
    return box ? quickFields[*box] : QString();
}

} // namespace

TransferPlan readPlan()
{
    return walkBlocks(Direction::Read, [](const ParameterBlock& block, int number) {
        return std::optional<QString>(readCode(block, number));
    });
}

TransferPlan writePlan(const ValueTable& values, const QuickFields& quickFields)
{
    return walkBlocks(Direction::Write,
                      [&](const ParameterBlock& block, int number) -> std::optional<QString> {
                          const QString& cell = values.at(number, block.linkRange);
                          // The table decides whether a number is sent at all: a filled quick box
                          // replaces the value of a filled cell but does not bring in an empty
                          // one.
                          if (cell.isEmpty())
                              return std::nullopt;
                          const QString box = quickFieldOf(quickFields, block.linkRange, number);
                          return writeCode(block, number) + (box.isEmpty() ? cell : box);
                      });
}

TransferPlan quickWritePlan(const QuickFields& quickFields)
{
    // The selection is there even when every box is empty. No stop tests go in, so a run of this
    // plan does not look at the stop request.
    TransferPlan plan{rangeSelection(kQuickLinkRange)};
    for (std::size_t i = 0; i < kQuickBoxes.size(); ++i) {
        if (quickFields[i].isEmpty())
            continue;
        const std::int16_t number = kQuickBoxes[i].parameter;
        // Each box's number must lie in a parameter block, as the block found is dereferenced
        // here.
        plan.push_back(
            parameterRequest(Direction::Write, kQuickLinkRange, number,
                             writeCode(*findParameterBlock(number), number) + quickFields[i]));
    }
    return plan;
}

// Range selections count as well as parameter requests: one selection, three stop tests and three
// parameter requests give 4.
int requestCount(const TransferPlan& plan)
{
    return int(std::count_if(plan.begin(), plan.end(), [](const TransferItem& item) {
        return item.kind != TransferItem::Kind::StopTest;
    }));
}

// Keeps every stop test, the parameter requests that `keep` accepts, and only the selections those
// requests need. `selected` is the range taken as already selected before the plan starts. With
// selections of 0, 1, 0 and nothing kept from range 1, the second selection of 0 falls away too.
TransferPlan narrowedPlan(const TransferPlan& plan,
                          const std::function<bool(const TransferItem&)>& keep,
                          std::optional<std::int16_t> selected)
{
    TransferPlan narrowed;
    std::optional<TransferItem> pendingSelection; // kept once a request needs it
    for (const TransferItem& item : plan) {
        switch (item.kind) {
        case TransferItem::Kind::StopTest: narrowed.push_back(item); break;
        // Held back rather than added; a later selection overwrites one that no kept request has
        // used.
        case TransferItem::Kind::RangeSelection: pendingSelection = item; break;
        case TransferItem::Kind::ParameterRequest:
            if (!keep(item))
                break;
            if (pendingSelection && pendingSelection->linkRange != selected)
                narrowed.push_back(*pendingSelection);
            if (pendingSelection)
                selected = pendingSelection->linkRange;
            // Cleared so that further requests under the same selection do not repeat it.
            pendingSelection.reset();
            narrowed.push_back(item);
            break;
        }
    }
    return narrowed;
}

// Searches from the end; a plan without a selection gives nothing. The result has the form
// narrowedPlan takes as its starting range.
std::optional<std::int16_t> lastSelection(const TransferPlan& plan)
{
    const auto last = std::find_if(plan.rbegin(), plan.rend(), [](const TransferItem& item) {
        return item.kind == TransferItem::Kind::RangeSelection;
    });
    return last == plan.rend() ? std::nullopt : std::optional<std::int16_t>(last->linkRange);
}

} // namespace tandrel
