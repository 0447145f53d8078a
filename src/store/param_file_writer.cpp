/*
 * Saves the value table by turning it into rows, checking that their values would open again,
 * building the database in memory and only then replacing the target. Each stage returns its own
 * alternative of SaveFailure and ends the save, so the target is touched only in the last one.
 */
#include "store/param_file_writer.h"

#include "store/param_file_format.h"
#include "store/param_file_rows.h"

#include <exception>

namespace tandrel {

std::optional<SaveFailure> writeParamFileRows(const QString& path,
                                              const std::vector<jet::Row>& rows)
{
    // Declared outside the try block so that the replacement runs after it: engine errors become
    // FileNotBuilt, while replaceFile reports its own FileFailure.
    std::vector<std::uint8_t> bytes;
    try {
        jet::NewDatabase database;
        jet::NewTable& table = database.createTable(param_file::kTable, param_file::fields());
        for (const jet::Row& row : rows)
            table.append(row);
        bytes = database.fileBytes();
    } catch (const std::exception& error) {
        // Also a database too large to build in memory (std::bad_alloc).
        return FileNotBuilt{QString::fromUtf8(error.what())};
    }
    if (std::optional<FileFailure> failure = replaceFile(path, bytes))
        return *failure;
    return std::nullopt;
}

std::optional<UnsavableValue> unsavableValue(const std::vector<jet::Row>& rows)
{
    for (const jet::Row& row : rows) {
        // The value must be text, since std::get throws on a null. The link range is stored as
        // text, so "3" becomes 3, while the parameter is already an integer.
        if (const std::optional<ValueFault> fault =
                valueFault(std::get<QString>(row[param_file::kValue])))
            return UnsavableValue{std::get<std::int32_t>(row[param_file::kParameter]),
                                  std::get<QString>(row[param_file::kLinkRange]).toInt(), *fault};
    }
    return std::nullopt;
}

std::optional<SaveFailure> writeParamFile(const QString& path, const ValueTable& values,
                                          const QString& station)
{
    const std::vector<jet::Row> rows = paramFileRows(values, station);
    if (const std::optional<UnsavableValue> unsavable = unsavableValue(rows))
        return *unsavable;
    return writeParamFileRows(path, rows);
}

} // namespace tandrel
