#pragma once

// The places a command writes to, checked before the line is used, so that a read of many
// minutes does not end in a file that cannot be written.

#include <QString>

namespace tandrel::cli {

// Throws UsageError when no file can be made in `folder`: it is no folder, or the system refuses
// a new file there (no permission, a read-only file system). Tried with a file of its own, which
// is removed again.
void checkFolderTakesFiles(const QString& folder);

// Throws UsageError when `path` cannot be written as a new or replaced parameter file: its name
// tells no form (param_set_file.h), its folder is missing or takes no files, or `path` itself
// cannot be replaced.
void checkOutputFile(const QString& path);

} // namespace tandrel::cli
