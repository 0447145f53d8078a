#include "parameter_description/scaled_number.h"

namespace tandrel {

namespace {

// Far more digits than 16 bits of steps need; keeps every product of two inside 64 bits.
constexpr qsizetype kMostDigits = 9;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

std::int64_t powerOfTen(int exponent)
{
    std::int64_t power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

// A decimal number split into its digits without the point and the number of digits behind it;
// nothing when the text is not one.
struct Decimal {
    bool negative = false;
    std::int64_t digits = 0;
    int places = 0;
};

std::optional<Decimal> readDecimal(QStringView text, bool signAllowed)
{
    Decimal decimal;
    qsizetype i = 0;
    if (signAllowed && !text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        decimal.negative = text[0] == u'-';
        ++i;
    }
    qsizetype digitCount = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] == u'.' && !point) {
            point = true;
            continue;
        }
        if (!isDigit(text[i]) || ++digitCount > kMostDigits)
            return std::nullopt;
        decimal.digits = decimal.digits * 10 + text[i].digitValue();
        decimal.places += point ? 1 : 0;
    }
    if (digitCount == 0)
        return std::nullopt;
    return decimal;
}

} // namespace

std::optional<Scale> readScale(QStringView text)
{
    std::optional<Decimal> decimal = readDecimal(text, false);
    if (!decimal || decimal->digits == 0)
        return std::nullopt;
    // Trailing zeros behind the point say nothing about the step: 0.010 is 0.01.
    while (decimal->places > 0 && decimal->digits % 10 == 0) {
        decimal->digits /= 10;
        --decimal->places;
    }
    return Scale{decimal->digits, decimal->places};
}

QString scaleText(Scale scale)
{
    return scaledText(1, scale);
}

QString scaledText(std::int64_t steps, Scale scale)
{
    const std::int64_t amount = steps * scale.factor;
    QString digits = QString::number(amount < 0 ? -amount : amount);
    if (scale.places > 0) {
        digits = digits.rightJustified(scale.places + 1, u'0');
        digits.insert(digits.size() - scale.places, u'.');
    }
    return amount < 0 ? QLatin1Char('-') + digits : digits;
}

std::variant<std::int64_t, ScaledNumberFault> stepsOf(QStringView text, Scale scale)
{
    std::optional<Decimal> decimal = readDecimal(text, true);
    if (!decimal)
        return ScaledNumberFault::NotANumber;
    // Both in units of 10^-places of whichever has more places.
    const int places = std::max(decimal->places, scale.places);
    const std::int64_t amount = decimal->digits * powerOfTen(places - decimal->places);
    const std::int64_t step = scale.factor * powerOfTen(places - scale.places);
    if (amount % step != 0)
        return ScaledNumberFault::BetweenSteps;
    return decimal->negative ? -(amount / step) : amount / step;
}

} // namespace tandrel
