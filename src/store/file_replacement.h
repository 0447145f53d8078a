#pragma once

#include <QString>

namespace tandrel {

// Throws std::runtime_error when `target` is a folder or a read-only file: a save must not put
// a new file in its place. (The engine's write() itself replaces a file only once the new one is
// complete, by writing beside it and renaming.)
void ensureReplaceable(const QString& target);

} // namespace tandrel
