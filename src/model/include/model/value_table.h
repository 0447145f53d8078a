#pragma once

#include <QString>

#include <array>
#include <cassert>

namespace tandrel {

// The value table: one text cell per parameter number (0..999) and link range (0..10).
// An empty cell has no value.
class ValueTable {
public:
    static constexpr int kNumbers = 1000;
    static constexpr int kLinkRanges = 11;

    static constexpr bool inBounds(int number, int linkRange)
    {
        return number >= 0 && number < kNumbers && linkRange >= 0 && linkRange < kLinkRanges;
    }

    const QString& at(int number, int linkRange) const
    {
        assert(inBounds(number, linkRange));
        return m_cells[index(number, linkRange)];
    }
    void set(int number, int linkRange, const QString& value)
    {
        assert(inBounds(number, linkRange));
        m_cells[index(number, linkRange)] = value;
    }

private:
    static constexpr std::size_t index(int number, int linkRange)
    {
        return static_cast<std::size_t>(number) * kLinkRanges + static_cast<std::size_t>(linkRange);
    }
    std::array<QString, kNumbers * kLinkRanges> m_cells;
};

} // namespace tandrel
