// Index reading, the lookup by key and the verification of a whole file: every fixture verifies
// clean, one damaged entry or page is found and named, trees with intermediate nodes, tail pages
// and prefix compression read as their leaves do and are searched by descent, every damaged link
// of a tree is found, and damaged files give faults, never a crash.

#include "catalog_index_entries.h"
#include "fixture_files.h"
#include "fixture_surgery.h"
#include "index_tree_builder.h"

#include "entry_key.h"
#include "error_context.h"
#include "index_keys.h"
#include "index_lookup.h"
#include "platform/jet/jet.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <map>
#include <random>

using namespace jet;
using jet::test::Bytes;

namespace {

// The damage patterns below carry page numbers of this one file (8, 14 and 21), so another fixture
// in its place means working those patterns out again.
const QString jetObjects = QStringLiteral("jet4/empty-v2000.mdb");

// Where each entry of an index page starts, and where the last one ends (offsets in the page).
std::vector<std::size_t> entryBounds(ConstBytes page)
{
    // The first entry starts at a fixed place and has no bit of its own; each set bit marks the
    // end of one entry, which is where the next would start. Entry i therefore runs from bounds[i]
    // to bounds[i + 1], and n entries give n + 1 bounds: with bits 9 and 18 set the result is
    // start, start + 9 and start + 18.
    std::vector<std::size_t> bounds{format::LeafEntriesStart};
    // Bit 0 would merely repeat the start. The bitmap fills the space up to the first entry, and
    // bits count from the low end of each byte: bit 11 lies in byte 1 under mask 0x08.
    for (std::size_t bit = 1; bit < (format::LeafEntriesStart - format::OffsetLeafEntryBitmap) * 8;
         ++bit) {
        if ((page[format::OffsetLeafEntryBitmap + bit / 8] >> (bit % 8)) & 1)
            bounds.push_back(format::LeafEntriesStart + bit);
    }
    return bounds;
}

// The root is looked up in the bytes as they stand at the call, so after a rebuild it has to be
// asked for again.
std::uint32_t catalogIndexRoot(const Bytes& bytes, const char* index)
{
    return test::catalogIndex(PageFile(bytes), QString::fromLatin1(index)).rootPage;
}

// The catalog's Id index rebuilt as a tree of `shape`; returns its root.
std::uint32_t rebuildIdIndexAsTree(Bytes& bytes, const test::TreeShape& shape)
{
    // The builder appends pages to the buffer, which can move it: a span taken with pageOf()
    // before this call must not be used after it.
    return test::buildIndexTree(bytes, format::CatalogTdefPage, QStringLiteral("Id"), shape).root;
}

IndexDefinition userTableIndex(const Bytes& bytes, const QString& table, const QString& name)
{
    // The file object is local, but the definition is returned as a copy and stays good after it
    // is gone. The name must match exactly, case included.
    const PageFile file(bytes);
    for (const IndexDefinition& index : readIndexDefinitions(
             file, readTableDefinition(file, test::tableDefinitionPage(bytes, table)))) {
        if (index.name == name)
            return index;
    }
    // A misspelt name stops the test here, where an empty definition would let it read on from a
    // root page that means nothing.
    throw Error("no index " + name.toStdString());
}

// The tests on this file count on its shape: five nodes over the leaves, 400 entries, and a root
// listed after the nodes below it.
const QString threeLevels = QStringLiteral("jackcess/three-level-min.mdb");
const QString descendingText = QStringLiteral("jackcess/desc-text-min.mdb");

// The fixture's tree of three levels: table T, text column K, index PrimaryKey.
IndexTree threeLevelTree(const Bytes& bytes)
{
    return readIndexTree(
        PageFile(bytes),
        userTableIndex(bytes, QStringLiteral("T"), QStringLiteral("PrimaryKey")).rootPage);
}

using Damage = void (*)(Bytes&);

// A page number stored in an index page: little-endian in the header, big-endian in a node entry.
struct LinkField {
    // The lowest offset of the four-byte field, whichever its byte order.
    std::size_t at; // in the file
    // Decides which of the four bytes holds a given bit when everyDamagedLinkIsFound() flips it.
    bool bigEndian = false;
};
using LinkFields = std::vector<LinkField> (*)(const IndexTree&);

LinkField headerField(std::uint32_t page, std::size_t offset)
{
    // The page number is widened first, so that the product is computed in std::size_t and does
    // not wrap at 32 bits where that type is wider.
    return {std::size_t{page} * format::PageSize + offset};
}

// The leaves a link test damages: the first, one in the middle and the last.
std::vector<const IndexPage*> someLeaves(const IndexTree& tree)
{
    // The pointers lead into the tree's own vector, so they must not outlive the tree, and the
    // tree must have at least one leaf. The first and last matter most, since each of them has a
    // side on which the chain ends.
    return {&tree.leaves.front(), &tree.leaves[tree.leaves.size() / 2], &tree.leaves.back()};
}

} // namespace

