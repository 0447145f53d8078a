#pragma once

#include "store/file_replacement.h"
#include "store/param_file_reader.h"
#include "store/param_file_writer.h"

#include <QString>

// The command-line tools' words for the reasons of the parameter file's reader and writer.

namespace tandrel::english {

// Why a text is no parameter value, e.g. "holds a control character".
QString valueFaultText(ValueFault fault);
// Why the window's open would refuse the file, e.g. `no table "設定値"`.
QString openRefusalText(const ParamFileRefusal& refusal);
// "PATH: not a parameter file the window can open: " and why.
QString unopenableFileText(const QString& path, const ParamFileRefusal& refusal);
// Why a file cannot be written or replaced, e.g. "no space left on the disk".
QString fileFailureText(const FileFailure& failure);
// Why a save wrote nothing, e.g. "Pr.7 (link range 0): the value holds a control character".
QString saveFailureText(const SaveFailure& failure);

} // namespace tandrel::english
