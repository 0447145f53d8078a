#pragma once

#include "platform/api/comm_port.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

// How line settings are written down, the same in every language: a parity by its letter, the
// stop bits as a number.

namespace tandrel {

// N, E, O, M or S (upper case).
QChar parityLetter(Parity parity);
// The parity of a letter in either case; nothing for any other character.
std::optional<Parity> parityOfLetter(QChar letter);

// "1", "1.5" or "2".
QString stopBitsText(StopBits stopBits);
// The stop bits written so; nothing for any other text.
std::optional<StopBits> stopBitsOfText(QStringView text);

} // namespace tandrel