// addColumn and QFETCH pass values through Qt's meta-type system, and this lets them carry a
// function pointer. The macro specialises a Qt template, so it has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(LinkFields)

class IndexTest : public QObject {
    Q_OBJECT

private slots:
    void fixturesVerifyClean_data();
    void fixturesVerifyClean();
    void keysWithPunctuationAreCompared_data();
    void keysWithPunctuationAreCompared();
    void aNameHoldingAPlaceholderIsNamedAsItIs();
    void damageIsFoundAndNamed_data();
    void damageIsFoundAndNamed();
    void nodesAndPrefixCompressionReadAsLeaves_data();
    void nodesAndPrefixCompressionReadAsLeaves();
    void lookupFindsEveryRowAndNoOther();
    void entriesOfOneKeyOnSeveralLeavesAreAllFound();
    void threeLevelsAreWalkedAndSearchedThroughTheirTails();
    void descendingTextKeysAreJackcesss();
    void builtTreesVerifyCleanAndFindEveryRow_data();
    void builtTreesVerifyCleanAndFindEveryRow();
    void everyDamagedLinkIsFound_data();
    void everyDamagedLinkIsFound();
    void aTailLeadingElsewhereIsNamed();
    void damagedIndexPagesGiveFaultsNotCrashes();
};

void IndexTest::fixturesVerifyClean_data()
{
    QTest::addColumn<QString>("fixture");
    // The directory is searched at any depth, so a database added to the fixtures is verified
    // without a change here. The relative path serves both as the row's name and as the argument
    // fixturePath() resolves again.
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
    // An empty list of faults would also come from a verification that had looked at nothing;
    // these two counts show that indexes were read and keys compared.
    QVERIFY(verification.indexes > 0);
    QVERIFY(verification.keysCompared > 0);
}

void IndexTest::keysWithPunctuationAreCompared_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("notComputed");
    const QString unknown = QStringLiteral(" (text with characters whose sort code is not known)");
    // "_" in the names of the catalog and of an Access table; the one name left holds U+0003.
    QTest::newRow("dates-v2000") << QStringLiteral("jet4/dates-v2000.mdb")
                                 << QStringList{QStringLiteral("MSysAccessStorage.ParentIdName: 1 "
                                                               "entries")
                                                + unknown};
    // Spaces; "-1" is left.
    QTest::newRow("fixedtext-v2000")
        << QStringLiteral("jet4/fixedtext-v2000.mdb")
        << QStringList{QStringLiteral("users.Users2_3_idx: 2 entries") + unknown};
    // A space and a full stop; the table of non-ASCII texts keeps all but its ASCII row.
    QTest::newRow("unicode-compression-v2003")
        << QStringLiteral("jet4/unicode-compression-v2003.mdb")
        << QStringList{QStringLiteral("MSysAccessStorage.ParentIdName: 1 entries") + unknown,
                       QStringLiteral("Table.Unicode: 7 entries") + unknown};
}

// The keys of names with ASCII punctuation are computed and equal Access's own (a wrong code
// would be a fault in fixturesVerifyClean); only the characters whose codes are not known remain.
void IndexTest::keysWithPunctuationAreCompared()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, notComputed);
    const Verification verification = verifyDatabase(test::fixturePath(fixture));
    QCOMPARE(verification.faultLines(), QStringList{});
    QCOMPARE(verification.keysNotComputed, notComputed);
}

// A name is outside text: a "%3" in it stays as it is in the line of keys not computed.
void IndexTest::aNameHoldingAPlaceholderIsNamedAsItIs()
{
    Bytes bytes = test::fixtureBytes(QStringLiteral("jet4/fixedtext-v2000.mdb"));
    QVERIFY(!bytes.empty());
    const auto utf16 = [](const char* text) {
        Bytes encoded;
        for (const char* c = text; *c; ++c)
            encoded.insert(encoded.end(), {static_cast<std::uint8_t>(*c), 0});
        return encoded;
    };
    const Bytes name = utf16("Users2_3_idx");
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    QVERIFY(at != bytes.end());
    const Bytes renamed = utf16("Users2%3_idx");
    std::copy(renamed.begin(), renamed.end(), at);
    QCOMPARE(verifyDatabase(bytes).keysNotComputed,
             QStringList{QStringLiteral("users.Users2%3_idx: 2 entries (text with characters "
                                        "whose sort code is not known)")});
}

