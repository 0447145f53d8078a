#pragma once

#include <QString>
#include <QStringList>

namespace tandrel::testing {

// The blocks of parameter numbers a read walks, in its order: each with its link range and the
// number its request codes count from.
struct ReadBlock {
    int first;
    int last;
    int linkRange;
    int offset;
};
inline constexpr ReadBlock kReadBlocks[] = {
    {0, 96, 0, 0},      {117, 156, 1, 100}, {160, 160, 2, 160},
    {171, 192, 2, 160}, {232, 251, 2, 192}, {338, 342, 3, 300},
    {900, 905, 1, 808}, {922, 923, 9, 900}, {990, 991, 9, 900},
};

// The range selections of a write that sends nothing else.
inline const QStringList kSelectionsOnly = {"FF00", "FF01", "FF02", "FF03", "FF01", "FF09"};

// The request texts of a complete continuous read, written out from the read's table,
// independently of the code under test.
inline QStringList completeRead()
{
    const auto hexRun = [](int from, int to) {
        QStringList codes;
        for (int code = from; code <= to; ++code)
            codes << QString::asprintf("%02X", code);
        return codes;
    };
    return QStringList{"FF00"} + hexRun(0x00, 0x60) + QStringList{"FF01"} + hexRun(0x11, 0x38)
           + QStringList{"FF02", "00"} + hexRun(0x0B, 0x20) + hexRun(0x28, 0x3B)
           + QStringList{"FF03"} + hexRun(0x26, 0x2A) + QStringList{"FF01"} + hexRun(0x5C, 0x61)
           + QStringList{"FF09", "16", "17", "5A", "5B"};
}

} // namespace tandrel::testing
