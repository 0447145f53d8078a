// The reader refuses what is not a sound Jet 4.0 database with a jet::Error that says what and
// where, and never crashes, loops or runs away with memory on damaged input (run under ASan/UBSan).

#include "fixture_files.h"
#include "fixture_surgery.h"

#include "platform/jet/jet.h"

#include <QDir>
#include <QTest>

#include <random>

using namespace jet;
using jet::test::Bytes;

namespace {

// The lookups of definition, map and data pages go by this table, so the damage below hits pages
// that reading it needs.
const QString parameterTable = QStringLiteral("設定値");

// Opens the bytes and reads every user table, as a caller of the reader would.
void readEverything(const Bytes& bytes)
{
    const auto database = Database::fromBytes(bytes);
    for (const auto& name : database.userTables())
        database.readTable(name);
}

using Corruption = void (*)(Bytes&);

// Looks the page up in the bytes as they are now, so call it before the damage touches what leads
// to the table.
std::uint32_t tdefPage(const Bytes& bytes)
{
    return test::tableDefinitionPage(bytes, parameterTable);
}

// The array reference makes the literal fill the field exactly, closing NUL included: "Standard
// ACE DB" is 15 characters plus NUL. A literal of another length does not compile, so no stale
// tail of the old name can remain.
void setEngineName(Bytes& bytes, const char (&name)[format::EngineNameLength])
{
    std::copy(std::begin(name), std::end(name), bytes.begin() + format::OffsetEngineName);
}

std::uint32_t firstDataPage(const Bytes& bytes)
{
    return test::dataPages(bytes, parameterTable).front();
}

} // namespace

// QtTest stores column values as meta-types, and a function pointer has none until it is declared
// here.
Q_DECLARE_METATYPE(Corruption)

class ReaderErrorsTest : public QObject {
    Q_OBJECT

private slots:
    void refusesDamagedFile_data();
    void refusesDamagedFile();
    void survivesTruncation_data();
    void survivesTruncation();
    void survivesByteFlips_data();
    void survivesByteFlips();
};

// Each row pairs one kind of damage with a fragment of the message expected for it. The lambdas
// capture nothing and so convert to Corruption; the conversion is spelled out because the stream
// operator would otherwise deduce the lambda's own type, which does not match the column.
void ReaderErrorsTest::refusesDamagedFile_data()
{
    QTest::addColumn<Corruption>("corruption");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty file") << Corruption([](Bytes& b) { b.clear(); })
                                << QStringLiteral("less than one 4096-byte header page");
    QTest::newRow("random bytes") << Corruption([](Bytes& b) {
        std::mt19937 random(7);
        for (auto& byte : b)
            byte = static_cast<std::uint8_t>(random());
    }) << QStringLiteral("not a Jet database: page 0 offset 0");
    // The engine name stays as it was, so the version byte alone has to give the refusal.
    QTest::newRow("Jet 3") << Corruption([](Bytes& b) {
        b[format::OffsetVersion] = format::VersionJet3;
    }) << QStringLiteral("version byte 0x00 at offset 0x14 marks a Jet 3");
    QTest::newRow("ACE") << Corruption([](Bytes& b) {
        setEngineName(b, "Standard ACE DB");
        b[format::OffsetVersion] = 0x02;
    }) << QStringLiteral("marks an ACE");
    QTest::newRow("other engine") << Corruption([](Bytes& b) {
        setEngineName(b, "MSISAM Database");
    }) << QStringLiteral("engine name at offset 0x04 is \"MSISAM Database\"");
    // The key lies under the header mask. Written straight into the masked bytes, it would unmask
    // to some other value than the one the message quotes.
    QTest::newRow("encoded") << Corruption([](Bytes& b) {
        test::editMaskedHeader(b, [](MutableBytes header) {
            writeU32(header, format::OffsetDatabaseKey, 0x1234ABCD);
        });
    }) << QStringLiteral("encoded (database key 0x1234ABCD at offset 0x3E, expected 0)");
    QTest::newRow("truncated inside a table definition")
        << Corruption([](Bytes& b) { b.resize(std::size_t{tdefPage(b)} * format::PageSize + 100); })
        << QStringLiteral("is incomplete: the file ends 100 bytes into it");
    // The pointer holds the page in its upper 24 bits and the row in its low 8: 0x7FFFFF00 is page
    // 0x7FFFFF, or 8388607, row 0.
    QTest::newRow("page pointer out of range") << Corruption([](Bytes& b) {
        writeU32(test::pageOf(b, tdefPage(b)), format::OffsetTdefOwnedMap, 0x7FFFFF00);
    }) << QStringLiteral("page 8388607 lies outside the file");
    // A page that names itself as its successor is the shortest possible loop; without a check for
    // pages already seen, the reader would follow it forever.
    QTest::newRow("definition chain loops") << Corruption([](Bytes& b) {
        const auto page = tdefPage(b);
        writeU32(test::pageOf(b, page), format::OffsetTdefNextPage, page);
    }) << QStringLiteral("page chain loops back to page");
    // Rows fill a page from its end, so row 0 runs from its offset up to 0x1000. An offset of 5
    // puts its start inside the page header.
    QTest::newRow("row outside its page") << Corruption([](Bytes& b) {
        writeU16(test::pageOf(b, firstDataPage(b)), format::OffsetDataRowOffsets, 0x0005);
    }) << QStringLiteral("row 0 lies outside its page: it spans 0x05..0x1000");
    QTest::newRow("wrong page type")
        << Corruption([](Bytes& b) {
               test::pageOf(b, tdefPage(b))[format::OffsetPageType] =
                   static_cast<std::uint8_t>(format::PageType::IndexLeaf);
           })
        << QStringLiteral(
               "offset 0x00: expected page type 0x02 (table definition), found 0x04 (index leaf)");
    QTest::newRow("unknown usage-map type") << Corruption([](Bytes& b) {
        test::rowAt(b, test::ownedMapPointer(b, parameterTable))[format::OffsetUsageMapType] = 0x07;
    }) << QStringLiteral("map type 0x07, expected 0x00 (inline) or 0x01 (reference)");
    // Row 0 is flagged as a pointer to a row elsewhere, and its first four bytes then name the
    // same page and row 0. The OR keeps the row's position, so the pointer is read from the place
    // it is written to.
    QTest::newRow("overflow pointer to itself") << Corruption([](Bytes& b) {
        const auto page = firstDataPage(b);
        auto bytes = test::pageOf(b, page);
        writeU16(bytes, format::OffsetDataRowOffsets,
                 static_cast<std::uint16_t>(readU16(bytes, format::OffsetDataRowOffsets)
                                            | format::RowFlagOverflowPointer));
        writeU32(test::rowAt(b, page << format::RowPointerPageShift), 0,
                 page << format::RowPointerPageShift);
    }) << QStringLiteral("which was already reached");
    QTest::newRow("variable offsets out of order") << Corruption([](Bytes& b) {
        auto row = test::rowAt(b, firstDataPage(b) << format::RowPointerPageShift);
        // Var offset 0 sits just before the var count and the one-byte null mask.
        writeU16(row, row.size() - 1 - format::RowVarCountSize - format::RowVarOffsetSize, 0xFFF);
    }) << QStringLiteral("variable-column offset 0 is 0x0FFF");
}