void IndexTest::damageIsFoundAndNamed_data()
{
    // Each row pairs an edit made in place on a fresh copy of the fixture with the report it must
    // cause. The edits are kept small, so that the rest of the page still reads and the report can
    // say exactly where the trouble is.
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("fault"); // a pattern one whole fault line must match
    QTest::newRow("a key byte changed") << Damage([](Bytes& bytes) {
        auto page = test::pageOf(bytes, catalogIndexRoot(bytes, "ParentIdName"));
        // The key begins with five bytes for ParentId, as 7F 8F 00 00 01, and then 7F opens the
        // name, so offset 6 is the first byte after that opening. The row pointer behind the key
        // is untouched, which lets the fault still say which row the entry is for.
        page[entryBounds(page)[3] + 6] ^= 0x01;
    }) << R"(^table "MSysObjects", index "ParentIdName": the entry for page 14 row \d+ holds the key 7F 8F 00 00 0[0-2] 7F [0-9A-F ]+, expected 7F [0-9A-F ]+$)";
    QTest::newRow("an entry pointing at another row") << Damage([](Bytes& bytes) {
        auto page = test::pageOf(bytes, catalogIndexRoot(bytes, "Id"));
        // The byte before the second entry is the last of the first one, its row number. 0xF0
        // makes that row 240, while the page number in front of it stays 14.
        page[entryBounds(page)[1] - 1] = 0xF0;
    }) << R"(^table "MSysObjects", index "Id": an entry \(key 7F [0-9A-F ]+\) points at page 14 row 240, which holds no row of the table$)";
    QTest::newRow("an entry boundary lost") << Damage([](Bytes& bytes) {
        auto page = test::pageOf(bytes, catalogIndexRoot(bytes, "Id"));
        // The bound is turned back into its bit in the bitmap. This one ends the second entry and
        // starts the third; it is known to be set, so the exclusive or clears it and the two
        // entries read as one, leaving a row without an entry.
        const std::size_t bit = entryBounds(page)[2] - format::LeafEntriesStart;
        page[format::OffsetLeafEntryBitmap + bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    }) << R"(^table "MSysObjects", index "Id": page 14 row \d+ has no entry$)";
    QTest::newRow("two entries swapped") << Damage([](Bytes& bytes) {
        auto page = test::pageOf(bytes, catalogIndexRoot(bytes, "Id"));
        const auto bounds = entryBounds(page);
        // Both keys are five bytes long, so the entries are equally long and the boundaries still
        // fit after the exchange. The key ending in 01 now stands before the one ending in 00,
        // which is the order the pattern describes.
        std::swap_ranges(page.begin() + static_cast<long>(bounds[0]),
                         page.begin() + static_cast<long>(bounds[1]),
                         page.begin() + static_cast<long>(bounds[1]));
    }) << R"(^table "MSysObjects", index "Id": the entry for page 14 row \d+ \(key 7F 00 00 00 00\) is out of key order after the entry for page 14 row \d+ \(key 7F 00 00 00 01\)$)";
    QTest::newRow("free space of a leaf") << Damage([](Bytes& bytes) {
        auto page = test::pageOf(bytes, catalogIndexRoot(bytes, "Id"));
        // The entries and their boundaries stay as they were; the header's count alone now
        // disagrees with where they end.
        writeU16(page, format::OffsetLeafFreeSpace, 100);
    }) << R"(^table "MSysObjects", index "Id": page 8 records 100 bytes free, but its entries end at 0x[0-9A-F]+, leaving \d+$)";
    QTest::newRow("row count") << Damage([](Bytes& bytes) {
        // Five is sure to differ from the true count, since lookupFindsEveryRowAndNoOther()
        // requires at least eight objects in this same catalog.
        writeU32(test::pageOf(bytes, format::CatalogTdefPage), format::OffsetTdefRowCount, 5);
    }) << R"(^table "MSysObjects": the definition records 5 rows, the data pages hold \d+$)";
    QTest::newRow("a data page left out of the owned-pages map") << Damage([](Bytes& bytes) {
        const auto map = test::rowAt(bytes, readTableDefinition(PageFile(bytes), 3).ownedPagesMap);
        // What precedes the bitmap is kept, so the row still reads as an inline usage map, but as
        // one that lists no pages.
        std::fill(map.begin() + format::OffsetInlineMapBitmap, map.end(), 0);
    }) << R"(^table "MSysACEs": page 21 is a data page owned by the table, but its owned-pages map does not list it$)";
    // This is the data page of MSysACEs that the row above hides from its map. Here the map still
    // lists it, and its type byte is what no longer fits.
    QTest::newRow("a page of no known type in use")
        << Damage([](Bytes& bytes) { test::pageOf(bytes, 21)[format::OffsetPageType] = 0x07; })
        << R"(^page 21 is in use but has page type 0x07$)";
}

void IndexTest::damageIsFoundAndNamed()
{
    QFETCH(Damage, damage);
    QFETCH(QString, fault);
    Bytes bytes = test::fixtureBytes(jetObjects);
    // The damage functions index straight into pages, so an unreadable fixture has to stop the
    // test before they run.
    QVERIFY(!bytes.empty());
    damage(bytes);
    const QStringList faults = verifyDatabase(bytes).faultLines();
    // Each pattern has to match a whole line, and one such line is enough: a single damaged byte
    // may well give rise to further faults, which are not looked at.
    QVERIFY2(faults.indexOf(QRegularExpression(fault)) >= 0, qPrintable(faults.join(u'\n')));
}

void IndexTest::nodesAndPrefixCompressionReadAsLeaves_data()
{
    QTest::addColumn<bool>("lastChildInTail");
    QTest::newRow("last child in the tail") << true;
    QTest::newRow("every child named by an entry") << false;
}

void IndexTest::nodesAndPrefixCompressionReadAsLeaves()
{
    QFETCH(bool, lastChildInTail);
    Bytes bytes = test::fixtureBytes(jetObjects);
    QVERIFY(!bytes.empty());
    // Read before the rebuild, because afterwards the definition names the new tree and the old
    // entries can no longer be reached through it.
    const auto before = test::catalogIndexEntries(PageFile(bytes), QStringLiteral("Id"));
    // A third of the entries, rounded up, fills three leaves: 10 entries give (10 + 2) / 3 = 4 a
    // page, laid out as 4, 4 and 2. The same limit holds for the node, which must fit three
    // entries when its tail is not used.
    const std::uint32_t node =
        rebuildIdIndexAsTree(bytes, {(before.size() + 2) / 3, lastChildInTail});

    const PageFile file(bytes);
    const IndexTree tree = readIndexTree(file, node);
    QCOMPARE(tree.nodes.size(), std::size_t{1});
    QCOMPARE(tree.leaves.size(), std::size_t{3});
    // Makes sure that the leaf really is compressed; otherwise the comparison of keys below would
    // say nothing about restoring a shared prefix.
    QVERIFY(tree.leaves[1].prefixLength > 0);
    const auto after = test::catalogIndexEntries(file, QStringLiteral("Id"));
    QCOMPARE(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        QCOMPARE(after[i].key.toHex(' '), before[i].key.toHex(' '));
    const Verification verification = verifyDatabase(bytes);
    QCOMPARE(verification.faultLines(), QStringList{});
    QCOMPARE(verification.nodePages, std::size_t{1});
    // These are the three leaves and the node just built. The fixture's own index pages are thus
    // uncompressed, which the damage tests rely on when they count bytes from the start of an
    // entry.
    QCOMPARE(verification.compressedPages, std::size_t{4});

    for (const auto& object : before) {
        // The search starts at the node, so each lookup has to choose the right child before it
        // reads a leaf.
        const auto found = lookupRows(file, node, longKey(object.id));
        QCOMPARE(found.size(), std::size_t{1});
        QCOMPARE(found[0].page, object.row.page);
        QCOMPARE(found[0].row, object.row.row);
    }

    // A node entry that no longer repeats the last entry below its child is named.
    auto nodePage = test::pageOf(bytes, node);
    // A node entry ends with four bytes of child page, so the fifth byte from its end is the last
    // one of the row pointer. Changing that leaves both the key and the link to the child as they
    // were, and just the repetition fails.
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
    // Without a minimum, the loop would pass on a catalog from which nothing had been read.
    QVERIFY(objects.size() >= 8);
    for (const auto& object : objects) {
        // The expected key is computed here with generalLegacyTextKey(), so names outside what it
        // covers cannot be looked up this way.
        if (!hasGeneralLegacyKey(object.name))
            continue;
        // The key of an index over two columns is the keys of its columns one after the other, in
        // index order: ParentId, then Name.
        KeyBytes key = longKey(object.parentId);
        const KeyBytes name = generalLegacyTextKey(object.name);
        key.insert(key.end(), name.begin(), name.end());
        const auto found = lookupRows(file, root, key);
        QCOMPARE(found.size(), std::size_t{1});
        QCOMPARE(found[0].page, object.row.page);
        QCOMPARE(found[0].row, object.row.row);
        // What remains is the beginning of a key that does exist, so this shows that a lookup
        // compares whole keys and does not accept a prefix.
        key.pop_back(); // a key one byte short names no object
        QVERIFY(lookupRows(file, root, key).empty());
    }
    // The largest Long sends the search to the far end of the index, and it lacks the name part
    // that a full key has.
    QVERIFY(lookupRows(file, root, longKey(0x7FFFFFFF)).empty());
}

// MSysACEs lists several rows under each object; on leaves of two entries the entries of one key
// run over several leaves, and a lookup follows them along the chain.
void IndexTest::entriesOfOneKeyOnSeveralLeavesAreAllFound()
{
    Bytes bytes = test::fixtureBytes(jetObjects);
    QVERIFY(!bytes.empty());
    constexpr std::uint32_t accessEntries = 3; // MSysACEs' definition page
    // The index is read anew at each call through a file object of its own. The return type is
    // deduced as a value, so front() is copied out before the temporary list is destroyed.
    const auto index = [&] {
        const PageFile file(bytes);
        return readIndexDefinitions(file, readTableDefinition(file, accessEntries)).front();
    };
    // The rows of a key are collected in the order of the leaf chain, which is the order the
    // lookups below must give them in.
    std::map<KeyBytes, std::vector<RowAddress>> rowsByKey;
    for (const IndexPage& leaf : readIndexTree(PageFile(bytes), index().rootPage).leaves) {
        for (const IndexPageEntry& entry : leaf.entries)
            rowsByKey[entry.key].push_back(entry.row);
    }
    // With two entries to a leaf, a key needs at least three rows to be certain of crossing a leaf
    // boundary; otherwise following the chain would go untested.
    QVERIFY(std::any_of(rowsByKey.begin(), rowsByKey.end(),
                        [](const auto& key) { return key.second.size() > 2; }));
    const auto root = test::buildIndexTree(bytes, accessEntries, index().name, {2, true}).root;
    QCOMPARE(verifyDatabase(bytes).faultLines(), QStringList{});
    const PageFile file(bytes);
    for (const auto& [key, rows] : rowsByKey) {
        const std::vector<RowAddress> found = lookupRows(file, root, key);
        QCOMPARE(found.size(), rows.size());
        // The comparison is by position, so the rebuilt tree must also keep the order of rows that
        // share a key.
        for (std::size_t i = 0; i < rows.size(); ++i)
            QVERIFY(found[i].page == rows[i].page && found[i].row == rows[i].row);
    }
}

// The fixture's three levels: the root names three nodes by entries and a fourth by its tail, each
// of them leaves in the same way. Every row is found by descending the tree alone, with the leaf
// chain cut.
void IndexTest::threeLevelsAreWalkedAndSearchedThroughTheirTails()
{
    Bytes bytes = test::fixtureBytes(threeLevels);
    QVERIFY(!bytes.empty());
    const IndexTree tree = threeLevelTree(bytes);
    // The root and the four nodes it names.
    QCOMPARE(tree.nodes.size(), std::size_t{5});
    QVERIFY(std::all_of(tree.nodes.begin(), tree.nodes.end(),
                        [](const IndexPage& node) { return node.tail != 0; }));
    std::size_t entries = 0;
    for (const IndexPage& leaf : tree.leaves)
        entries += leaf.entries.size();
    QCOMPARE(entries, std::size_t{400});
    QCOMPARE(tree.faults, std::vector<std::string>{});

    const Table table = Database::fromBytes(bytes).readTable(QStringLiteral("T"));
    QCOMPARE(table.rows.size(), std::size_t{400});
    // The page numbers come from the tree read earlier, before the links are gone. With each next
    // link set to 0, a search that descends to the wrong leaf cannot walk on to the right one and
    // comes back empty.
    for (const IndexPage& leaf : tree.leaves)
        writeU32(test::pageOf(bytes, leaf.number), format::OffsetIndexNextPage, 0);
    const Database cut = Database::fromBytes(bytes);
    const QString index = QStringLiteral("PrimaryKey");
    for (const Row& row : table.rows) {
        const std::vector<Row> found = cut.findRows(QStringLiteral("T"), index, {row[0]});
        QCOMPARE(found.size(), std::size_t{1});
        QCOMPARE(std::get<QString>(found[0][0]), std::get<QString>(row[0]));
    }
    // Before the first key, between two and past the last: nothing.
    for (const char* absent : {"0", "001", "999"})
        QVERIFY(cut.findRows(QStringLiteral("T"), index, {QString::fromLatin1(absent)}).empty());
}

// Expected bytes from Jackcess's file: the descending key of "A" is the ascending key complemented
// and one 00 more.
void IndexTest::descendingTextKeysAreJackcesss()
{
    const Bytes bytes = test::fixtureBytes(descendingText);
    QVERIFY(!bytes.empty());
    const PageFile file(bytes);
    // The index must be a descending one, which is checked before its key is compared; an
    // ascending key would test another path.
    const IndexDefinition index =
        userTableIndex(bytes, QStringLiteral("T"), QStringLiteral("SDesc"));
    QCOMPARE(index.columns.size(), std::size_t{1});
    QVERIFY(!index.columns[0].ascending);
    const TableDefinition table =
        readTableDefinition(file, test::tableDefinitionPage(bytes, QStringLiteral("T")));
    const auto rows = scanRows(file, table);
    const auto leaves = readIndexTree(file, index.rootPage).leaves;
    // With one row, one leaf and one entry, the computed key and the stored one are bound to
    // belong together.
    QCOMPARE(rows.size(), std::size_t{1});
    QCOMPARE(leaves.size(), std::size_t{1});
    QCOMPARE(leaves[0].entries.size(), std::size_t{1});
    const RowKey computed = rowKey(table, index, rows[0].values);
    // A key can fail to be computed, so this has to hold before it is dereferenced.
    QVERIFY(computed.key);
    QCOMPARE(hexBytes(*computed.key), hexBytes(leaves[0].entries[0].key));
    // The row holds "A" and is searched for as "a": the sort order ignores case, so both have the
    // same key. The caller gives the plain value and leaves the descending form to findRows().
    QCOMPARE(Database::fromBytes(bytes)
                 .findRows(QStringLiteral("T"), QStringLiteral("SDesc"), {QStringLiteral("a")})
                 .size(),
             std::size_t{1});
}

void IndexTest::builtTreesVerifyCleanAndFindEveryRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("entriesPerPage");
    QTest::addColumn<bool>("lastChildInTail");
    QTest::addColumn<int>("levels");
    QTest::newRow("no rows: one empty leaf") << 0 << 0 << true << 1;
    QTest::newRow("one leaf") << 50 << 0 << true << 1;
    QTest::newRow("full pages, two levels") << 2000 << 0 << true << 2;
    // 3000 entries make 60 leaves. A node names 50 children by entries and one by its tail, so two
    // nodes cover them and a root covers those two: three levels.
    QTest::newRow("50 entries a page, three levels") << 3000 << 50 << true << 3;
    // Two entries and a tail give three children to a node: 50 leaves, then 17, 6, 2 and 1 pages,
    // five levels in all.
    QTest::newRow("two entries a page, five levels") << 100 << 2 << true << 5;
    // Without tails a node has three children: 100 leaves, then 34, 12, 4, 2 and 1 pages, six
    // levels in all.
    QTest::newRow("three entries a page, no tails, six levels") << 300 << 3 << false << 6;
}

void IndexTest::builtTreesVerifyCleanAndFindEveryRow()
{
    QFETCH(int, rows);
    QFETCH(int, entriesPerPage);
    QFETCH(bool, lastChildInTail);
    QFETCH(int, levels);
    const Bytes bytes = test::databaseWithIndexTree(
                            rows, {static_cast<std::size_t>(entriesPerPage), lastChildInTail})
                            .bytes;
    const Verification verification = verifyDatabase(bytes);
    QCOMPARE(verification.faultLines(), QStringList{});
    // A row whose key could not be computed would go unchecked without raising a fault, so none
    // may be listed here.
    QVERIFY(verification.keysNotComputed.isEmpty());

    const QString table = QString::fromLatin1(test::keysTable);
    const QString name = QString::fromLatin1(test::nameIndex);
    const PageFile file(bytes);
    IndexPage page = readIndexPage(file, userTableIndex(bytes, table, name).rootPage);
    int depth = 1;
    // The walk follows the first child down to a leaf. A node may have a tail and no entries, when
    // it has a single child, and then the tail is the way down.
    for (; !page.isLeaf; ++depth)
        page = readIndexPage(file, page.entries.empty() ? page.tail : page.entries[0].child);
    QCOMPARE(depth, levels);

    const Database database = Database::fromBytes(bytes);
    for (int id = 0; id < rows; ++id) {
        const auto found = database.findRows(table, name, {test::nameOfRow(id)});
        QCOMPARE(found.size(), std::size_t{1});
        // The Id shows that the row found is the one asked for and not merely some single row.
        QCOMPARE(std::get<std::int32_t>(found[0][0]), id);
    }
    for (const QString& absent :
         {QStringLiteral("k"), test::nameOfRow(1) + u'0', test::nameOfRow(rows)})
        QVERIFY(database.findRows(table, name, {absent}).empty());
}

void IndexTest::everyDamagedLinkIsFound_data()
{
    QTest::addColumn<LinkFields>("fields");
    QTest::newRow("tail of the root and of two nodes below it") << LinkFields(
        [](const IndexTree& tree) {
            std::vector<LinkField> fields;
            // The root is last in the list, so the first and the last but one are nodes below it.
            // The tree must have at least two nodes for these indexes to hold.
            for (const std::size_t node :
                 {std::size_t{0}, tree.nodes.size() - 2, tree.nodes.size() - 1})
                fields.push_back(headerField(tree.nodes[node].number, format::OffsetIndexTailPage));
            return fields;
        });
    QTest::newRow("next leaf") << LinkFields([](const IndexTree& tree) {
        std::vector<LinkField> fields;
        for (const IndexPage* leaf : someLeaves(tree))
            fields.push_back(headerField(leaf->number, format::OffsetIndexNextPage));
        return fields;
    });
    QTest::newRow("previous leaf") << LinkFields([](const IndexTree& tree) {
        std::vector<LinkField> fields;
        for (const IndexPage* leaf : someLeaves(tree))
            fields.push_back(headerField(leaf->number, format::OffsetIndexPreviousPage));
        return fields;
    });
    // The child page closes each node entry; the root is reached last.
    QTest::newRow("child of a node entry") << LinkFields([](const IndexTree& tree) {
        std::vector<LinkField> fields;
        for (const IndexPage* node : {&tree.nodes.front(), &tree.nodes.back()}) {
            // The last entry ends where the entries end, and its child page takes up the final
            // bytes, so this is the link of the last child named by an entry.
            const std::size_t end = node->entriesEnd - format::NodeEntryChildPageSize;
            fields.push_back({std::size_t{node->number} * format::PageSize + end, true});
        }
        return fields;
    });
}

// Each link's bits flipped one at a time in the Jackcess file of three levels: bits 0 to 8, which
// send the link to every kind of page in the file (it has 122), and two that send it beyond the
// file. The verification names the index every time.
void IndexTest::everyDamagedLinkIsFound()
{
    QFETCH(LinkFields, fields);
    const Bytes original = test::fixtureBytes(threeLevels);
    QVERIFY(!original.empty());
    const QString where = QStringLiteral("table \"T\", index \"PrimaryKey\": ");
    // Misses are collected rather than failing at the first, so that one run shows all the places
    // where a flipped bit goes unnoticed.
    QStringList missed;
    // The tree is a temporary and is gone once the list of fields is made; the fields hold plain
    // offsets and do not refer to it.
    for (const LinkField& field : fields(threeLevelTree(original))) {
        for (const unsigned bit : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 16u, 31u}) {
            // Bit 8 is in the second lowest byte of the number: at offset 1 of a little-endian
            // field, at offset 3 - 1 = 2 of a big-endian one.
            const std::size_t byte = field.bigEndian ? 3 - bit / 8 : bit / 8;
            // A new copy for each flip keeps one damage from hiding or causing the report of
            // another.
            Bytes damaged = original;
            damaged[field.at + byte] ^= static_cast<std::uint8_t>(1u << (bit % 8));
            const QStringList faults = verifyDatabase(damaged).faultLines();
            if (!std::any_of(faults.begin(), faults.end(),
                             [&](const QString& line) { return line.startsWith(where); }))
                missed.append(QStringLiteral("offset %1 bit %2").arg(field.at).arg(bit));
        }
    }
    QCOMPARE(missed, QStringList{});
}

