/*
 * Pads the decimal range to two digits: 3 gives "FF03".
 */
#include "transfer_sequence.h"

namespace tandrel {

QString rangeSelectionText(int linkRange)
{
    return QStringLiteral("FF%1").arg(linkRange, 2, 10, QLatin1Char('0'));
}

} // namespace tandrel
