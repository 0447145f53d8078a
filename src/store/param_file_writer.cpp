#include "store/param_file_writer.h"

#include "platform/jet/jet.h"
#include "store/file_replacement.h"
#include "store/param_file_format.h"
#include "store/param_file_rows.h"

namespace tandrel {

void writeParamFile(const QString& path, const ValueTable& values, const QString& station)
{
    jet::NewDatabase database;
    jet::NewTable& table = database.createTable(param_file::kTable, param_file::fields());
    for (const jet::Row& row : paramFileRows(values, station))
        table.append(row);
    ensureReplaceable(path);
    database.write(path);
}

} // namespace tandrel
