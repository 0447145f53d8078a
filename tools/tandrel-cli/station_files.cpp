/*
 * Finds the parameter file that belongs to each station of a backup folder. stationFiles first
 * makes sure that the folder is there, then takes the stations from the caller's list or, without
 * one, from the file names it finds. Either way stationFilePath picks the path, so the rule that a
 * station may not have both forms holds for both.
 */
#include "station_files.h"

#include "command_line.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tandrel::cli {

namespace {

QString stationFilePath(const QDir& dir, const QString& station)
{
    const QString binary = dir.filePath(QStringLiteral("station-%1.mdb").arg(station));
    const QString text = dir.filePath(QStringLiteral("station-%1.csv").arg(station));
    const bool hasText = QFileInfo::exists(text);
    if (hasText && QFileInfo::exists(binary))
        throw UsageError{binary + QStringLiteral(" and ") + text
                         + QStringLiteral(": two parameter sets for station ") + station
                         + QStringLiteral("; keep one")};
    // With neither form present the binary name is returned, so a path from here does not prove
    // that the file exists.
    return hasText ? text : binary;
}

} // namespace

std::vector<StationFile> stationFiles(const QString& dir,
                                      const std::optional<QStringList>& stations)
{
    const QFileInfo info(dir);
    if (info.exists() && !info.isDir())
        throw UsageError{dir + QStringLiteral(": a file, not a folder")};
    if (!info.isDir())
        throw UsageError{dir + QStringLiteral(": no such folder")};
    const QDir folder(dir);
    std::vector<StationFile> files;
    if (stations) {
        // The caller's order is kept and a station without a file still gets an entry, so a
        // missing file is not reported here.
        for (const QString& station : *stations)
            files.push_back({station, stationFilePath(folder, station)});
        return files;
    }
    // Exactly two digits are taken: station-07.csv matches, station-7.csv does not and is passed
    // over.
    static const QRegularExpression kName(QStringLiteral("^station-([0-9]{2})\\.(mdb|csv)$"));
    QStringList found;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch match = kName.match(name);
        // Sorted by name, the two forms of one station come one after the other.
        if (match.hasMatch() && (found.isEmpty() || found.last() != match.captured(1)))
            found << match.captured(1);
    }
    // The scan kept the number alone, so the path is looked up afresh. A folder with
    // station-01.csv and station-01.mdb yields 01 once, and the lookup then throws because of the
    // pair.
    for (const QString& station : found)
        files.push_back({station, stationFilePath(folder, station)});
    if (files.empty())
        throw UsageError{dir + QStringLiteral(": holds no station-NN.mdb or station-NN.csv")};
    return files;
}

} // namespace tandrel::cli
