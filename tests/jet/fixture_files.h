#pragma once

// Access to the shared reader fixtures, read in place and never modified.

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

namespace jet::test {

inline QString fixturePath(const QString& relative)
{
    return QDir(QStringLiteral(TANDREL_FIXTURES_DIR)).filePath(relative);
}

inline std::vector<std::uint8_t> fixtureBytes(const QString& relative)
{
    QFile file(fixturePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray contents = file.readAll();
    return {contents.begin(), contents.end()};
}

} // namespace jet::test
