#include "row_value_number.h"

#include "parameter_description/value_number.h"
#include "store/param_file_number.h"

#include <limits>

namespace tandrel {

namespace {

using namespace param_file;

std::optional<int> wholeNumber(const jet::Value& value)
{
    const std::optional<double> number = storedNumber(value);
    if (!number)
        return std::nullopt;
    return wholeNumberWithin(*number, std::numeric_limits<int>::min(),
                             std::numeric_limits<int>::max());
}

} // namespace

QString rowValueNumber(const jet::Row& row, const FieldColumns& column,
                       const ParameterDescription* description)
{
    const auto field = [&](FieldIndex index) {
        return column[index] ? row[*column[index]] : jet::Value(jet::Null{});
    };
    const jet::Value value = field(kValue);
    const auto* text = std::get_if<QString>(&value);
    if (!text || text->isEmpty())
        return {};
    // A parameter without a number or link range has no description and is shown as the log
    // shows a value of no parameter in particular.
    const std::optional<int> parameter = wholeNumber(field(kParameter));
    const std::optional<int> range = wholeNumber(field(kLinkRange));
    return valueNumber(description, parameter.value_or(-1), range.value_or(-1), *text);
}

} // namespace tandrel
