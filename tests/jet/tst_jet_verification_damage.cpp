// One damage of each kind the verification looks for, made in files of three engines (Access,
// Jackcess, an independent writer) and in one the engine writes: each sound file verifies clean,
// and each damage is found and named by table, page and field.

#include "fixture_files.h"
#include "fixture_surgery.h"

#include "data_page.h"
#include "index_definition.h"
#include "platform/jet/jet.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace jet;
using jet::test::Bytes;

namespace {

// A damage returns false when the file holds nothing it can reach.
using Damage = bool (*)(Bytes&);

// One input of the test. `name` appears only in failure messages; `bytes` stays unchanged, because
// the test damages a copy.
struct SoundFile {
    QString name;
    Bytes bytes;
};

// Builds the database wholly in memory and never touches the disk. Its table has the name 設定値,
// which the "variable-column offset" damage looks up, so renaming it here takes this file out of
// that case's reach.
Bytes writtenFile()
{
    NewDatabase database;
    NewTable& table = database.createTable(QStringLiteral("設定値"),
                                           {{QStringLiteral("機能"), FieldType::Text, 20},
                                            {QStringLiteral("ﾊﾟﾗﾒｰﾀ"), FieldType::Long},
                                            {QStringLiteral("名称"), FieldType::Text, 50}});
    for (std::int32_t row = 0; row < 300; ++row)
        table.append({QStringLiteral("F%1").arg(row), row, QStringLiteral("名称%1").arg(row)});
    return database.fileBytes();
}

// Reads the fixtures and builds our own file anew on each call, so one data row of the test cannot
// pass damage on to the next.
std::vector<SoundFile> soundFiles()
{
    std::vector<SoundFile> files;
    for (const char* fixture : {"jet4/empty-v2000.mdb", "jet4/dates-v2000.mdb",
                                "jackcess/three-level-min.mdb", "paramfile/full-read.mdb"})
        files.push_back(
            {QString::fromLatin1(fixture), test::fixtureBytes(QString::fromLatin1(fixture))});
    files.push_back({QStringLiteral("a file we write"), writtenFile()});
    return files;
}

// Goes from the catalog's definition to its usage map of owned pages and takes the first page
// listed. The map must list at least one page, since `front()` on an empty list is undefined.
std::uint32_t firstCatalogDataPage(const Bytes& bytes)
{
    return readUsageMap(PageFile(bytes),
                        readTableDefinition(PageFile(bytes), format::CatalogTdefPage).ownedPagesMap)
        .front();
}

// Searches every table, system tables included, because a damage asks for MSysACEs. The comparison
// is case-sensitive, and a missing name throws instead of returning a page number that could be
// mistaken for a real one.
std::uint32_t definitionPage(const Bytes& bytes, const QString& table)
{
    for (const CatalogTable& entry : readAllTables(PageFile(bytes))) {
        if (entry.name == table)
            return entry.definitionPage;
    }
    throw Error("no table " + table.toStdString());
}

// The descriptor of the catalog's column `name` on its definition page.
MutableBytes catalogColumnDescriptor(Bytes& bytes, const QString& name)
{
    // The result is a view into `bytes`, so writing to it changes the file itself. It must not be
    // used after the vector is resized.
    test::TdefSurgery catalog(bytes, format::CatalogTdefPage);
    return test::pageOf(bytes, format::CatalogTdefPage)
        .subspan(catalog.descriptorAt(catalog.find(name)), format::ColumnDescriptorSize);
}

// The first live row of the table's first data page.
MutableBytes firstRow(Bytes& bytes, std::uint32_t tdefPage)
{
    const PageFile file(bytes);
    const std::uint32_t number =
        readUsageMap(file, readTableDefinition(file, tdefPage).ownedPagesMap).front();
    const DataPage page(file, number);
    // Deleted rows keep their place in the row-offset table, so the search steps over them. It has
    // no upper bound and relies on the page holding a live row.
    std::uint32_t row = 0;
    while (page.row(row).isDeleted())
        ++row;
    // A row pointer holds the page number above the row number: with a shift of 8, page 3 row 2
    // gives 0x302.
    return test::rowAt(bytes, number << format::RowPointerPageShift | row);
}

// The long-value field of the catalog's first row that has one in LvProp (the database's
// properties), or an empty span.
MutableBytes catalogPropertyField(Bytes& bytes)
{
    const PageFile file(bytes);
    const TableDefinition catalog = readTableDefinition(file, format::CatalogTdefPage);
    // The result is dereferenced below without a check for `end()`, so the catalog must have a
    // column of this name.
    const auto property =
        std::ranges::find(catalog.columns, QStringLiteral("LvProp"), &ColumnDefinition::name);
    // Walks the catalog's pages in map order and their rows in page order, so repeated calls on
    // the same bytes give the same field.
    for (const std::uint32_t number : readUsageMap(file, catalog.ownedPagesMap)) {
        const DataPage page(file, number);
        for (std::uint32_t row = 0; row < page.rowCount(); ++row) {
            if (page.row(row).isDeleted())
                continue;
            auto field =
                test::variableField(test::rowAt(bytes, number << format::RowPointerPageShift | row),
                                    property->varIndex);
            if (!field.empty())
                return field;
        }
    }
    return {};
}

// The index definition of `index` on the table defined on `tdefPage`, in the file.
MutableBytes realIndexDefinition(Bytes& bytes, std::uint32_t tdefPage, const QString& index)
{
    // The position in `indexes` also serves as the position of the record on the page, so the list
    // must keep the order of the file. Index 2, for example, starts two record sizes past
    // `indexSectionOffset`.
    const PageFile file(bytes);
    const TableDefinition table = readTableDefinition(file, tdefPage);
    const std::vector<IndexDefinition> indexes = readIndexDefinitions(file, table);
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        if (indexes[i].name == index)
            return test::pageOf(bytes, tdefPage)
                .subspan(table.indexSectionOffset + i * format::RealIndexDefinitionSize,
                         format::RealIndexDefinitionSize);
    }
    throw Error("no index " + index.toStdString());
}

} // namespace

