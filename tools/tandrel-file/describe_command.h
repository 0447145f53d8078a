#pragma once

#include <QStringList>
#include <QTextStream>

namespace tandrel {

// tandrel-file describe [-o FILE [--overwrite]]: the built-in parameter description as csv, for
// the engineer to complete from the drive's manual. An existing FILE is replaced only with
// --overwrite, since it may hold that work. Gives an exit code of ExitCode; every failure is
// told on `err`.
int describeParameters(const QStringList& arguments, QTextStream& err);

} // namespace tandrel