// Passes only when a jet::Error carries the expected fragment; another exception type is not
// caught here.
void ReaderErrorsTest::refusesDamagedFile()
{
    QFETCH(Corruption, corruption);
    QFETCH(QString, message);
    auto bytes = test::fixtureBytes(QStringLiteral("paramfile/full-read.mdb"));
    // Empty bytes would let the "empty file" row pass for the wrong reason and send the other
    // corruptions past the end.
    QVERIFY(!bytes.empty());
    corruption(bytes);
    try {
        readEverything(bytes);
        QFAIL("the damaged file was accepted");
    } catch (const Error& error) {
        QVERIFY2(QString::fromStdString(error.what()).contains(message), error.what());
    }
}

namespace {

QStringList allFixtures()
{
    QStringList paths;
    for (const auto* folder : {"jet4", "paramfile"}) {
        const QDir dir(test::fixturePath(QString::fromLatin1(folder)));
        // Sorting by name keeps the order of the test rows the same from run to run.
        for (const auto& name : dir.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name))
            paths.append(QString::fromLatin1(folder) + u'/' + name);
    }
    return paths;
}

// Outcome of reading damaged bytes: refused or read; anything else fails the test by crashing it.
bool readOrRefused(const Bytes& bytes)
{
    try {
        readEverything(bytes);
    } catch (const Error&) {
    }
    // True for both outcomes, so the QVERIFY around a call cannot fail by itself. Exceptions other
    // than jet::Error leave the function and fail the test.
    return true;
}

} // namespace

void ReaderErrorsTest::survivesTruncation_data()
{
    QTest::addColumn<QString>("fixture");
    const auto fixtures = allFixtures();
    QVERIFY(!fixtures.isEmpty());
    for (const auto& fixture : fixtures)
        QTest::newRow(qPrintable(fixture)) << fixture;
}

void ReaderErrorsTest::survivesTruncation()
{
    QFETCH(QString, fixture);
    const auto original = test::fixtureBytes(fixture);
    QVERIFY(!original.empty());
    const std::size_t size = original.size();
    const std::size_t page = format::PageSize;
    // Cuts on, just before and just after page boundaries, then further in and near the end. The
    // list presumes a fixture longer than 3 * 4096 + 7 = 12295 bytes, since the copy below takes
    // that many from it.
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, page - 1, page, page + 1,
                                     3 * page, 3 * page + 7, size / 2, size - page, size - 1}) {
        const Bytes truncated(original.begin(), original.begin() + static_cast<long>(length));
        QVERIFY(readOrRefused(truncated));
    }
}

void ReaderErrorsTest::survivesByteFlips_data()
{
    survivesTruncation_data();
}

// Seeded, so a failure repeats; the flips land on the pages the reader visits.
void ReaderErrorsTest::survivesByteFlips()
{
    QFETCH(QString, fixture);
    const auto original = test::fixtureBytes(fixture);
    QVERIFY(!original.empty());
    // Taken from the undamaged file, and must not be empty because the draw below divides by its
    // size.
    const auto pages = test::visitedPages(original);
    // The explicit hash seed 1 keeps the numbers independent of Qt's per-process hash seed, while
    // each fixture name still gets a sequence of its own.
    std::mt19937 random(static_cast<unsigned>(qHash(fixture, 1)));
    constexpr int variants = 150;
    for (int variant = 0; variant < variants; ++variant) {
        // A fresh copy for each variant, so damage does not pile up and one variant holds 1 to 12
        // flips.
        Bytes damaged = original;
        const auto flips = 1 + random() % 12;
        for (unsigned i = 0; i < flips; ++i) {
            const auto pageNumber = pages[random() % pages.size()];
            const auto offset =
                std::size_t{pageNumber} * format::PageSize + random() % format::PageSize;
            // Flips one bit of the byte. Two flips that meet on the same bit cancel out.
            damaged[offset] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        }
        QVERIFY(readOrRefused(damaged));
    }
}

QTEST_GUILESS_MAIN(ReaderErrorsTest)
#include "tst_jet_reader_errors.moc"
