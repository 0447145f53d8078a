#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tandrel {

// The arguments of a command: [FILE] [-o OUT] [--format FORMAT] [--parameters FILE]
// [--overwrite], in any order, each that the command takes.
struct CommandOptions {
    QString input;
    QString output;                         // empty: standard output
    QString format = QStringLiteral("csv"); // csv or json
    QString parameters;                     // the parameter description; empty: the default
    bool overwrite = false;
};

// Which of those a command takes.
struct AcceptedOptions {
    bool input = true; // an input file, which is then needed
    bool output = false;
    bool format = false;
    bool parameters = false;
    bool overwrite = false;
};

// Reads `arguments` (those behind the command). Gives what is wrong, naming the option, or
// nothing.
std::optional<QString> readCommandOptions(const QStringList& arguments, AcceptedOptions accepted,
                                          CommandOptions& options);

} // namespace tandrel
