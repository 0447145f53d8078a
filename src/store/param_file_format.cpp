/*
 * Gives the parameter file's column layout in one place: the writer creates its table from it, and
 * the reader uses the same names to locate columns in a table whose fields may stand in another
 * order.
 */
#include "store/param_file_format.h"

#include "model/value_rules.h"

namespace tandrel::param_file {

const std::vector<jet::FieldDef>& fields()
{
    using jet::FieldType;
    // Entries must stay in FieldIndex order, because fieldName() and fieldColumns() use the
    // enumerator as the index: fields()[kStation] has to be the seventh entry.
    static const std::vector<jet::FieldDef> kFields = {
        {QStringLiteral("機能"), FieldType::Text, 20},
        {QStringLiteral("ﾊﾟﾗﾒｰﾀ"), FieldType::Long, 0},
        {QStringLiteral("名称"), FieldType::Text, 50},
        {QStringLiteral("読出"), FieldType::Text, 2},
        {QStringLiteral("書込"), FieldType::Text, 2},
        {QStringLiteral("ﾘﾝｸﾊﾟﾗﾒｰﾀ"), FieldType::Text, 2},
        {QStringLiteral("局番"), FieldType::Text, 2},
        {QStringLiteral("設定値"), FieldType::Text, int(kValueCharacters)}, // named like the table
    };
    return kFields;
}

FieldColumns fieldColumns(const jet::Table& table)
{
    FieldColumns columns;
    for (std::size_t field = 0; field < kFieldCount; ++field)
        columns[field] = table.fieldIndex(fields()[field].name);
    return columns;
}

} // namespace tandrel::param_file
