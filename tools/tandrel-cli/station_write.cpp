#include "station_write.h"

#include "cli_model/parameter_label.h"
#include "command_line.h"
#include "parameter_description/value_number.h"

#include <algorithm>

namespace tandrel::cli {

namespace {

// What a write frame carries as its data, exactly.
constexpr qsizetype kWriteDataDigits = 4;

bool isWriteData(const QString& value)
{
    const auto upperHexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
    };
    return value.size() == kWriteDataDigits
           && std::all_of(value.begin(), value.end(), upperHexDigit);
}

} // namespace

StationWrite::StationWrite(const ValueTable& values)
    : m_plan(writePlan(values, QuickFields{})), m_cells(std::make_unique<ValueTable>())
{
    for (const TransferItem& item : m_plan) {
        if (item.kind != TransferItem::Kind::ParameterRequest)
            continue;
        m_cells->set(item.number, item.linkRange, values.at(item.number, item.linkRange));
        ++m_parameters;
    }
}

void StationWrite::checkSendable(const QString& file) const
{
    for (const TransferItem& item : m_plan) {
        if (item.kind != TransferItem::Kind::ParameterRequest)
            continue;
        const QString& value = m_cells->at(item.number, item.linkRange);
        if (!isWriteData(value))
            throw UsageError{QStringLiteral("%1: %2 holds \"%3\", which no write can send: a "
                                            "write's data is four upper-case hexadecimal digits; "
                                            "nothing sent")
                                 .arg(file, parameterLabel(item.number, item.linkRange), value)};
    }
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

Outcome StationWrite::write(LineSession& session, const QString& station) const
{
    auto unused = std::make_unique<ValueTable>();
    return session.run(m_plan, LineSession::Direction::Write, station, *unused);
}

Outcome StationWrite::compare(LineSession& session, const QString& station,
                              std::vector<ValueDifference>& differences) const
{
    // The continuous read narrowed to the cells written.
    TransferPlan plan = readPlan();
    std::erase_if(plan, [&](const TransferItem& item) {
        return item.kind == TransferItem::Kind::ParameterRequest
               && m_cells->at(item.number, item.linkRange).isEmpty();
    });
    auto read = std::make_unique<ValueTable>();
    const Outcome outcome = session.run(plan, LineSession::Direction::Read, station, *read);
    if (outcome.done())
        differences = valueDifferences(*m_cells, *read);
    return outcome;
}

QString writtenCount(const Outcome& outcome, const QString& station)
{
    QString count = QStringLiteral("%1 of %2 parameters written to station %3")
                        .arg(outcome.parametersDone)
                        .arg(outcome.parameters)
                        .arg(station);
    if (outcome.parametersDone == 0)
        count += QStringLiteral("; the drive keeps its values");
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
