#pragma once

#include "platform/api/view.h"

#include <array>
#include <utility>

namespace tandrel::testing {

// The quick panel's boxes with the parameter each mirrors, as the panel is laid out: written out
// here rather than taken from the program's own table, so the tests check that table.
inline constexpr std::array<std::pair<TextBox, int>, 5> kQuickBoxParameters = {{
    {TextBox::InchingSpeed, 4},
    {TextBox::LowSpeed, 5},
    {TextBox::AccelerationTime, 7},
    {TextBox::DecelerationTime, 8},
    {TextBox::HighSpeed, 26},
}};

} // namespace tandrel::testing
