#pragma once

// The parameter file: a Jet 4.0 database with one table of eight fields. The save writes it, the
// open and the command-line tool read it.

#include "platform/jet/jet.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace tandrel::param_file {

// The one table; its eighth field bears the same name.
inline const QString kTable = QStringLiteral("設定値");

// Positions of the fields in the table and in a row.
enum FieldIndex : std::size_t {
    kGroup,     // the catalogue row's function group
    kParameter, // the parameter number
    kName,      // the catalogue row's name
    kReadCode,
    kWriteCode,
    kLinkRange, // the link range as its decimal digit
    kStation,   // the station number at the time of saving
    kValue,     // the value text
    kFieldCount
};

// The eight fields with their types and sizes, in the table's order.
const std::vector<jet::FieldDef>& fields();

// The field's name; none for kFieldCount, which a reason that names no field carries.
inline QString fieldName(FieldIndex field)
{
    return field < kFieldCount ? fields()[field].name : QString();
}

// Where each of the eight fields sits in `table`, found by name; nothing for a field it lacks.
using FieldColumns = std::array<std::optional<std::size_t>, kFieldCount>;
FieldColumns fieldColumns(const jet::Table& table);

} // namespace tandrel::param_file
