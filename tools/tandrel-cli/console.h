#pragma once

// Where tandrel-cli's output goes: results on standard output, messages on standard error. Every
// line shows each character that cannot be seen escaped (model/shown_text.h), so that the
// outside text it quotes (a reply line, a file name, a value) cannot hide in the terminal or
// drive it.

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tandrel::cli {

class Console {
public:
    Console();

    void setQuiet(bool quiet) { m_quiet = quiet; }
    bool quiet() const { return m_quiet; }

    // A result line, the command's output proper; --quiet keeps it.
    void result(const QString& line);
    // A result line of fields parted by tabs, each escaped on its own.
    void result(const QStringList& fields);
    // The program's own text on standard output, as it is: its help, its version.
    void ownText(const QString& text);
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
