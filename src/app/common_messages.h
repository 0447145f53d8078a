#pragma once

#include <QString>

namespace tandrel {

// Shown by every handler that needs a station number (the transfers, the one-frame send, the
// save) when the ID box is empty.
inline const QString kStationRequired = QStringLiteral("ID番号が必要です。");

} // namespace tandrel
