#pragma once

#include "parameter_description/parameter_description.h"

#include <QString>
#include <QStringView>

#include <optional>

// A stored value (four hexadecimal digits, as the line carries it) as a number, and back.

namespace tandrel {

// The number the tools show beside a stored value. With a description, its engineering value in
// the described unit ("60.00 Hz"), unsigned unless described signed, its whole number of steps
// for a parameter described without a scale or not at all ("36000"); nothing for a text that is
// no value (model/value_rules.h). Without one, the number the window's receive log shows for it
// ("0100", "9999" for FFFF), so that both front ends agree. Empty for an empty value.
QString valueNumber(const ParameterDescription* description, int number, int linkRange,
                    const QString& value);

// A stored value as the messages show it, with its number beside it: "1770 (60.00 Hz)", "1770
// (6000)" without a description; the value alone when it has no number, nothing for no value.
QString valueWithNumber(const ParameterDescription* description, int number, int linkRange,
                        const QString& value);

// The stored value that a number stands for, or why there is none (in English).
struct NumberValue {
    QString value; // four upper-case hexadecimal digits
    QString fault;
};

// With a description, `text` is in the described unit, with or without the unit behind it
// ("50.00" or "50.00 Hz" in steps of 0.01 is 1388); without one, a whole number as the receive
// log shows it, from -32768 to 65535. A number the parameter's 16 bits cannot hold is refused.
NumberValue valueOfNumber(const ParameterDescription* description, int number, int linkRange,
                          QStringView text);

// Why `value` lies outside its parameter's described limits, as "Pr.4 (link range 0, <name>): 5000
// (204.80 Hz) is outside its limits, 0.00 Hz to 50.00 Hz"; nothing when it lies within them, or
// they or the value are not known.
std::optional<QString> limitBreach(const ParameterDescription& description, int number,
                                   int linkRange, const QString& value);

} // namespace tandrel
