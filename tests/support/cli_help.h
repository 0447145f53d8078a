#pragma once

// What tandrel-cli's help texts list: the commands of `tandrel-cli --help` (its "Commands:"
// block, one a line as "  NAME  ...") and the options of `tandrel-cli COMMAND --help` (one a
// line as "  --name VALUE ..." or "  -o, --output FILE ..."), read independently of the
// build's own generators so that the man page and the completion can be checked against them.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace tandrel::testing {

inline QStringList helpCommands(const QString& help)
{
    QStringList commands;
    const qsizetype block = help.indexOf(QStringLiteral("\nCommands:\n"));
    if (block < 0)
        return commands;
    static const QRegularExpression entry(QStringLiteral("^  ([a-z][a-z-]*)\\b"));
    for (const QString& line : help.mid(block + 11).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch())
            commands << match.captured(1);
        else if (!line.startsWith(QLatin1Char(' ')))
            break;
    }
    return commands;
}

inline QStringList helpOptions(const QString& help)
{
    QStringList options;
    static const QRegularExpression entry(QStringLiteral("^  (?:(-[a-zA-Z]), )?(--[a-z0-9-]+)"),
                                          QRegularExpression::MultilineOption);
    for (auto match = entry.globalMatch(help); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (!found.captured(1).isEmpty())
            options << found.captured(1);
        options << found.captured(2);
    }
    return options;
}

} // namespace tandrel::testing
