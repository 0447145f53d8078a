/*
 * Flattens the value table into rows for the writer by walking the catalogue's ranges, so a value
 * outside those ranges is not saved.
 */
#include "store/param_file_rows.h"

#include "model/param_catalogue.h"
#include "store/param_file_format.h"

namespace tandrel {

std::vector<jet::Row> paramFileRows(const ValueTable& values, const QString& stationId)
{
    using namespace param_file;
    std::vector<jet::Row> rows;
    for (const CatalogueRange& range : catalogueRanges()) {
        for (int number = range.first; number <= range.last; ++number) {
            const QString& value = values.at(number, range.linkRange);
            if (value.isEmpty())
                continue;
            // Starting from nulls keeps the row at full width and leaves the group, name and both
            // codes null when the catalogue does not describe the number.
            jet::Row row(kFieldCount, jet::Null{});
            // The writer reads this back with std::get<std::int32_t>, and the link range and value
            // as QString, so these types must change together.
            row[kParameter] = std::int32_t{number};
            row[kLinkRange] = QString::number(range.linkRange);
            row[kValue] = value;
            row[kStation] = stationId;
            if (const CatalogueRow* described = findCatalogueRow(number)) {
                row[kGroup] = described->group.toString();
                row[kName] = described->name.toString();
                row[kReadCode] = readCode(blockOf(*described), number);
                row[kWriteCode] = writeCode(blockOf(*described), number);
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

} // namespace tandrel