// QTest can store a function pointer in a data column only once its type is a declared metatype,
// and the macro has to stand outside any namespace. The captureless lambdas below are converted by
// `Damage(...)`.
Q_DECLARE_METATYPE(Damage)

class VerificationDamageTest : public QObject {
    Q_OBJECT

private slots:
    void everyKindOfDamageIsFound_data();
    void everyKindOfDamageIsFound();
};

// Each row pairs one damage with the fault line it must cause. The patterns run from ^ to $, so a
// change in the wording of a message fails here too.
void VerificationDamageTest::everyKindOfDamageIsFound_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("fault"); // a pattern one whole fault line must match
    // Only the recorded number grows by 100. Rows and row-offset table stay put, so the gap
    // between them no longer agrees with it.
    QTest::newRow("free space of a data page") << Damage([](Bytes& bytes) {
        auto page = test::pageOf(bytes, firstCatalogDataPage(bytes));
        writeU16(page, format::OffsetDataFreeSpace,
                 static_cast<std::uint16_t>(readU16(page, format::OffsetDataFreeSpace) + 100));
        return true;
    }) << R"(^table "MSysObjects": page \d+ records \d+ bytes free, but \d+ lie between its row-offset table and its rows$)";
    // A page has 4096 bytes; without its last 100 the file ends 4096 - 100 = 3996 bytes into the
    // page, the number in the pattern.
    QTest::newRow("a file cut short inside its last page") << Damage([](Bytes& bytes) {
        bytes.resize(bytes.size() - 100);
        return true;
    }) << R"(^page \d+ is incomplete: the file ends 3996 bytes into it$)";
    // Owner, a binary column no index uses, holds a few bytes in every catalog row.
    QTest::newRow("a variable column's type changed to date") << Damage([](Bytes& bytes) {
        // The length stays at 510, which contradicts the 8 bytes of a date, so the definition
        // alone gives the fault away before any row is read.
        catalogColumnDescriptor(bytes, QStringLiteral("Owner"))[format::OffsetColumnType] =
            static_cast<std::uint8_t>(format::ColumnType::DateTime);
        return true;
    }) << R"(^table "MSysObjects": table definition at page 2: column 6 "Owner": type 0x08 takes 8 bytes, but the descriptor gives 510$)";
    QTest::newRow("a variable column's type and length changed to date") << Damage([](Bytes&
                                                                                          bytes) {
        // With type and length changed together the descriptor agrees with itself, so the fault
        // can only show up in the rows, whose values are not 8 bytes long.
        auto descriptor = catalogColumnDescriptor(bytes, QStringLiteral("Owner"));
        descriptor[format::OffsetColumnType] =
            static_cast<std::uint8_t>(format::ColumnType::DateTime);
        writeU16(descriptor, format::OffsetColumnLength, 8);
        return true;
    }) << R"(^table "MSysObjects": page \d+ row \d+: column 6 "Owner": its value has \d+ bytes, but a value of type 0x08 takes 8$)";
    // The descriptor counts bytes and the message counts characters: 4 bytes at two bytes a
    // character leave room for 2.
    QTest::newRow("a text column shortened below its values") << Damage([](Bytes& bytes) {
        writeU16(catalogColumnDescriptor(bytes, QStringLiteral("Name")), format::OffsetColumnLength,
                 4);
        return true;
    }) << R"(^table "MSysObjects": page \d+ row \d+: column 2 "Name": its text has \d+ characters, but the column holds at most 2$)";
    // Moving the offset by 2 puts the value at 0x1E. Its 4 bytes then end at 0x22, beyond the
    // start of the variable data at 0x20; before the move they ended exactly there.
    QTest::newRow("a fixed column's offset") << Damage([](Bytes& bytes) {
        auto descriptor = catalogColumnDescriptor(bytes, QStringLiteral("Flags"));
        writeU16(
            descriptor, format::OffsetColumnFixedOffset,
            static_cast<std::uint16_t>(readU16(descriptor, format::OffsetColumnFixedOffset) + 2));
        return true;
    }) << R"(^table "MSysObjects": page \d+ row \d+: column 7 "Flags": its value at 0x1E \(4 bytes\) runs into the variable data, which starts at 0x20$)";
    QTest::newRow("a null-mask bit") << Damage([](Bytes& bytes) {
        auto row = firstRow(bytes, format::CatalogTdefPage);
        const std::size_t owner = 6; // Owner's column number, its bit in the mask
        // The mask takes one bit per column, rounded up to whole bytes, at the very end of the
        // row: 17 columns need (17 + 7) / 8 = 3 bytes. Column 6 is bit 6 of the first, and
        // clearing it means NULL while the value's bytes remain.
        const std::size_t maskSize = (readU16(row, format::OffsetRowColumnCount) + 7u) / 8u;
        row[row.size() - maskSize + owner / 8] &= static_cast<std::uint8_t>(~(1u << (owner % 8)));
        return true;
    }) << R"(^table "MSysObjects": page \d+ row \d+: column 6 "Owner": NULL in the null mask, but it holds \d+ bytes$)";
    // The parameter table has no index, so only the check of every column reads its rows.
    QTest::newRow("a variable-column offset") << Damage([](Bytes& bytes) {
        const std::vector<CatalogTable> tables = readUserTables(PageFile(bytes));
        const auto table = std::ranges::find(tables, QStringLiteral("設定値"), &CatalogTable::name);
        // Only files with the parameter table can take this damage; for the others the test moves
        // on.
        if (table == tables.end())
            return false;
        auto row = firstRow(bytes, table->definitionPage);
        const std::size_t maskSize = (readU16(row, format::OffsetRowColumnCount) + 7u) / 8u;
        // The variable-column count stands just before the null mask, and the offsets run
        // backwards from it. Offset 0 is the entry next to the count, so two entries back is
        // offset 1, the one the message names.
        const std::size_t varCountAt = row.size() - maskSize - format::RowVarCountSize;
        writeU16(row, varCountAt - 2 * format::RowVarOffsetSize, 0x0FFF);
        return true;
    }) << R"(^table "設定値": page \d+ row \d+: variable-column offset 1 is 0x0FFF, expected 0x[0-9A-F]+\.\.0x[0-9A-F]+$)";
    // The database's properties are a long value of the catalog's row for it.
    QTest::newRow("the length of a long value") << Damage([](Bytes& bytes) {
        auto field = catalogPropertyField(bytes);
        if (field.empty())
            return false;
        // Flipping the lowest bit changes the recorded length by exactly one, up if it was even
        // and down if it was odd, so it can never still match the stored data.
        field[format::OffsetLongValueLength] ^= 0x01;
        return true;
    }) << R"(^table "MSysObjects": page \d+ row \d+: column 14 "LvProp": the field records \d+ bytes, but [^:]+ holds \d+$)";
    QTest::newRow("a long-value pointer past the end of the file") << Damage([](Bytes& bytes) {
        auto field = catalogPropertyField(bytes);
        // An inline value lies in the field itself and has no page pointer to damage, so such a
        // file is passed over.
        if (field.empty() || (field[format::OffsetLongValueFlags] & format::LongValueInline) != 0)
            return false;
        // Shifted right by 8, 0xFFFFFF00 gives page 0xFFFFFF, or 16777215, and row 0.
        writeU32(field, format::OffsetLongValuePointer, 0xFFFFFF00);
        return true;
    }) << R"(^table "MSysObjects": page \d+ row \d+: column 14 "LvProp": page 16777215 lies outside the file, which has \d+ pages$)";
    QTest::newRow("a table definition marked free") << Damage([](Bytes& bytes) {
        test::markInGlobalMap(bytes, format::CatalogTdefPage, test::PageUse::Free);
        return true;
    }) << R"(^table "MSysObjects": page 2 holds its definition, but the global usage map has it free$)";
    QTest::newRow("a usage map marked free") << Damage([](Bytes& bytes) {
        // `ownedPagesMap` is a row pointer, so the shift drops the row number and leaves the page
        // that holds the map.
        const auto map =
            readTableDefinition(PageFile(bytes), format::CatalogTdefPage).ownedPagesMap;
        test::markInGlobalMap(bytes, map >> format::RowPointerPageShift, test::PageUse::Free);
        return true;
    }) << R"(^table "MSysObjects": page \d+ holds its usage maps, but the global usage map has it free$)";
    QTest::newRow("a long-value page marked free") << Damage([](Bytes& bytes) {
        const auto field = catalogPropertyField(bytes);
        if (field.empty() || (field[format::OffsetLongValueFlags] & format::LongValueInline) != 0)
            return false;
        test::markInGlobalMap(
            bytes, readU32(field, format::OffsetLongValuePointer) >> format::RowPointerPageShift,
            test::PageUse::Free);
        return true;
    }) << R"(^table "MSysObjects": page \d+ holds its long values, but the global usage map has it free$)";
    QTest::newRow("a table definition in use that no table reaches") << Damage([](Bytes& bytes) {
        // The page is added before any span is taken, because growing the vector may move its
        // storage and leave earlier spans dangling.
        const std::uint32_t copy = test::appendPage(bytes);
        const auto catalog = test::pageOf(bytes, format::CatalogTdefPage);
        std::copy(catalog.begin(), catalog.end(), test::pageOf(bytes, copy).begin());
        // The fault is about a page that is in use, so the copy has to be marked so in the global
        // map.
        test::markInGlobalMap(bytes, copy, test::PageUse::InUse);
        return true;
    }) << R"(^page \d+ is in use and holds a table definition, but no table reaches it$)";
    // The access entries of one object share their object's Id.
    QTest::newRow("an index whose keys repeat marked unique") << Damage([](Bytes& bytes) {
        const std::uint32_t aces = definitionPage(bytes, QStringLiteral("MSysACEs"));
        // Sets the one flag and keeps the others. The entries themselves are untouched; only the
        // claim that their keys are unique is false.
        realIndexDefinition(bytes, aces,
                            QStringLiteral("ObjectId"))[format::OffsetRealIndexFlags] |=
            format::IndexFlagUnique;
        return true;
    }) << R"(^table "MSysACEs", index "ObjectId": the entries for page \d+ row \d+ and page \d+ row \d+ share the key 7F [0-9A-F ]+, but the index is unique$)";
}

