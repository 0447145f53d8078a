#pragma once

#include <QStringList>
#include <QTextStream>

namespace tandrel {

// tandrel-file export FILE.mdb [-o OUT] [--format csv|json]: the parameter file as text.
int exportParamFile(const QStringList& arguments, QTextStream& err);
// tandrel-file import FILE.csv -o FILE.mdb: a parameter file from the CSV that export writes.
// Both give an exit code of ExitCode; every failure is told on `err`, and nothing is written.
int importParamFile(const QStringList& arguments, QTextStream& err);

} // namespace tandrel
