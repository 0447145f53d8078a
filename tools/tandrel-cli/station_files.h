#pragma once

// The files of a backup folder: D/station-NN.mdb or, as text, D/station-NN.csv, as `backup`
// writes them and `restore` and `diff --dir` take them.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tandrel::cli {

struct StationFile {
    QString station;
    QString path; // station-NN.mdb when neither form is there
};

// The files of `stations` in `dir`, or of every station with a file there. Throws UsageError
// when `dir` is no folder, when one station has both forms (which one it gets would be a guess)
// or, with no stations given, when the folder holds none.
std::vector<StationFile> stationFiles(const QString& dir,
                                      const std::optional<QStringList>& stations);

} // namespace tandrel::cli
