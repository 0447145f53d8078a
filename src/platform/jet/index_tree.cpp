/*
 * Collects the pages of an index by a depth-first walk and checks each node against the leaves
 * found below it. A child's whole subtree is visited before the node's entry for it is checked,
 * because the check looks at the last leaf entry gathered so far. The growing result is thus both
 * output and working state. Repeated pages and excessive depth throw, while disagreements between
 * a node and its subtree are added to the fault list.
 */
#include "index_tree.h"

#include "error_context.h"

#include <set>

namespace jet {

namespace {

// Far more levels than 2 GiB of 4 KiB pages can need; a deeper tree loops.
constexpr std::size_t maxDepth = 32;

std::string describeEntry(const IndexPageEntry& entry)
{
    return hexBytes(entry.key) + " -> " + rowLocation(entry.row.page, entry.row.row);
}

std::string kindOf(bool isLeaf)
{
    return isLeaf ? "a leaf" : "a node";
}

// Serves one walk: run() moves the result out, and the set of seen pages is not reset.
class TreeWalk {
public:
    explicit TreeWalk(const PageFile& file) : m_file(file) {}

    IndexTree run(std::uint32_t root)
    {
        visit(read(root), 0);
        return std::move(m_tree);
    }

private:
    IndexPage read(std::uint32_t number)
    {
        // One set for the whole walk also catches two parents that share a child, not just loops.
        if (!m_seen.insert(number).second)
            throw Error(pageLocation(number) + " is reached twice");
        IndexPage page = readIndexPage(m_file, number);
        m_tree.pages.push_back(number);
        return page;
    }

    // Reads a page that `node`, `depth` levels below the root, names as its `role`.
    IndexPage readChild(const IndexPage& node, std::size_t depth, std::uint32_t child,
                        const char* role)
    {
        // The root has depth 0, so a page 32 levels below it is still read and one level more
        // throws.
        if (depth + 1 > maxDepth)
            throw Error("the tree is deeper than " + std::to_string(maxDepth) + " levels");
        return withContext("node " + pageLocation(node.number) + " names " + pageLocation(child)
                               + " as its " + role,
                           [&] { return read(child); });
    }

    // Adds a leaf at once but a node only after its subtree, so a node follows the nodes below it
    // in the list, and a root that is a node comes last.
    void visit(IndexPage page, std::size_t depth)
    {
        if (page.isLeaf) {
            m_tree.leaves.push_back(std::move(page));
            return;
        }
        bool childrenAreLeaves = false;
        for (std::size_t i = 0; i < page.entries.size(); ++i) {
            IndexPage child = readChild(page, depth, page.entries[i].child, "child");
            // Must be read before the child is moved into visit() below. The tail is later
            // compared with this first child's kind.
            if (i == 0)
                childrenAreLeaves = child.isLeaf;
            visit(std::move(child), depth + 1);
            checkNodeEntry(page.number, page.entries[i]);
        }
        if (page.tail != 0)
            visitTail(page, depth, childrenAreLeaves);
        m_tree.nodes.push_back(std::move(page));
    }

    void visitTail(const IndexPage& node, std::size_t depth, bool childrenAreLeaves)
    {
        IndexPage tail = readChild(node, depth, node.tail, "tail");
        const std::string names = "node " + pageLocation(node.number) + " names "
                                  + pageLocation(node.tail) + " as its tail";
        if (!node.entries.empty() && tail.isLeaf != childrenAreLeaves)
            m_tree.faults.push_back(names + ", " + kindOf(tail.isLeaf)
                                    + ", but the children its entries name are "
                                    + (childrenAreLeaves ? "leaves" : "nodes"));
        // Leaves from this index on will be those below the tail.
        const std::size_t leavesBefore = m_tree.leaves.size();
        visit(std::move(tail), depth + 1);
        if (node.entries.empty())
            return;
        const IndexPageEntry* first = firstLeafEntry(leavesBefore);
        // An entry equal to the node's last one is a fault too. When the leaves below the tail are
        // all empty there is nothing to compare.
        if (first != nullptr && !entryBefore(node.entries.back(), *first))
            m_tree.faults.push_back(names + ", but the first entry below it, "
                                    + describeEntry(*first)
                                    + ", does not sort after the node's last entry, "
                                    + describeEntry(node.entries.back()));
    }

    // Call this right after the entry's child has been visited: once a later child adds entries,
    // the last leaf entry is no longer the one this entry must repeat.
    void checkNodeEntry(std::uint32_t node, const IndexPageEntry& entry)
    {
        const IndexPageEntry* last = lastLeafEntry();
        if (last != nullptr && last->key == entry.key && last->row.page == entry.row.page
            && last->row.row == entry.row.row)
            return;
        m_tree.faults.push_back("node " + pageLocation(node) + " names child "
                                + pageLocation(entry.child) + " by the entry "
                                + describeEntry(entry) + ", but the last entry below it is "
                                + (last == nullptr ? std::string("none") : describeEntry(*last)));
    }

    // The pointer leads into the leaf list, so it holds only until the next leaf is added.
    const IndexPageEntry* lastLeafEntry() const
    {
        for (auto leaf = m_tree.leaves.rbegin(); leaf != m_tree.leaves.rend(); ++leaf) {
            if (!leaf->entries.empty())
                return &leaf->entries.back();
        }
        return nullptr;
    }

    // The first entry on the leaves reached from leaf number `from` on, or nullptr.
    const IndexPageEntry* firstLeafEntry(std::size_t from) const
    {
        for (std::size_t i = from; i < m_tree.leaves.size(); ++i) {
            if (!m_tree.leaves[i].entries.empty())
                return &m_tree.leaves[i].entries.front();
        }
        return nullptr;
    }

    const PageFile& m_file;
    std::set<std::uint32_t> m_seen;
    IndexTree m_tree;
};

} // namespace

IndexTree readIndexTree(const PageFile& file, std::uint32_t rootPage)
{
    return TreeWalk(file).run(rootPage);
}

} // namespace jet
