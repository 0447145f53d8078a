#pragma once

#include <QChar>
#include <QString>

// A reply line judged strictly against the station that was asked, for callers that must not take
// a damaged or foreign reply for a good one. The window's receive path compares nothing; a caller
// with no operator to watch the log checks every reply here.

namespace tandrel {

enum class ReplyVerdict {
    Data,         // STX, the station, the data, ETX, the sum check over station and data
    Acknowledged, // ACK and the station
    Refused,      // NAK, the station and the inverter's error code
    WrongSum,     // a data reply whose sum check does not fit its text
    WrongStation, // a reply of one of these forms that names another station
    Malformed,    // none of these forms, or no CR LF at its end
};

struct CheckedReply {
    ReplyVerdict verdict;
    QString data;    // the data field of a data reply
    QChar errorCode; // the error code of a NAK
    QString station; // the station the reply names, when it has one of the forms
};

// `line` is everything gathered for one line, its CR LF included.
CheckedReply checkReply(const QString& line, const QString& station);

} // namespace tandrel
