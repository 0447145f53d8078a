#pragma once

#include "model/value_rules.h"
#include "model/value_table.h"
#include "store/file_replacement.h"

#include <QString>

#include <optional>
#include <variant>

namespace tandrel {

// A value the parameter file cannot hold so that it opens again with the same value.
struct UnsavableValue {
    int number;
    int linkRange;
    ValueFault fault;
};

// The engine refused to build the file, e.g. a station number longer than its field: the
// engine's own words (English).
struct FileNotBuilt {
    QString engineText;
};

// Why a save wrote nothing; each front end words it.
using SaveFailure = std::variant<UnsavableValue, FileNotBuilt, FileFailure>;

// Writes the parameter file of `values` for `station` to `path`: the database is built whole in
// memory and replaces the file only once it is complete (file_replacement.h), so a refused row, a
// full disk or a crash leaves an existing file as it was and no partial file behind. Returns why
// nothing was written: a value that could not be opened again as it is, a row the engine refuses,
// or a target that cannot be replaced or written (a folder, a FIFO, a device, a read-only file,
// a full disk, ...). Never throws.
std::optional<SaveFailure> writeParamFile(const QString& path, const ValueTable& values,
                                          const QString& station);

} // namespace tandrel
