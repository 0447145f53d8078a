/*
 * Turns a parameter file or a table of cells into a transfer plan and keeps the plan with the
 * cells it writes, so that one object can serve several stations. The same cells drive the limit
 * check, the write, the read that compares a station with them, and the narrower write made from
 * the differences found. What became of a write or a read comes back as a CommandOutcome, which
 * the free functions put into words. Parameters refused in a write can be handed to the
 * comparison, which then leaves them out.
 */
#include "station_write.h"

#include "cli_model/parameter_label.h"
#include "command_line.h"
#include "file_values.h"

#include "cli_model/shown_text.h"
#include "parameter_description/value_number.h"

#include <algorithm>

namespace tandrel::cli {

StationWrite::StationWrite(const QString& file, const ParameterDescription* description)
    : m_cells(std::make_unique<ValueTable>())
{
    const FileValues loaded = valuesFromFile(file, description);
    m_plan = writePlan(*loaded.values, QuickFields{});
    for (const TransferItem& item : m_plan) {
        // Range selections carry no value, so they are neither kept as cells nor counted.
        if (item.kind != TransferItem::Kind::ParameterRequest)
            continue;
        m_cells->set(item.number, item.linkRange, loaded.values->at(item.number, item.linkRange));
        // The count is held against the file's rows below: 10 rows with 9 requests leave 1 to
        // report, and the constructor throws.
        ++m_parameters;
    }
    // A write that sent fewer values than the file has rows would not be the file's set.
    if (std::size_t(m_parameters) < loaded.rows)
        throw UsageError{QStringLiteral("%1: %2 of its %3 would not be written (passed over by the "
                                        "open, replaced by a later row for the same cell, or "
                                        "outside the write's ranges); nothing sent")
                             .arg(file, QString::number(loaded.rows - std::size_t(m_parameters)),
                                  counted(qsizetype(loaded.rows), "row", "rows"))};
}

// The plan is built from *m_cells, as the move has left `cells` null.
StationWrite::StationWrite(std::unique_ptr<ValueTable> cells) : m_cells(std::move(cells))
{
    // Only the ranges that hold a cell are selected.
    m_plan =
        narrowedPlan(writePlan(*m_cells, QuickFields{}), [](const TransferItem&) { return true; });
    m_parameters = int(std::count_if(m_plan.begin(), m_plan.end(), [](const TransferItem& item) {
        return item.kind == TransferItem::Kind::ParameterRequest;
    }));
}

// Goes through the whole plan before it throws, so that one run names every breach. Its messages
// say "nothing sent", which holds only if the caller runs it before write().
void StationWrite::checkLimits(const ParameterDescription& description,
                               const QString& station) const
{
    QStringList breaches;
    for (const TransferItem& item : m_plan) {
        if (item.kind != TransferItem::Kind::ParameterRequest)
            continue;
        if (const std::optional<QString> breach = limitBreach(
                description, item.number, item.linkRange, m_cells->at(item.number, item.linkRange)))
            breaches << QStringLiteral("station %1, %2; nothing sent").arg(station, *breach);
    }
    // Of three breaches the first becomes the message and mid(1) hands over the other two; of one,
    // mid(1) is empty.
    if (!breaches.isEmpty())
        throw UsageError{breaches.first(), breaches.mid(1)};
}

CommandOutcome StationWrite::write(LineSession& session, const QString& station,
                                   LineSession::OnFailure onFailure) const
{
    // run() wants a table for values read; a write has no use for it, so it is dropped on return.
    auto unused = std::make_unique<ValueTable>();
    return session.run(m_plan, LineSession::Direction::Write, station, *unused, onFailure);
}

// `differences` is set only when the read ends done. After another outcome it is as the caller
// passed it, so an empty list alone does not prove that the station matches.
CommandOutcome StationWrite::compare(LineSession& session, const QString& station,
                                     std::vector<ValueDifference>& differences,
                                     const std::vector<LeftOutParameter>& passedOver,
                                     bool afterWrite) const
{
    const auto passed = [&](const TransferItem& item) {
        return std::any_of(passedOver.begin(), passedOver.end(), [&](const LeftOutParameter& p) {
            return p.number == item.number && p.linkRange == item.linkRange;
        });
    };
    // The continuous read narrowed to the cells written.
    const TransferPlan plan = narrowedPlan(
        readPlan(),
        [&](const TransferItem& item) {
            return !m_cells->at(item.number, item.linkRange).isEmpty() && !passed(item);
        },
        afterWrite ? lastSelection(m_plan) : std::nullopt);
    auto read = std::make_unique<ValueTable>();
    const CommandOutcome outcome = session.run(plan, LineSession::Direction::Read, station, *read);
    if (!outcome.done())
        return outcome;
    // A copy, because m_cells must keep the cells blanked below for later calls.
    auto expected = std::make_unique<ValueTable>(*m_cells);
    // These cells were not read; left in place, the file's values would stand against nothing.
    for (const LeftOutParameter& p : passedOver)
        expected->set(p.number, p.linkRange, QString());
    // The order of the arguments sets the sides: left what was to be written, right what the
    // station holds. readBackDifference() relies on it.
    differences = valueDifferences(*expected, *read);
    return outcome;
}

StationWrite StationWrite::narrowedTo(const std::vector<ValueDifference>& differences) const
{
    auto cells = std::make_unique<ValueTable>();
    // A difference gives only the place of the cell; the value comes from m_cells, so the
    // station's own value cannot slip into the write.
    for (const ValueDifference& d : differences)
        cells->set(d.number, d.linkRange, m_cells->at(d.number, d.linkRange));
    return StationWrite(std::move(cells));
}

LineSession::OnFailure onFailureOf(bool keepGoing)
{
    return keepGoing ? LineSession::OnFailure::LeaveOut : LineSession::OnFailure::End;
}

void reportRefused(Console& console, const CommandOutcome& outcome)
{
    for (const LeftOutParameter& parameter : outcome.leftOut)
        console.error(parameter.reason + QStringLiteral("; left as it was"));
}

QString writtenWords(const CommandOutcome& outcome, const QString& station, const QString& file)
{
    const QString from = file.isEmpty() ? QString() : QStringLiteral(" from ") + file;
    if (outcome.leftOut.empty())
        return QStringLiteral("station %1: %2 written%3")
            .arg(station, counted(outcome.parametersDone, "parameter", "parameters"), from);
    // The strings go into one arg() call, which replaces them in a single pass, so a "%2" inside a
    // file path is not taken for a placeholder.
    return QStringLiteral("station %1: %2 of %3 parameters written%4; %5 refused, left as %6")
        .arg(station, QString::number(outcome.parametersDone), QString::number(outcome.parameters),
             from, QString::number(outcome.leftOut.size()),
             outcome.leftOut.size() == 1 ? QStringLiteral("it was") : QStringLiteral("they were"));
}

QString writtenCount(const CommandOutcome& outcome, const QString& station)
{
    QString count = QStringLiteral("%1 of %2 parameters written to station %3")
                        .arg(outcome.parametersDone)
                        .arg(outcome.parameters)
                        .arg(station);
    // Tested first, as after replies out of step the count no longer tells which values the drive
    // holds.
    if (outcome.kind == CommandOutcome::Kind::OutOfStep)
        count += QStringLiteral("; the drive may hold a mix of values");
    else if (outcome.parametersDone == 0)
        count += outcome.firstParameter == TransferEnd::FirstParameter::Unanswered
                     ? QStringLiteral("; the drive may hold the first value")
                     : QStringLiteral("; the drive keeps its values");
    else {
        // A garbled acknowledgement: the drive usually carried the write out.
        if (outcome.parametersAnsweredDamaged > 0)
            count +=
                QStringLiteral("; the drive may also hold the value of %1 whose reply came garbled")
                    .arg(counted(outcome.parametersAnsweredDamaged, "parameter", "parameters"));
        // With 46 done and 1 garbled of 195, 47 < 195 adds the mix; with 194 done and 1 garbled
        // the sum is 195 and only the garbled reply is told.
        if (outcome.parametersDone + outcome.parametersAnsweredDamaged < outcome.parameters)
            count += QStringLiteral("; the drive now holds a mix of old and new values");
    }
    // Not counted, as no reply said so, but the drive may have carried it out.
    if (outcome.parametersDone > 0 && outcome.endedUnanswered)
        count += QStringLiteral(", and may hold the one that got no reply");
    return count;
}

QString readBackDifference(const ValueDifference& difference,
                           const ParameterDescription* description)
{
    const auto shown = [&](const QString& value) {
        return valueWithNumber(description, difference.number, difference.linkRange, value);
    };
    return QStringLiteral("%1: written %2, read %3")
        .arg(parameterLabel(difference.number, difference.linkRange), shown(difference.left),
             shown(difference.right));
}

} // namespace tandrel::cli
