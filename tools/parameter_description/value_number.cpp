/*
 * Turns a parameter's four hexadecimal digits into the number a person reads, and a typed number
 * back into digits. With a description, both directions go through a whole count of steps:
 * storedSteps and withUnit lead out, describedValueOf leads back, and limitBreach compares in the
 * same count. Without a description the logged notation is used instead. A description that lacks
 * the parameter is a third case: its value is shown as a bare unsigned count.
 */
#include "parameter_description/value_number.h"

#include "cli_model/parameter_label.h"
#include "link/reply_line.h"
#include "model/hex_text.h"
#include "model/quick_boxes.h"
#include "model/value_rules.h"

#include <algorithm>
#include <cstdint>

namespace tandrel {

namespace {

// A value's number of steps, read as the description reads the parameter's 16 bits; nothing for
// a text that is not four upper-case hexadecimal digits.
std::optional<std::int32_t> storedSteps(const DescribedParameter* parameter, const QString& value)
{
    // Must come before toUInt, which is not asked whether it succeeded: a bad text would read as 0
    // and pass for a real value.
    if (valueFault(value))
        return std::nullopt;
    const auto bits = static_cast<std::uint16_t>(value.toUInt(nullptr, 16));
    // FFFF is -1 for a signed parameter and 65535 for any other; the 32-bit result holds both
    // ranges.
    if (parameter && parameter->isSigned)
        return static_cast<std::int16_t>(bits);
    return bits;
}

QString withUnit(std::int32_t steps, const DescribedParameter* parameter)
{
    if (!parameter)
        return QString::number(steps);
    // With a scale of 0.01 and the unit Hz, 150 steps give "1.50 Hz".
    const QString number = scaledText(steps, parameter->scale);
    return parameter->unit.isEmpty() ? number : number + u' ' + parameter->unit;
}

NumberValue describedValueOf(const DescribedParameter* parameter, QStringView text)
{
    const Scale scale = parameter ? parameter->scale : Scale{};
    const bool isSigned = parameter && parameter->isSigned;
    QStringView number = text.trimmed();
    // The unit may be left out or typed without a space, so "1.5", "1.5Hz" and "1.5 Hz" read
    // alike. A different unit stays in the text and makes it not a number.
    if (parameter && !parameter->unit.isEmpty() && number.endsWith(parameter->unit))
        number = number.chopped(parameter->unit.size()).trimmed();
    // With a scale of 0.01, "1.5" is 150 steps, while "1.505" lies between two steps and is
    // refused.
    const auto steps = stepsOf(number, scale);
    if (const auto* why = std::get_if<ScaledNumberFault>(&steps)) {
        if (*why == ScaledNumberFault::NotANumber)
            return {{}, QStringLiteral("\"%1\" is not a number").arg(text)};
        return {{},
                QStringLiteral("%1 is not a whole number of steps of %2")
                    .arg(text, withUnit(1, parameter))};
    }
    const std::int64_t value = std::get<std::int64_t>(steps);
    // Compared in 64 bits before the cast below; cut to 16 bits first, 65537 would pass as 1.
    const auto [lowest, highest] = heldSteps(isSigned);
    if (value < lowest || value > highest)
        return {{},
                QStringLiteral("%1 is outside what 16 bits hold (%2 to %3)")
                    .arg(text, withUnit(lowest, parameter), withUnit(highest, parameter))};
    return {upperHex(static_cast<std::uint16_t>(value), 4), {}};
}

NumberValue loggedValueOf(QStringView text)
{
    const QStringView number = text.trimmed();
    const QStringView digits =
        number.startsWith(u'-') || number.startsWith(u'+') ? number.mid(1) : number;
    // The sign is left out of this check only. A lone "-" leaves no digits, and all_of accepts an
    // empty range, hence the test for emptiness.
    const bool whole = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    // The window's rule for a number typed into a quick box, which takes -32768 to 65535.
    if (std::optional<QString> value = whole ? quickBoxDataField(number) : std::nullopt)
        return {*value, {}};
    return {{},
            whole ? QStringLiteral("%1 is outside what 16 bits hold (-32768 to 65535)").arg(text)
                  : QStringLiteral("\"%1\" is not a whole number").arg(text)};
}

} // namespace

QString valueNumber(const ParameterDescription* description, int number, int linkRange,
                    const QString& value)
{
    if (value.isEmpty())
        return {};
    if (!description)
        return loggedNumber(value, logsSixDigits(number, linkRange));
    // May be null although there is a description; storedSteps and withUnit both take that.
    const DescribedParameter* parameter = description->find(number, linkRange);
    const std::optional<std::int32_t> steps = storedSteps(parameter, value);
    return steps ? withUnit(*steps, parameter) : QString();
}

QString valueWithNumber(const ParameterDescription* description, int number, int linkRange,
                        const QString& value)
{
    const QString shown = valueNumber(description, number, linkRange, value);
    return shown.isEmpty() ? value : QStringLiteral("%1 (%2)").arg(value, shown);
}

NumberValue valueOfNumber(const ParameterDescription* description, int number, int linkRange,
                          QStringView text)
{
    if (!description)
        return loggedValueOf(text);
    return describedValueOf(description->find(number, linkRange), text);
}

std::optional<QString> limitBreach(const ParameterDescription& description, int number,
                                   int linkRange, const QString& value)
{
    const DescribedParameter* parameter = description.find(number, linkRange);
    const std::optional<std::int32_t> steps =
        parameter ? storedSteps(parameter, value) : std::nullopt;
    if (!steps)
        return std::nullopt;
    // Limits are counted in steps, like the value, and are themselves allowed.
    const bool below = parameter->minimum && *steps < *parameter->minimum;
    const bool above = parameter->maximum && *steps > *parameter->maximum;
    if (!below && !above)
        return std::nullopt;
    QString limits;
    // A breach means that at least one limit is set, so the last branch can rely on the maximum.
    if (parameter->minimum && parameter->maximum)
        limits = QStringLiteral("%1 to %2")
                     .arg(withUnit(*parameter->minimum, parameter),
                          withUnit(*parameter->maximum, parameter));
    else if (parameter->minimum)
        limits = QStringLiteral("at least ") + withUnit(*parameter->minimum, parameter);
    else
        limits = QStringLiteral("at most ") + withUnit(*parameter->maximum, parameter);
    return QStringLiteral("%1: %2 (%3) is outside its limits, %4")
        .arg(parameterLabel(number, linkRange), value, withUnit(*steps, parameter), limits);
}

} // namespace tandrel
