#pragma once

#include "platform/api/comm_port.h"

#include <QString>

#include <optional>

// The settings panel's texts of the line settings and the settings they stand for.

namespace tandrel {

// The texts chosen in the panel's lists: the baud rate and the data bits as whole numbers, the
// parity by its first letter (E, O, N, M or S in either case), the stop bits "1", "1.5" or "2".
// Nothing when a text stands for none of these, such as a list with nothing selected.
std::optional<LineSettings> lineSettingsOfChoices(const QString& baud, const QString& parity,
                                                  const QString& dataBits, const QString& stopBits);

// The entry of the parity list that shows `parity` ("Even", "Odd", "None"); nothing for a parity
// the list does not offer.
std::optional<int> parityChoiceIndex(Parity parity);

} // namespace tandrel
