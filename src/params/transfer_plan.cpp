#include "params/transfer_plan.h"

#include "params/transfer_sequence.h"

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
    return {TransferItem::Kind::RangeSelection, linkRange, -1, rangeSelectionText(linkRange)};
}

TransferItem parameterRequest(std::int16_t linkRange, std::int16_t number, const QString& text)
{
    return {TransferItem::Kind::ParameterRequest, linkRange, number, text};
}

enum class Direction { Read, Write };

// The shared walk of the sequence. requestText gives a number's request text, or nothing when the
// number is passed over.
template <typename RequestText>
TransferPlan walkSequence(Direction direction, RequestText requestText)
{
    TransferPlan plan;
    for (const TransferStep& step : kTransferSequence) {
        if (step.kind == TransferStep::Kind::RangeSelection) {
            plan.push_back(rangeSelection(step.linkRange));
            continue;
        }
        for (std::int16_t number = step.first; number <= step.last; ++number) {
            if (step.stopTest == StopTest::BeforeEachNumber)
                plan.push_back(stopTest());
            const std::optional<QString> text = requestText(step, number);
            if (!text)
                continue;
            if (step.stopTest == StopTest::WriteBeforeRequestOnly && direction == Direction::Write)
                plan.push_back(stopTest());
            plan.push_back(parameterRequest(step.linkRange, number, *text));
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
    return walkSequence(Direction::Read, [](const TransferStep& step, int number) {
        return std::optional<QString>(readCode(number, step.codeOffset));
    });
}

TransferPlan writePlan(const ValueTable& values, const QuickFields& quickFields)
{
    return walkSequence(
        Direction::Write, [&](const TransferStep& step, int number) -> std::optional<QString> {
            const QString& cell = values.at(number, step.linkRange);
            if (cell.isEmpty())
                return std::nullopt;
            const QString box = quickFieldOf(quickFields, step.linkRange, number);
            return writeCode(number, step.codeOffset) + (box.isEmpty() ? cell : box);
        });
}

TransferPlan quickWritePlan(const QuickFields& quickFields)
{
    TransferPlan plan{rangeSelection(kQuickLinkRange)};
    for (std::size_t i = 0; i < kQuickBoxes.size(); ++i) {
        if (quickFields[i].isEmpty())
            continue;
        const std::int16_t number = kQuickBoxes[i].parameter;
        plan.push_back(parameterRequest(kQuickLinkRange, number,
                                        writeCode(number, kQuickCodeOffset) + quickFields[i]));
    }
    return plan;
}

int requestCount(const TransferPlan& plan)
{
    return int(std::count_if(plan.begin(), plan.end(), [](const TransferItem& item) {
        return item.kind != TransferItem::Kind::StopTest;
    }));
}

} // namespace tandrel
