#pragma once

#include "store/param_file_reader.h"
#include "store/param_file_writer.h"

#include <QString>

// The window's words for the reasons of the parameter file's reader and writer.

namespace tandrel {

// The message of an open that refuses the file: "ファイルを読み込めません。" and the reason.
QString openRefusalMessage(const ParamFileRefusal& refusal);
// The message of a save that wrote nothing: "保存できません。" and the parameter for a value the
// file could not hold, otherwise "エラー発生" with the cause on a second line where the system
// gave one.
QString saveFailureMessage(const SaveFailure& failure);

} // namespace tandrel
