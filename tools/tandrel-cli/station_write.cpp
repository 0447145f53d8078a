#include "station_write.h"

#include "cli_model/parameter_label.h"
#include "command_line.h"
#include "file_values.h"

#include "cli_model/shown_text.h"
#include "parameter_description/value_number.h"

namespace tandrel::cli {

StationWrite::StationWrite(const QString& file, const ParameterDescription* description)
    : m_cells(std::make_unique<ValueTable>())
{
    const FileValues loaded = valuesFromFile(file, description);
    m_plan = writePlan(*loaded.values, QuickFields{});
    for (const TransferItem& item : m_plan) {
        if (item.kind != TransferItem::Kind::ParameterRequest)
            continue;
        m_cells->set(item.number, item.linkRange, loaded.values->at(item.number, item.linkRange));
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
    if (!breaches.isEmpty())
        throw UsageError{breaches.first(), breaches.mid(1)};
}

CommandOutcome StationWrite::write(LineSession& session, const QString& station) const
{
    auto unused = std::make_unique<ValueTable>();
    return session.run(m_plan, LineSession::Direction::Write, station, *unused);
}

CommandOutcome StationWrite::compare(LineSession& session, const QString& station,
                                     std::vector<ValueDifference>& differences) const
{
    // The continuous read narrowed to the cells written.
    TransferPlan plan = readPlan();
    std::erase_if(plan, [&](const TransferItem& item) {
        return item.kind == TransferItem::Kind::ParameterRequest
               && m_cells->at(item.number, item.linkRange).isEmpty();
    });
    auto read = std::make_unique<ValueTable>();
    const CommandOutcome outcome = session.run(plan, LineSession::Direction::Read, station, *read);
    if (outcome.done())
        differences = valueDifferences(*m_cells, *read);
    return outcome;
}

QString writtenCount(const CommandOutcome& outcome, const QString& station)
{
    QString count = QStringLiteral("%1 of %2 parameters written to station %3")
                        .arg(outcome.parametersDone)
                        .arg(outcome.parameters)
                        .arg(station);
    if (outcome.kind == CommandOutcome::Kind::OutOfStep)
        count += QStringLiteral("; the drive may hold a mix of values");
    else if (outcome.parametersDone == 0)
        count += outcome.firstParameter == TransferEnd::FirstParameter::Unanswered
                     ? QStringLiteral("; the drive may hold the first value")
                     : QStringLiteral("; the drive keeps its values");
    else if (outcome.parametersDone < outcome.parameters)
        count += QStringLiteral("; the drive now holds a mix of old and new values");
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