// Each file must verify clean before it is damaged, so a fault found afterwards comes from the
// damage and not from the file.
void VerificationDamageTest::everyKindOfDamageIsFound()
{
    QFETCH(Damage, damage);
    QFETCH(QString, fault);
    const QRegularExpression pattern(fault);
    // Misses are collected instead of ending the loop, so one run names every file in which the
    // damage went unnoticed.
    QStringList missed;
    QStringList reached; // the files the damage could be made in
    for (const SoundFile& sound : soundFiles()) {
        QVERIFY2(!sound.bytes.empty(), qPrintable(sound.name));
        QCOMPARE(verifyDatabase(sound.bytes).faultLines(), QStringList{});
        Bytes damaged = sound.bytes;
        if (!damage(damaged))
            continue;
        reached.append(sound.name);
        const QStringList faults = verifyDatabase(damaged).faultLines();
        // One matching line is enough, since a single damage may cause further faults.
        if (faults.indexOf(pattern) < 0)
            missed.append(sound.name + QStringLiteral(": ") + faults.join(QStringLiteral("; ")));
    }
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u'\n')));
    // Without this check a damage that no file could take would pass without having tested
    // anything.
    QVERIFY(!reached.isEmpty());
}

// The tests need no window system, so the guiless main runs them on a plain QCoreApplication.
QTEST_GUILESS_MAIN(VerificationDamageTest)
#include "tst_jet_verification_damage.moc"