void IndexTest::aTailLeadingElsewhereIsNamed()
{
    const Bytes original = test::fixtureBytes(threeLevels);
    QVERIFY(!original.empty());
    const IndexTree tree = threeLevelTree(original);
    const IndexPage& root = tree.nodes.back();
    const IndexPage& first = tree.nodes[0];
    const IndexPage& second = tree.nodes[1];
    const std::uint32_t dataPage = test::dataPages(original, QStringLiteral("T")).front();
    // Verifies the file with the tails of nodes changed: (node, tail) pairs.
    const auto faultsAfter = [&](std::vector<std::pair<std::uint32_t, std::uint32_t>> tails) {
        Bytes bytes = original;
        for (const auto& [node, tail] : tails)
            writeU32(test::pageOf(bytes, node), format::OffsetIndexTailPage, tail);
        // The bytes are copied from the original at each call, so the cases do not build on each
        // other.
        return verifyDatabase(bytes).faultLines();
    };
    const auto expect = [](const QStringList& faults, const QString& pattern) {
        // On failure QVERIFY2 returns from this lambda and not from the test, so the expectations
        // after it are still checked.
        QVERIFY2(faults.indexOf(QRegularExpression(pattern)) >= 0, qPrintable(faults.join(u'\n')));
    };
    const QString index = QStringLiteral(R"(^table "T", index "PrimaryKey": )");
    const QString names = index + QStringLiteral("node page %1 names page %2 as its tail");

    expect(faultsAfter({{root.number, dataPage}}),
           names.arg(root.number).arg(dataPage)
               + QStringLiteral(": index page %1: page type 0x01, expected 0x03 or 0x04$")
                     .arg(dataPage));

    // The catalog's Id leaf: a page of another table, and a leaf where the root's children are
    // nodes.
    const std::uint32_t foreignLeaf = catalogIndexRoot(original, "Id");
    // One wrong tail has to give two separate reports, of the level it leads to and of the table
    // that owns the page, so the result is kept for both checks.
    const QStringList onForeignLeaf = faultsAfter({{root.number, foreignLeaf}});
    expect(onForeignLeaf, names.arg(root.number).arg(foreignLeaf)
                              + QStringLiteral(", a leaf, but the children its entries name are "
                                               "nodes$"));
    expect(onForeignLeaf, index
                              + QStringLiteral("page %1 is owned by page %2, expected page %3$")
                                    .arg(foreignLeaf)
                                    .arg(format::CatalogTdefPage)
                                    .arg(test::tableDefinitionPage(original, QStringLiteral("T"))));

    // The tails of the first two nodes swapped: the second node's new tail holds keys that sort
    // before its entries.
    expect(faultsAfter({{first.number, second.tail}, {second.number, first.tail}}),
           names.arg(second.number).arg(first.tail)
               + QStringLiteral(R"(, but the first entry below it, 7F [0-9A-F ]+ -> page \d+ )"
                                R"(row \d+, does not sort after the node's last entry, )"
                                R"(7F [0-9A-F ]+ -> page \d+ row \d+$)"));
}

// Byte flips on the index pages of an Access-made file and of a tree with nodes: the verification
// always returns (under the sanitizers: without a memory fault), and the undamaged pages still
// give it enough to report.
void IndexTest::damagedIndexPagesGiveFaultsNotCrashes()
{
    Bytes original = test::fixtureBytes(jetObjects);
    QVERIFY(!original.empty());
    // Small pages add a node and several leaves to the file, so that the flips below can also
    // strike child links, tails and shared prefixes.
    rebuildIdIndexAsTree(original, {3, true});
    std::vector<std::uint32_t> indexPages;
    for (std::uint32_t page = 0; page < original.size() / format::PageSize; ++page) {
        const auto type = test::pageOf(original, page)[format::OffsetPageType];
        if (type == std::uint8_t(format::PageType::IndexLeaf)
            || type == std::uint8_t(format::PageType::IndexNode))
            indexPages.push_back(page);
    }
    // The seed is fixed and the generator's sequence is laid down by the C++ standard, so a
    // variant that fails will fail again in the next run.
    std::mt19937 random(7);
    for (int variant = 0; variant < 300; ++variant) {
        Bytes damaged = original;
        // One to eight flips a variant, from a single wrong bit to damage on several pages at
        // once.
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
