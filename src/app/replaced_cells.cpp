#include "app/replaced_cells.h"

#include <ranges>

namespace tandrel {

// Latest first, so that a cell replaced twice ends as it was before the first.
void ReplacedCells::putBack(ValueTable& values, View& view) const
{
    for (const Cell& cell : std::views::reverse(m_cells))
        values.set(cell.number, cell.linkRange, cell.before);
    for (const Box& box : std::views::reverse(m_boxes))
        view.setText(box.box, box.before);
}

} // namespace tandrel
