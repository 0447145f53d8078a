#include "store/param_file_reader.h"

#include "model/value_rules.h"
#include "model/value_table.h"
#include "store/param_file_format.h"
#include "store/param_file_number.h"

#include <exception>

namespace tandrel {

namespace {

using namespace param_file;

// Link ranges the open loads: column 10 of the value table never receives a file's value.
constexpr int kLoadableLinkRanges = ValueTable::kLinkRanges - 1;

using Reason = ParamFileRefusal::Reason;

ParamFileRead refuse(Reason reason, FieldIndex field = kFieldCount, std::size_t row = 0)
{
    return {std::nullopt, {reason, field, row, {}}};
}

ParamFileRead checkTable(jet::Table table)
{
    const FieldColumns column = fieldColumns(table);
    for (const FieldIndex field : {kLinkRange, kParameter, kValue}) {
        if (!column[field])
            return refuse(Reason::MissingField, field);
    }
    if (table.fields[*column[kValue]].type != jet::FieldType::Text)
        return refuse(Reason::FieldNotText, kValue);

    // Row of the table that fills each loadable cell, or -1; a later row replaces an earlier one.
    std::vector<int> fillingRow(std::size_t(kLoadableLinkRanges) * ValueTable::kNumbers, -1);
    int passedOver = 0;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const jet::Row& row = table.rows[r];
        if (row.size() != table.fields.size())
            return refuse(Reason::DamagedRow, kFieldCount, r + 1);
        const std::optional<double> linkRange = storedNumber(row[*column[kLinkRange]]);
        if (!linkRange)
            return refuse(Reason::NotANumber, kLinkRange, r + 1);
        const std::optional<double> number = storedNumber(row[*column[kParameter]]);
        if (!number)
            return refuse(Reason::NotANumber, kParameter, r + 1);
        const std::optional<int> range = wholeNumberWithin(*linkRange, 0, kLoadableLinkRanges - 1);
        const std::optional<int> parameter =
            wholeNumberWithin(*number, 0, ValueTable::kNumbers - 1);
        const auto* value = std::get_if<QString>(&row[*column[kValue]]);
        // An empty value would empty a cell, and an open only ever adds values.
        if (!range || !parameter || !value || value->isEmpty()) {
            ++passedOver;
            continue;
        }
        // Only a value that would be loaded can reach the line.
        if (const std::optional<ValueFault> fault = valueFault(*value)) {
            ParamFileRead refused = refuse(Reason::NotAValue, kValue, r + 1);
            refused.refusal.valueFault = *fault;
            refused.refusal.text = *value;
            return refused;
        }
        fillingRow[std::size_t(*range) * ValueTable::kNumbers + std::size_t(*parameter)] = int(r);
    }

    ParamFileContent content;
    for (std::size_t cell = 0; cell < fillingRow.size(); ++cell) {
        if (fillingRow[cell] < 0)
            continue;
        const jet::Row& row = table.rows[std::size_t(fillingRow[cell])];
        content.cells.push_back({int(cell % ValueTable::kNumbers), int(cell / ValueTable::kNumbers),
                                 std::get<QString>(row[*column[kValue]])});
    }
    content.passedOver = passedOver;
    content.table = std::move(table);
    return {std::move(content), {}};
}

ParamFileRead unreadable(const std::exception& error)
{
    return {std::nullopt, {Reason::NotJet, kFieldCount, 0, QString::fromUtf8(error.what())}};
}

} // namespace

ParamFileRead readParamFile(const jet::Database& database)
{
    try {
        if (!database.userTables().contains(kTable, Qt::CaseInsensitive))
            return refuse(Reason::NoTable);
        return checkTable(database.readTable(kTable));
    } catch (const std::exception& error) {
        return unreadable(error);
    }
}

ParamFileRead readParamTable(jet::Table table)
{
    return checkTable(std::move(table));
}

ParamFileRead readVerifiedParamFile(const QString& path)
{
    // A file the open refuses is refused for that reason, which tells more than the engine's.
    ParamFileRead read = readParamFile(path);
    if (!read.content)
        return read;
    const jet::Verification verification = jet::verifyDatabase(path);
    if (verification.faults.empty())
        return read;
    ParamFileRead refused = refuse(Reason::Damaged);
    refused.refusal.engineText = verification.faults.front().describe();
    refused.refusal.faults = verification.faults.size();
    return refused;
}

ParamFileRead readParamFile(const QString& path)
{
    // Also a file too large to load (std::bad_alloc) is refused with its reason.
    try {
        return readParamFile(jet::Database::open(path));
    } catch (const std::exception& error) {
        return unreadable(error);
    }
}

} // namespace tandrel
