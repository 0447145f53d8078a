#pragma once

#include "parameter_description/parameter_description.h"

#include <QString>
#include <QTextStream>

#include <optional>

namespace tandrel {

// The parameter description of a command (parameter_description/description_source.h): the file
// of --parameters (`given`), else parameters.csv in the settings folder, else none. False, with
// every fault told on `err`, when the file cannot be used.
bool loadDescription(const QString& given, QTextStream& err,
                     std::optional<ParameterDescription>& description);

} // namespace tandrel
