#pragma once

// Walks a whole index from its root page: through the intermediate nodes, in key order, down to
// the leaves, and then along the leaf chain past the last leaf the tree reaches (Jet fills a new
// tail leaf before it enters it into the nodes). Each page is read once: a page reached twice, or a
// tree deeper than any index can be, ends the walk with an error. A node entry repeats the last
// entry below its child; where it does not, the walk records it and goes on.

#include "platform/jet/index_page.h"

#include <string>
#include <vector>

namespace jet {

struct IndexTree {
    std::vector<IndexPage> leaves;    // in key order
    std::vector<IndexPage> nodes;     // without their entries' subtrees, in the order reached
    std::vector<std::uint32_t> pages; // every page reached
    std::vector<std::string> nodeMismatches; // node entries that do not match their child
};

IndexTree readIndexTree(const PageFile& file, std::uint32_t rootPage);

} // namespace jet
