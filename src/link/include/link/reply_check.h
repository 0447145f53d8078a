#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// A reply line read strictly against the station that was asked: its form, its sum check and the
// station it names. The link judges every line it receives by this (see reply_judgement.h), and
// the command line words its faults.

namespace tandrel {

enum class ReplyVerdict {
    Data,         // STX, the station, the data, ETX, the sum check over station and data
    Acknowledged, // ACK and the station
    Refused,      // NAK, the station and the inverter's error code
    WrongSum,     // a data reply whose sum check does not fit its text
    WrongStation, // a reply of one of these forms that names another station
    Malformed,    // none of these forms (a data field that is no parameter value, see
                  // value_rules.h, included), or no CR LF at its end
};

struct CheckedReply {
    ReplyVerdict verdict = ReplyVerdict::Malformed;
    QString data;    // the data field of a data reply
    QChar errorCode; // the error code of a NAK
    // The station the reply names, when it has one of the forms; of a malformed line that has a
    // start character, the two characters after it.
    QString station;
    // The characters before the reply's start character: line noise, no part of the reply. No
    // reply carries a start character (STX, ACK, NAK) after its first, so the reply begins at
    // the last one of the line; a line without one is all Malformed and has no noise.
    QString noise;
};

// `line` is everything gathered for one line, up to and including its line feed.
CheckedReply checkReply(QStringView line, const QString& station);

} // namespace tandrel
