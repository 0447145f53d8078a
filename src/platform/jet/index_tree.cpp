#include "platform/jet/index_tree.h"

#include "platform/jet/error_context.h"

#include <set>

namespace jet {

namespace {

// Far more levels than 2 GiB of 4 KiB pages can need; a deeper tree loops.
constexpr std::size_t maxDepth = 32;

std::string describeEntry(const IndexPageEntry& entry)
{
    return hexBytes(entry.key) + " -> " + rowLocation(entry.row.page, entry.row.row);
}

class TreeWalk {
public:
    explicit TreeWalk(const PageFile& file) : m_file(file) {}

    IndexTree run(std::uint32_t root)
    {
        visit(root, 0);
        // Leaves chained after the last one the nodes reach.
        while (!m_tree.leaves.empty() && m_tree.leaves.back().next != 0) {
            IndexPage leaf = read(m_tree.leaves.back().next);
            if (!leaf.isLeaf)
                throw Error("the leaf chain leads to the node " + pageLocation(leaf.number));
            m_tree.leaves.push_back(std::move(leaf));
        }
        return std::move(m_tree);
    }

private:
    IndexPage read(std::uint32_t number)
    {
        if (!m_seen.insert(number).second)
            throw Error(pageLocation(number) + " is reached twice");
        IndexPage page = readIndexPage(m_file, number);
        m_tree.pages.push_back(number);
        return page;
    }

    void visit(std::uint32_t number, std::size_t depth)
    {
        if (depth > maxDepth)
            throw Error("the tree is deeper than " + std::to_string(maxDepth) + " levels");
        IndexPage page = read(number);
        if (page.isLeaf) {
            m_tree.leaves.push_back(std::move(page));
            return;
        }
        for (const IndexPageEntry& entry : page.entries) {
            visit(entry.child, depth + 1);
            checkNodeEntry(page.number, entry);
        }
        m_tree.nodes.push_back(std::move(page));
    }

    void checkNodeEntry(std::uint32_t node, const IndexPageEntry& entry)
    {
        const IndexPageEntry* last = lastLeafEntry();
        if (last != nullptr && last->key == entry.key && last->row.page == entry.row.page
            && last->row.row == entry.row.row)
            return;
        m_tree.nodeMismatches.push_back(
            "node " + pageLocation(node) + " names child " + pageLocation(entry.child)
            + " by the entry " + describeEntry(entry) + ", but the last entry below it is "
            + (last == nullptr ? std::string("none") : describeEntry(*last)));
    }

    const IndexPageEntry* lastLeafEntry() const
    {
        for (auto leaf = m_tree.leaves.rbegin(); leaf != m_tree.leaves.rend(); ++leaf) {
            if (!leaf->entries.empty())
                return &leaf->entries.back();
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
