#pragma once

#include "model/frame_text_rules.h"

#include <QString>

// The window's refusals of what the operator typed into the ID and 送信ﾃﾞｰﾀ boxes.

namespace tandrel {

// Shown by everything that addresses the inverter (the transfers, the hand-typed request, the
// save, which records the station) when no station number has been typed in.
inline const QString kStationRequired = QStringLiteral("ID番号が必要です。");

inline QString frameTextFaultText(FrameTextFault fault)
{
    return fault == FrameTextFault::Station ? QStringLiteral("ID番号に使えない文字があります。")
                                            : QStringLiteral("送信ﾃﾞｰﾀに使えない文字があります。");
}

} // namespace tandrel
