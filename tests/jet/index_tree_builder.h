#pragma once

// Index trees deeper than our writer ever makes (it writes each index as one leaf), built for the
// tests and the benchmarks. The entries are computed by the engine's own key code from the table's
// rows and laid out on pages appended to the file: leaves chained both ways, then each level of
// nodes over the one below, chained too, every page with prefix compression. A node's entries
// repeat the last entry below each child; its last child is named by the node's tail field, as
// Jackcess writes trees, or by one more entry. Only standard and Qt types appear here, so that a
// benchmark can build a tree without the engine's internals.

#include <QString>

#include <cstdint>
#include <vector>

namespace jet::test {

struct TreeShape {
    std::size_t entriesPerPage = 0; // at most this many entries on a page (2 or more); 0: no limit
    bool lastChildInTail = true;    // false: every child is named by an entry, the tail is 0
};

struct BuiltTree {
    std::uint32_t root = 0;
    std::size_t levels = 0; // the leaves' level included
};

// Gives the index `index` of the table defined on `tdefPage` a new tree of `shape` over the
// table's rows, listed by a new usage map on one more appended page, and points the table's
// definition at both; the pages of the tree it replaces are marked free in the global usage map.
// Throws when a key cannot be computed or the tree outgrows one inline usage map.
BuiltTree buildIndexTree(std::vector<std::uint8_t>& bytes, std::uint32_t tdefPage,
                         const QString& index, const TreeShape& shape);

// The table of databaseWithIndexTree(): "Id" (long) counts the rows from 0, "Name" (text) holds
// nameOfRow(Id), and the index "ByName" lists the names.
inline constexpr char keysTable[] = "Keys";
inline constexpr char nameIndex[] = "ByName";
QString nameOfRow(int id);

struct IndexedDatabase {
    std::vector<std::uint8_t> bytes;
    BuiltTree tree;
};

// A database our writer makes with the table "Keys" of `rows` rows, whose index "ByName" is then
// built as a tree of `shape`.
IndexedDatabase databaseWithIndexTree(int rows, const TreeShape& shape);

} // namespace jet::test
