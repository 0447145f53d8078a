#include "model/quick_boxes.h"

#include "model/hex_text.h"

#include <algorithm>

namespace tandrel {

namespace {

constexpr int kLowest = -32768;
constexpr int kHighest = 65535;
constexpr int kFieldModulus = 65536;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The decimal text rounded half to even, computed on the digits so that no binary fraction blurs
// a half; nothing when the text is not a plain decimal number or lies beyond the accepted values.
std::optional<int> roundedDecimal(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == QLatin1Char('-');
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;

    // Far more than the accepted range needs; stops the sum from growing on a long digit string.
    constexpr long long kCap = 1'000'000;
    long long whole = 0;
    bool anyDigit = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        whole = std::min(kCap, whole * 10 + text[i].digitValue());
        anyDigit = true;
    }

    int firstFractionDigit = 0;
    bool restOfFraction = false;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        for (qsizetype first = i; i < text.size() && isDigit(text[i]); ++i) {
            if (i == first)
                firstFractionDigit = text[i].digitValue();
            else if (text[i] != QLatin1Char('0'))
                restOfFraction = true;
            anyDigit = true;
        }
    }
    if (!anyDigit || i != text.size())
        return std::nullopt;

    const bool aboveHalf = firstFractionDigit > 5 || (firstFractionDigit == 5 && restOfFraction);
    const bool exactHalf = firstFractionDigit == 5 && !restOfFraction;
    if (aboveHalf || (exactHalf && whole % 2 != 0))
        ++whole;

    const long long value = negative ? -whole : whole;
    if (value < kLowest || value > kHighest)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

std::optional<QString> quickBoxDataField(QStringView text)
{
    const std::optional<int> value = roundedDecimal(text);
    if (!value)
        return std::nullopt;
    return upperHex(unsigned((*value + kFieldModulus) % kFieldModulus), 4);
}

std::optional<std::size_t> quickBoxIndexOf(int parameter)
{
    for (std::size_t i = 0; i < kQuickBoxes.size(); ++i) {
        if (kQuickBoxes[i].parameter == parameter)
            return i;
    }
    return std::nullopt;
}

} // namespace tandrel
