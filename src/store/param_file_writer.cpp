#include "store/param_file_writer.h"

#include "model/value_rules.h"
#include "store/file_replacement.h"
#include "store/param_file_format.h"
#include "store/param_file_rows.h"

namespace tandrel {

void writeParamFileRows(const QString& path, const std::vector<jet::Row>& rows)
{
    jet::NewDatabase database;
    jet::NewTable& table = database.createTable(param_file::kTable, param_file::fields());
    for (const jet::Row& row : rows)
        table.append(row);
    ensureReplaceable(path);
    database.write(path);
}

void writeParamFile(const QString& path, const ValueTable& values, const QString& station)
{
    const std::vector<jet::Row> rows = paramFileRows(values, station);
    for (const jet::Row& row : rows) {
        if (const std::optional<QString> fault =
                valueFault(std::get<QString>(row[param_file::kValue])))
            throw UnsavableValue(QStringLiteral("Pr.%1（ﾘﾝｸﾊﾟﾗﾒｰﾀ %2）の設定値: %3。")
                                     .arg(std::get<std::int32_t>(row[param_file::kParameter]))
                                     .arg(std::get<QString>(row[param_file::kLinkRange]))
                                     .arg(*fault)
                                     .toStdString());
    }
    writeParamFileRows(path, rows);
}

} // namespace tandrel
