/*
 * Converts stored field values to numbers in two steps. The reader refuses the whole file when
 * storedNumber gives nothing, but merely passes over the row when wholeNumberWithin does.
 */
#include "store/param_file_number.h"

#include <cmath>

namespace tandrel {

std::optional<double> storedNumber(const jet::Value& value)
{
    if (const auto* text = std::get_if<QString>(&value)) {
        bool ok = false;
        const double number = text->trimmed().toDouble(&ok);
        return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
    }
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return *number;
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*number);
    if (const auto* number = std::get_if<double>(&value))
        return std::isfinite(*number) ? std::optional(*number) : std::nullopt;
    // A Currency counts ten-thousandths: 30000 becomes 3.0.
    if (const auto* money = std::get_if<jet::Currency>(&value))
        return static_cast<double>(money->tenThousandths) / 10000.0;
    return std::nullopt;
}

std::optional<int> wholeNumberWithin(double number, int lowest, int highest)
{
    // The range test must precede the cast, since converting an out-of-range double to int is
    // undefined. 3.5 fails against its floor 3, and a NaN fails because it is unequal to
    // everything.
    if (number != std::floor(number) || number < lowest || number > highest)
        return std::nullopt;
    return static_cast<int>(number);
}

} // namespace tandrel
