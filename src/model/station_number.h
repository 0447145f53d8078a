#pragma once

#include <QString>

namespace tandrel {

// Shown by everything that addresses the inverter (the transfers, the hand-typed request, the
// save, which records the station) when no station number has been typed in.
inline const QString kStationRequired = QStringLiteral("ID番号が必要です。");

} // namespace tandrel
