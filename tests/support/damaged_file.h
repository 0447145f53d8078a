#pragma once

// A damaged copy of a Jet file that still opens: one row marked deleted on its data page, as a
// torn write or a stray bit leaves it. The rows then read are one fewer than the table's
// definition records, which the engine's check of the whole file finds.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tandrel::testing {

// Writes `damaged`: `original` with the first row of the data page that holds `text` (stored
// uncompressed) marked deleted. False when no such page was found or nothing could be written.
inline bool writeCopyWithRowDeleted(const QString& original, const QString& text,
                                    const QString& damaged)
{
    constexpr qsizetype kPageSize = 4096;
    constexpr char kDataPage = 0x01;
    constexpr qsizetype kFirstRowOffset = 14; // the row offsets follow the row count
    constexpr char kDeletedFlag = char(0x80); // in the high byte of a row offset
    QFile in(original);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    const QByteArray stored(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    for (qsizetype page = 0; page < bytes.size(); page += kPageSize) {
        if (bytes[page] != kDataPage || !bytes.mid(page, kPageSize).contains(stored))
            continue;
        bytes[page + kFirstRowOffset + 1] = char(bytes[page + kFirstRowOffset + 1] | kDeletedFlag);
        QFile out(damaged);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }
    return false;
}

} // namespace tandrel::testing
