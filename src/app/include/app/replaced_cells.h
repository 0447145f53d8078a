#pragma once

#include "model/value_table.h"
#include "platform/api/view.h"

#include <QString>

#include <cstdint>
#include <vector>

// What a transfer's filing replaced: the value table's cells and the quick boxes as they were
// before, so that what it filed can be put back when it cannot be trusted.

namespace tandrel {

class ReplacedCells {
public:
    void forget()
    {
        m_cells.clear();
        m_boxes.clear();
    }
    void cellReplaced(std::int16_t number, std::int16_t linkRange, const QString& before)
    {
        m_cells.push_back({number, linkRange, before});
    }
    void boxReplaced(TextBox box, const QString& before) { m_boxes.push_back({box, before}); }

    // Every cell and box as it was before its first replacement.
    void putBack(ValueTable& values, View& view) const;

private:
    struct Cell {
        std::int16_t number;
        std::int16_t linkRange;
        QString before;
    };
    struct Box {
        TextBox box;
        QString before;
    };
    std::vector<Cell> m_cells;
    std::vector<Box> m_boxes;
};

} // namespace tandrel
