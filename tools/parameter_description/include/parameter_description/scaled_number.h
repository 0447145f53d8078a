#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <variant>

// Numbers in a described unit, worked on their decimal digits so that no binary fraction blurs a
// value: 6000 steps of 0.01 are exactly "60.00", and "50.00" is exactly 5000 steps.

namespace tandrel {

// What one step of a stored value is in the described unit: `factor` × 10^-`places` (0.01 is
// {1, 2}, 0.5 is {5, 1}, 10 is {10, 0}). Always positive.
struct Scale {
    std::int64_t factor = 1;
    int places = 0;

    bool operator==(const Scale&) const = default;
};

// A positive decimal without sign or exponent ("0.01", "10"); nothing for anything else.
std::optional<Scale> readScale(QStringView text);

// The scale as readScale() takes it: "0.01".
QString scaleText(Scale scale);

// `steps` in the unit, with the scale's decimal places: 6000 at 0.01 is "60.00", -1 is "-0.01".
QString scaledText(std::int64_t steps, Scale scale);

// Why a text gives no number of steps.
enum class ScaledNumberFault {
    NotANumber,  // not a plain decimal number (an optional sign, digits, an optional point)
    BetweenSteps // finer than the scale: 50.005 at 0.01
};

// The whole number of steps that `text` (in the unit) stands for, or why there is none.
std::variant<std::int64_t, ScaledNumberFault> stepsOf(QStringView text, Scale scale);

} // namespace tandrel
