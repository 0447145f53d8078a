#pragma once

#include "model/quick_boxes.h"
#include "platform/api/view.h"

#include <array>
#include <cstddef>

// The window's text box of each entry of the quick panel's table.

namespace tandrel {

struct QuickBoxControl {
    const QuickBox& entry;
    TextBox box;
};

// One row for each entry of kQuickBoxes, in that table's order, which is also the order of
// QuickFields.
inline constexpr std::array<QuickBoxControl, kQuickBoxes.size()> kQuickBoxControls{{
    {kQuickBoxes[0], TextBox::InchingSpeed},
    {kQuickBoxes[1], TextBox::LowSpeed},
    {kQuickBoxes[2], TextBox::AccelerationTime},
    {kQuickBoxes[3], TextBox::DecelerationTime},
    {kQuickBoxes[4], TextBox::HighSpeed},
}};

namespace detail {
constexpr bool quickBoxControlsInStep()
{
    for (std::size_t i = 0; i < kQuickBoxes.size(); ++i)
        if (&kQuickBoxControls[i].entry != &kQuickBoxes[i])
            return false;
    return true;
}
} // namespace detail

static_assert(detail::quickBoxControlsInStep(),
              "kQuickBoxControls pairs every entry of kQuickBoxes, in the same order");

} // namespace tandrel
