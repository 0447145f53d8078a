#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace tandrel {

// The data field of a reply read as a number: hexadecimal digits from the first character up to
// the first other one (none reads as 0); up to FFFF a 16-bit, up to FFFFFFFF a 32-bit two's-
// complement value. Nothing for a larger value, which no parameter of the inverter carries.
std::optional<std::int32_t> readDataNumber(QStringView field);

// Whether the log shows the values of this parameter with six digits rather than four: the one
// parameter whose values need them, Pr.37 in link range 0.
bool logsSixDigits(int parameter, int linkRange);

// How the receive log shows a data field: its number in decimal, zero-filled to four digits (six
// with `sixDigits`) and never cut, "9999" for the inverter's "not set" FFFF, and the field as it
// came when its value is too large to be read.
QString loggedNumber(const QString& field, bool sixDigits);

// What a handled reply line carries.
struct ReplyLine {
    QString tail;                     // everything after the start character and the station
    std::optional<QString> dataField; // for a data reply: the field exactly as received
    std::optional<std::int32_t> number;
    bool acknowledged = false; // the line is an ACK: the request was carried out
};

// `line` is everything gathered for one line.
ReplyLine readReplyLine(QStringView line);

} // namespace tandrel
