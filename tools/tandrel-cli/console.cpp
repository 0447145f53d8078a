#include "console.h"

#include "cli_model/shown_text.h"

#include <cstdio>

namespace tandrel::cli {

Console::Console() : m_out(stdout), m_err(stderr) {}

void Console::result(const QString& line)
{
    m_out << line << '\n';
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
