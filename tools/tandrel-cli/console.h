#pragma once

// Where tandrel-cli's output goes: results on standard output, messages on standard error.

#include <QString>
#include <QTextStream>

namespace tandrel::cli {

class Console {
public:
    Console();

    void setQuiet(bool quiet) { m_quiet = quiet; }
    bool quiet() const { return m_quiet; }

    // A result line, the command's output proper; --quiet keeps it.
    void result(const QString& line);
    // A remark about what was done; --quiet drops it.
    void info(const QString& line);
    // What went wrong; always shown.
    void error(const QString& line);

private:
    QTextStream m_out;
    QTextStream m_err;
    bool m_quiet = false;
};

} // namespace tandrel::cli
