// Index reading, the lookup by key and the verification of a whole file: every Access-made fixture
// verifies clean, one damaged entry or page is found and named, trees with intermediate nodes and
// prefix compression read as their leaves do, and damaged files give faults, never a crash.

#include "catalog_index_entries.h"
#include "fixture_files.h"
#include "fixture_surgery.h"

#include "platform/jet/index_keys.h"
#include "platform/jet/index_lookup.h"
#include "platform/jet/jet.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

#include <random>

using namespace jet;
using jet::test::Bytes;

namespace {

const QString jetObjects = QStringLiteral("jet4/empty-v2000.mdb");

// Where each entry of an index page starts, and where the last one ends (offsets in the page).
std::vector<std::size_t> entryBounds(ConstBytes page)
{
    std::vector<std::size_t> bounds{format::LeafEntriesStart};
    for (std::size_t bit = 1; bit < (format::LeafEntriesStart - format::OffsetLeafEntryBitmap) * 8;
         ++bit) {
        if ((page[format::OffsetLeafEntryBitmap + bit / 8] >> (bit % 8)) & 1)
            bounds.push_back(format::LeafEntriesStart + bit);
    }
    return bounds;
}

std::uint32_t catalogIndexRoot(const Bytes& bytes, const char* index)
{
    return test::catalogIndex(PageFile(bytes), QString::fromLatin1(index)).rootPage;
}

// Offset in the catalog's definition page of a real index's definition block.
std::size_t realIndexBlock(const Bytes& bytes, const char* index)
{
    const PageFile file(bytes);
    const TableDefinition catalog = readTableDefinition(file, format::CatalogTdefPage);
    const auto indexes = readIndexDefinitions(file, catalog);
    const auto found = std::find_if(indexes.begin(), indexes.end(),
                                    [&](const auto& i) { return i.name == QLatin1String(index); });
    return catalog.indexSectionOffset
           + static_cast<std::size_t>(found - indexes.begin()) * format::RealIndexDefinitionSize;
}

Bytes wholeEntry(const IndexPageEntry& entry, std::optional<std::uint32_t> child = {})
{
    Bytes bytes = entry.key;
    for (const unsigned shift : {16u, 8u, 0u})
        bytes.push_back(static_cast<std::uint8_t>(entry.row.page >> shift));
    bytes.push_back(entry.row.row);
    if (child) {
        for (const unsigned shift : {24u, 16u, 8u, 0u})
            bytes.push_back(static_cast<std::uint8_t>(*child >> shift));
    }
    return bytes;
}

struct IndexPageLayout {
    format::PageType type;
    std::uint32_t owner;
    std::uint32_t previous;
    std::uint32_t next;
    std::vector<Bytes> entries; // whole, in order
};

// Stores entries with the longest prefix they all share left out of every entry but the first.
void storeIndexPage(MutableBytes page, const IndexPageLayout& layout)
{
    std::fill(page.begin(), page.end(), 0);
    page[format::OffsetPageType] = static_cast<std::uint8_t>(layout.type);
    page[format::OffsetPageMarker] = format::PageMarker;
    writeU32(page, format::OffsetLeafOwner, layout.owner);
    writeU32(page, format::OffsetIndexPreviousPage, layout.previous);
    writeU32(page, format::OffsetIndexNextPage, layout.next);
    std::size_t prefix = layout.entries.front().size();
    for (const Bytes& entry : layout.entries) {
        const auto differ =
            std::mismatch(entry.begin(), entry.end(), layout.entries.front().begin(),
                          layout.entries.front().end());
        prefix = std::min(prefix, static_cast<std::size_t>(differ.first - entry.begin()));
    }
    writeU16(page, format::OffsetIndexPrefixLength, static_cast<std::uint16_t>(prefix));
    std::size_t at = format::LeafEntriesStart;
    for (std::size_t i = 0; i < layout.entries.size(); ++i) {
        const std::size_t skip = i == 0 ? 0 : prefix;
        std::copy(layout.entries[i].begin() + static_cast<long>(skip), layout.entries[i].end(),
                  page.begin() + static_cast<long>(at));
        at += layout.entries[i].size() - skip;
        const std::size_t bit = at - format::LeafEntriesStart;
        page[format::OffsetLeafEntryBitmap + bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    }
    writeU16(page, format::OffsetLeafFreeSpace, static_cast<std::uint16_t>(format::PageSize - at));
}

// Marks `page` in use in the global map and in the inline usage map at `mapPointer`.
void claimPage(Bytes& bytes, std::uint32_t mapPointer, std::uint32_t page)
{
    const auto setBit = [&](MutableBytes map, bool value) {
        const std::size_t bit = page - readU32(map, format::OffsetInlineMapStartPage);
        auto& byte = map[format::OffsetInlineMapBitmap + bit / 8];
        const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
        byte = static_cast<std::uint8_t>(value ? byte | mask : byte & ~mask);
    };
    setBit(test::rowAt(bytes, format::GlobalUsageMapPage << format::RowPointerPageShift), false);
    setBit(test::rowAt(bytes, mapPointer), true);
}

// The catalog's Id index rebuilt as an intermediate node over `leafCount` leaves, every page with
// prefix compression, on pages appended to the file. Returns the node's page.
std::uint32_t rebuildIdIndexAsTree(Bytes& bytes, std::size_t leafCount)
{
    const auto original = readIndexTree(PageFile(bytes), catalogIndexRoot(bytes, "Id"));
    std::vector<IndexPageEntry> entries = original.leaves.front().entries;
    const std::size_t block = realIndexBlock(bytes, "Id");
    const std::uint32_t map = readU32(test::pageOf(bytes, format::CatalogTdefPage),
                                      block + format::OffsetRealIndexUsageMap);
    const std::uint32_t node = test::appendPage(bytes);
    std::vector<std::uint32_t> leaves;
    for (std::size_t i = 0; i < leafCount; ++i)
        leaves.push_back(test::appendPage(bytes));
    IndexPageLayout nodeLayout{format::PageType::IndexNode, format::CatalogTdefPage, 0, 0, {}};
    for (std::size_t i = 0; i < leafCount; ++i) {
        const std::size_t first = entries.size() * i / leafCount;
        const std::size_t last = entries.size() * (i + 1) / leafCount;
        IndexPageLayout leaf{format::PageType::IndexLeaf,
                             format::CatalogTdefPage,
                             i == 0 ? 0 : leaves[i - 1],
                             i + 1 == leafCount ? 0 : leaves[i + 1],
                             {}};
        for (std::size_t e = first; e < last; ++e)
            leaf.entries.push_back(wholeEntry(entries[e]));
        storeIndexPage(test::pageOf(bytes, leaves[i]), leaf);
        nodeLayout.entries.push_back(wholeEntry(entries[last - 1], leaves[i]));
        claimPage(bytes, map, leaves[i]);
    }
    storeIndexPage(test::pageOf(bytes, node), nodeLayout);
    claimPage(bytes, map, node);
    writeU32(test::pageOf(bytes, format::CatalogTdefPage), block + format::OffsetRealIndexRootPage,
             node);
    return node;
}

using Damage = void (*)(Bytes&);

} // namespace

Q_DECLARE_METATYPE(Damage)

class IndexTest : public QObject {
    Q_OBJECT

private slots:
    void fixturesVerifyClean_data();
    void fixturesVerifyClean();
    void damageIsFoundAndNamed_data();
    void damageIsFoundAndNamed();
    void nodesAndPrefixCompressionReadAsLeaves();
    void lookupFindsEveryRowAndNoOther();
    void damagedIndexPagesGiveFaultsNotCrashes();
};

void IndexTest::fixturesVerifyClean_data()
{
    QTest::addColumn<QString>("fixture");
    QDirIterator files(QStringLiteral(TANDREL_FIXTURES_DIR), {QStringLiteral("*.mdb")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString relative =
            QDir(QStringLiteral(TANDREL_FIXTURES_DIR)).relativeFilePath(files.next());
        QTest::newRow(qPrintable(relative)) << relative;
    }
}

void IndexTest::fixturesVerifyClean()
{
    QFETCH(QString, fixture);
    const Verification verification = verifyDatabase(test::fixturePath(fixture));
    QCOMPARE(verification.faultLines(), QStringList{});
    QVERIFY(verification.indexes > 0);
    QVERIFY(verification.keysCompared > 0);
}

void IndexTest::damageIsFoundAndNamed_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("fault"); // a pattern one whole fault line must match
    QTest::newRow("a key byte changed") << Damage([](Bytes& bytes) {
        auto page = test::pageOf(bytes, catalogIndexRoot(bytes, "ParentIdName"));
        page[entryBounds(page)[3] + 6] ^= 0x01;
    }) << R"(^table "MSysObjects", index "ParentIdName": the entry for page 14 row \d+ holds the key 7F 8F 00 00 0[0-2] 7F [0-9A-F ]+, expected 7F [0-9A-F ]+$)";
    QTest::newRow("an entry pointing at another row") << Damage([](Bytes& bytes) {
        auto page = test::pageOf(bytes, catalogIndexRoot(bytes, "Id"));
        page[entryBounds(page)[1] - 1] = 0xF0;
    }) << R"(^table "MSysObjects", index "Id": an entry \(key 7F [0-9A-F ]+\) points at page 14 row 240, which holds no row of the table$)";
    QTest::newRow("an entry boundary lost") << Damage([](Bytes& bytes) {
        auto page = test::pageOf(bytes, catalogIndexRoot(bytes, "Id"));
        const std::size_t bit = entryBounds(page)[2] - format::LeafEntriesStart;
        page[format::OffsetLeafEntryBitmap + bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    }) << R"(^table "MSysObjects", index "Id": page 14 row \d+ has no entry$)";
    QTest::newRow("two entries swapped") << Damage([](Bytes& bytes) {
        auto page = test::pageOf(bytes, catalogIndexRoot(bytes, "Id"));
        const auto bounds = entryBounds(page);
        std::swap_ranges(page.begin() + static_cast<long>(bounds[0]),
                         page.begin() + static_cast<long>(bounds[1]),
                         page.begin() + static_cast<long>(bounds[1]));
    }) << R"(^table "MSysObjects", index "Id": the entry for page 14 row \d+ \(key 7F 00 00 00 00\) is out of key order after the entry for page 14 row \d+ \(key 7F 00 00 00 01\)$)";
    QTest::newRow("free space of a leaf") << Damage([](Bytes& bytes) {
        auto page = test::pageOf(bytes, catalogIndexRoot(bytes, "Id"));
        writeU16(page, format::OffsetLeafFreeSpace, 100);
    }) << R"(^table "MSysObjects", index "Id": page 8 records 100 bytes free, but its entries end at 0x[0-9A-F]+, leaving \d+$)";
    QTest::newRow("row count") << Damage([](Bytes& bytes) {
        writeU32(test::pageOf(bytes, format::CatalogTdefPage), format::OffsetTdefRowCount, 5);
    }) << R"(^table "MSysObjects": the definition records 5 rows, the data pages hold \d+$)";
    QTest::newRow("a data page left out of the owned-pages map") << Damage([](Bytes& bytes) {
        const auto map = test::rowAt(bytes, readTableDefinition(PageFile(bytes), 3).ownedPagesMap);
        std::fill(map.begin() + format::OffsetInlineMapBitmap, map.end(), 0);
    }) << R"(^table "MSysACEs": page 21 is a data page owned by the table, but its owned-pages map does not list it$)";
    QTest::newRow("a page of no known type in use")
        << Damage([](Bytes& bytes) { test::pageOf(bytes, 21)[format::OffsetPageType] = 0x07; })
        << R"(^page 21 is in use but has page type 0x07$)";
}

void IndexTest::damageIsFoundAndNamed()
{
    QFETCH(Damage, damage);
    QFETCH(QString, fault);
    Bytes bytes = test::fixtureBytes(jetObjects);
    QVERIFY(!bytes.empty());
    damage(bytes);
    const QStringList faults = verifyDatabase(bytes).faultLines();
    QVERIFY2(faults.indexOf(QRegularExpression(fault)) >= 0, qPrintable(faults.join(u'\n')));
}

void IndexTest::nodesAndPrefixCompressionReadAsLeaves()
{
    Bytes bytes = test::fixtureBytes(jetObjects);
    QVERIFY(!bytes.empty());
    const auto before = test::catalogIndexEntries(PageFile(bytes), QStringLiteral("Id"));
    const std::uint32_t node = rebuildIdIndexAsTree(bytes, 3);

    const PageFile file(bytes);
    const IndexTree tree = readIndexTree(file, node);
    QCOMPARE(tree.nodes.size(), std::size_t{1});
    QCOMPARE(tree.leaves.size(), std::size_t{3});
    QVERIFY(tree.leaves[1].prefixLength > 0);
    const auto after = test::catalogIndexEntries(file, QStringLiteral("Id"));
    QCOMPARE(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        QCOMPARE(after[i].key.toHex(' '), before[i].key.toHex(' '));
    const Verification verification = verifyDatabase(bytes);
    QCOMPARE(verification.faultLines(), QStringList{});
    QCOMPARE(verification.nodePages, std::size_t{1});
    QCOMPARE(verification.compressedPages, std::size_t{4});

    for (const auto& object : before) {
        const auto found = lookupRows(file, node, longKey(object.id));
        QCOMPARE(found.size(), std::size_t{1});
        QCOMPARE(found[0].page, object.row.page);
        QCOMPARE(found[0].row, object.row.row);
    }

    // A node entry that no longer repeats the last entry below its child is named.
    auto nodePage = test::pageOf(bytes, node);
    nodePage[entryBounds(nodePage)[1] - 5] ^= 0x01;
    const QStringList faults = verifyDatabase(bytes).faultLines();
    QVERIFY2(std::any_of(faults.begin(), faults.end(),
                         [&](const QString& line) {
                             return line.startsWith(
                                 QStringLiteral("table \"MSysObjects\", index \"Id\": node page "));
                         }),
             qPrintable(faults.join(u'\n')));
}

void IndexTest::lookupFindsEveryRowAndNoOther()
{
    const Bytes bytes = test::fixtureBytes(jetObjects);
    QVERIFY(!bytes.empty());
    const PageFile file(bytes);
    const std::uint32_t root = catalogIndexRoot(bytes, "ParentIdName");
    const auto objects = test::catalogObjects(file);
    QVERIFY(objects.size() >= 8);
    for (const auto& object : objects) {
        if (!hasGeneralLegacyKey(object.name))
            continue;
        KeyBytes key = longKey(object.parentId);
        const KeyBytes name = generalLegacyTextKey(object.name);
        key.insert(key.end(), name.begin(), name.end());
        const auto found = lookupRows(file, root, key);
        QCOMPARE(found.size(), std::size_t{1});
        QCOMPARE(found[0].page, object.row.page);
        QCOMPARE(found[0].row, object.row.row);
        key.pop_back(); // a key one byte short names no object
        QVERIFY(lookupRows(file, root, key).empty());
    }
    QVERIFY(lookupRows(file, root, longKey(0x7FFFFFFF)).empty());
}

// Byte flips on the index pages of an Access-made file and of a tree with nodes: the verification
// always returns (under the sanitizers: without a memory fault), and the undamaged pages still
// give it enough to report.
void IndexTest::damagedIndexPagesGiveFaultsNotCrashes()
{
    Bytes original = test::fixtureBytes(jetObjects);
    QVERIFY(!original.empty());
    rebuildIdIndexAsTree(original, 2);
    std::vector<std::uint32_t> indexPages;
    for (std::uint32_t page = 0; page < original.size() / format::PageSize; ++page) {
        const auto type = test::pageOf(original, page)[format::OffsetPageType];
        if (type == std::uint8_t(format::PageType::IndexLeaf)
            || type == std::uint8_t(format::PageType::IndexNode))
            indexPages.push_back(page);
    }
    std::mt19937 random(7);
    for (int variant = 0; variant < 300; ++variant) {
        Bytes damaged = original;
        for (unsigned flips = 1 + random() % 8; flips > 0; --flips) {
            const auto page = indexPages[random() % indexPages.size()];
            // Most flips land in the header, bitmap and entries, where the structure lies.
            const std::size_t offset = random() % (format::LeafEntriesStart + 256);
            damaged[std::size_t{page} * format::PageSize + offset] ^=
                static_cast<std::uint8_t>(1u << (random() % 8));
        }
        const Verification verification = verifyDatabase(damaged);
        QVERIFY(verification.tables > 0);
    }
}

QTEST_GUILESS_MAIN(IndexTest)
#include "tst_jet_index.moc"
