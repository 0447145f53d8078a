/*
 * Seeks one key in an index and collects the rows whose entries hold it. The search descends from
 * the root one page per level, then scans forward along the leaf chain until a larger key or the
 * end of the chain. Descent and scan share one set of visited page numbers, so an index that loops
 * ends in an error and not in an endless walk.
 */
#include "index_lookup.h"

#include "error_context.h"

#include <algorithm>
#include <set>

namespace jet {

namespace {

bool keyBelow(const KeyBytes& a, const KeyBytes& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

class Seek {
public:
    Seek(const PageFile& file, const KeyBytes& key) : m_file(file), m_key(key) {}

    std::vector<RowAddress> run(std::uint32_t root)
    {
        IndexPage page = read(root);
        while (!page.isLeaf) {
            // The first entry not below the key names the leftmost child that can hold it: with
            // last keys 10, 20, 20 a seek for 20 takes the second child, and the third is reached
            // along the leaf chain.
            const auto child = std::find_if(
                page.entries.begin(), page.entries.end(),
                [&](const IndexPageEntry& entry) { return !keyBelow(entry.key, m_key); });
            const std::uint32_t next = child == page.entries.end() ? page.tail : child->child;
            // Past every entry of a node without a tail: the key sorts after the whole index.
            if (next == 0)
                return {};
            page = read(next);
        }
        std::vector<RowAddress> rows;
        while (true) {
            for (const IndexPageEntry& entry : page.entries) {
                if (keyBelow(m_key, entry.key))
                    return rows;
                if (entry.key == m_key)
                    rows.push_back(entry.row);
            }
            // Equal keys may run on into the next leaf; an empty leaf is passed over too.
            if (page.next == 0)
                return rows;
            page = read(page.next);
            if (!page.isLeaf)
                throw Error("the leaf chain leads to the node " + pageLocation(page.number));
        }
    }

private:
    IndexPage read(std::uint32_t number)
    {
        if (!m_seen.insert(number).second)
            throw Error(pageLocation(number) + " is reached twice");
        return readIndexPage(m_file, number);
    }

    const PageFile& m_file;
    const KeyBytes& m_key;
    std::set<std::uint32_t> m_seen;
};

} // namespace

std::vector<RowAddress> lookupRows(const PageFile& file, std::uint32_t rootPage,
                                   const KeyBytes& key)
{
    return Seek(file, key).run(rootPage);
}

} // namespace jet
