/*
 * Writes each line to standard output or standard error through its own text stream and flushes it
 * at once, so that nothing waits in a buffer and output keeps its order across the two streams.
 */
#include "console.h"

#include "cli_model/shown_text.h"

#include <cstdio>

namespace tandrel::cli {

Console::Console() : m_out(stdout), m_err(stderr) {}

void Console::result(const QString& line)
{
    m_out << printable(line) << '\n';
    m_out.flush();
}

void Console::result(const QStringList& fields)
{
    // Each field is escaped before the join, because printable() on the joined line would meet the
    // separating tabs as well.
    QStringList shown;
    for (const QString& field : fields)
        shown << printable(field);
    m_out << shown.join(QLatin1Char('\t')) << '\n';
    m_out.flush();
}

void Console::ownText(const QString& text)
{
    m_out << text << '\n';
    m_out.flush();
}

void Console::info(const QString& line)
{
    if (m_quiet)
        return;
    m_err << printable(line) << '\n';
    m_err.flush();
}

void Console::error(const QString& line)
{
    m_err << "tandrel-cli: " << printable(line) << '\n';
    m_err.flush();
}

} // namespace tandrel::cli
