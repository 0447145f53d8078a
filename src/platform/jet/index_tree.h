#pragma once

// Walks a whole index from its root page, in key order, down to the leaves: a node's children are
// the pages its entries name and then the page its tail field names. Each page is read once: a
// page reached twice, a child or tail that is no index page, or a tree deeper than any index can
// be ends the walk with an error that names the node. What is wrong but can still be walked is
// recorded and the walk goes on: a node entry that does not repeat the last entry below its child,
// a tail of another kind than the node's other children, a tail whose entries do not sort after
// the node's last entry.

#include "index_page.h"

#include <string>
#include <vector>

namespace jet {

struct IndexTree {
    std::vector<IndexPage> leaves;    // in key order
    std::vector<IndexPage> nodes;     // without their entries' subtrees, in the order reached
    std::vector<std::uint32_t> pages; // every page reached
    std::vector<std::string> faults;  // what is wrong in the nodes
};

IndexTree readIndexTree(const PageFile& file, std::uint32_t rootPage);

} // namespace jet
