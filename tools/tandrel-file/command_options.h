#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tandrel {

// The arguments of export and import: FILE [-o OUT] [--format FORMAT], in any order.
struct CommandOptions {
    QString input;
    QString output;                         // empty: standard output
    QString format = QStringLiteral("csv"); // export only: csv or json
};

// Reads `arguments` (those behind the command); `takesFormat` allows --format. Gives what is
// wrong, naming the option, or nothing.
std::optional<QString> readCommandOptions(const QStringList& arguments, bool takesFormat,
                                          CommandOptions& options);

} // namespace tandrel
