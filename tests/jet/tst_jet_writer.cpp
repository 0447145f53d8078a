// The writer against three independent readers: files the engine creates are read back by
// mdbtools, by mdb-reader and by the engine's own reader, and must give the rows that went in,
// NULL and the empty text kept apart wherever the reader can tell them apart.

#include "catalog_index_entries.h"
#include "fixture_files.h"
#include "support/external_readers.h"

#include "store/param_file_format.h"

#include "byte_codec.h"
#include "format.h"
#include "header_mask.h"
#include "index_keys.h"
#include "index_lookup.h"
#include "platform/jet/jet.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using Rows = std::vector<jet::Row>;
// QTest columns and QFETCH need these types as metatypes. The macros must stand at global scope,
// which is why `Rows` is declared outside the anonymous namespace.
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(jet::Row)
Q_DECLARE_METATYPE(std::vector<jet::FieldDef>)

namespace {

namespace format = jet::format;

const QString& tableName = tandrel::param_file::kTable;

const std::vector<jet::FieldDef>& parameterFields()
{
    return tandrel::param_file::fields();
}

// The fixture's text form has one way to write both NULL and the empty text, and this reads it as
// NULL. Rows from the fixture therefore never hold an empty text; `nullAndEmptyRows` covers that.
jet::Value textOrNull(const QString& text)
{
    return text.isEmpty() ? jet::Value{jet::Null{}} : jet::Value{text};
}

// The rows of the shared fixture, whose columns are: number, link range, value, station, group,
// name, read code, write code; an empty column is a NULL field.
Rows fullReadRows()
{
    QFile file(QStringLiteral(TANDREL_FIXTURES_DIR "/paramfile/full-read.rows.tsv"));
    // A fixture that cannot be opened gives no rows instead of an error.
    // `sameRowsAsAnotherJetWriter` notices, as it expects 195.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    Rows rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        // Empty columns must be kept here, or the positions after them would shift; only empty
        // lines are dropped above.
        const QStringList c = line.split(u'\t');
        // Puts the fixture's columns into the table's field order: group (4) comes first, then
        // number (0), name (5), the read and write codes (6, 7), link range (1), station (3) and
        // value (2).
        rows.push_back({textOrNull(c[4]), c[0].toInt(), textOrNull(c[5]), textOrNull(c[6]),
                        textOrNull(c[7]), textOrNull(c[1]), textOrNull(c[3]), textOrNull(c[2])});
    }
    return rows;
}

// Text of exactly `size` characters that starts with `number`, so every row differs.
QString fullText(int number, int size, QChar fill)
{
    // Pads on the right and, because of the last argument, also cuts: size 6 with fill F turns 12
    // into "12FFFF", and size 2 would turn 123 into "12".
    QString text = QString::number(number);
    return text.leftJustified(size, fill, true);
}

// Fills each text field to its declared size, 84 characters a row, so a few hundred rows need
// several data pages. The numbers start below zero: -7, 993, 1993 and so on.
Rows fullRows(int count)
{
    Rows rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({fullText(i, 20, u'機'), i * 1000 - 7, fullText(i, 50, u'ﾊ'),
                        fullText(i % 100, 2, u'0'), fullText(i % 100, 2, u'8'),
                        fullText(i % 10, 2, u'9'), QStringLiteral("01"), fullText(i, 6, u'F')});
    }
    return rows;
}

Rows nullAndEmptyRows()
{
    // A null QString is still a text to the variant, so `empty` is the empty text and only
    // `jet::Null` is NULL. The rows mix the two in every text field, so a writer that confuses
    // them is caught.
    const jet::Value null = jet::Null{};
    const jet::Value empty = QString();
    return {{null, null, null, null, null, null, null, null},
            {empty, 0, empty, empty, empty, empty, empty, empty},
            {empty, null, null, empty, null, empty, null, empty},
            {null, -1, empty, null, empty, null, empty, null},
            {QStringLiteral("x"), 2147483647, empty, QStringLiteral("y"), null, QStringLiteral(""),
             QStringLiteral("01"), null},
            {null, std::int32_t{-2147483647 - 1}, QStringLiteral("last"), null, null, null, null,
             QStringLiteral("0")}};
}

// Half-width katakana, loose sound marks and full-width digits stand next to kanji. The second
// row's first text fills its 20 characters exactly. Ä and € do not exist in code page 932, so a
// detour through that code page would lose them.
Rows japaneseRows()
{
    return {{QStringLiteral("基本機能"), 0, QStringLiteral("ﾄﾙｸﾌﾞｰｽﾄ"), QStringLiteral("00"),
             QStringLiteral("80"), QStringLiteral("0"), QStringLiteral("01"),
             QStringLiteral("A5CD")},
            {QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ"), 1, QStringLiteral("上限周波数（Ｈｚ）～ｰ"),
             QStringLiteral("ﾞﾟ"), QStringLiteral("ｰ｡"), QStringLiteral("9"), QStringLiteral("局"),
             QStringLiteral("値ｾｯﾃｲ")},
            {QStringLiteral("運転モード選択"), 79, QStringLiteral("①②③ ÄÖÜ ß € ♪"),
             QStringLiteral("４Ｆ"), QStringLiteral("ＣＦ"), QStringLiteral("3"),
             QStringLiteral("０１"), QStringLiteral("ﾃｷｽﾄ")}};
}

// A value as text for comparisons and messages: NULL, 'text' or a number.
QString describe(const jet::Value& value)
{
    // The quotes keep a text that reads NULL or 5 apart from a real NULL or a number, and the
    // empty text shows as ''. A 64-bit number falls through to "<other type>", so it never equals
    // a 32-bit one.
    if (std::holds_alternative<jet::Null>(value))
        return QStringLiteral("NULL");
    if (const auto* text = std::get_if<QString>(&value))
        return u'\'' + *text + u'\'';
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return QString::number(*number);
    return QStringLiteral("<other type>");
}

// Must give the same strings as the overload for `jet::Value`, since rows from the JSON reader are
// compared with the rows that went in by this text alone.
QString describe(const QJsonValue& value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    if (value.isString())
        return u'\'' + value.toString() + u'\'';
    if (value.isDouble())
        return QString::number(value.toInteger());
    return QStringLiteral("<other type>");
}

// Takes rows of either value type; overload resolution picks the matching `describe`. One line per
// row lets a failing comparison point to the first row that differs.
template <typename RowList> QStringList describeRows(const RowList& rows)
{
    QStringList lines;
    for (const auto& row : rows) {
        QStringList values;
        for (const auto& value : row)
            values.append(describe(value));
        lines.append(values.join(u'|'));
    }
    return lines;
}

// How mdb-export prints a row: NULL and the empty text both as an empty field.
QStringList exportedRow(const jet::Row& row)
{
    // Numbers are tested first, then text; whatever is left, NULL included, becomes an empty
    // field.
    QStringList fields;
    for (const jet::Value& value : row) {
        if (const auto* number = std::get_if<std::int32_t>(&value))
            fields.append(QString::number(*number));
        else if (const auto* text = std::get_if<QString>(&value))
            fields.append(*text);
        else
            fields.append(QString());
    }
    return fields;
}

// The file lies in `dir` and disappears with it, so the caller must keep `dir` alive while it uses
// the path. The file name is fixed, so one directory serves for one file.
QString writeParameterFile(const QTemporaryDir& dir, const Rows& rows)
{
    jet::NewDatabase database;
    jet::NewTable& table = database.createTable(tableName, parameterFields());
    for (const jet::Row& row : rows)
        table.append(row);
    const QString path = dir.filePath(QStringLiteral("written.mdb"));
    database.write(path);
    return path;
}

// Returns an empty vector when the file cannot be opened; callers find out through their own
// checks of the content.
std::vector<std::uint8_t> fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray contents = file.readAll();
    return {contents.begin(), contents.end()};
}

// Turns the expected exception into its message, and no exception into an empty string. Callers
// look for a fragment in the result, so work that wrongly succeeds fails their check. Exceptions
// other than `jet::Error` pass through and are not taken for a refusal.
QString refusal(const std::function<void()>& work)
{
    try {
        work();
    } catch (const jet::Error& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

} // namespace

// Each slot ending in `_data` fills the table for the slot of the same name, which QTest then runs
// once per row.
class TestJetWriter : public QObject {
    Q_OBJECT

private slots:
    void externalReadersAgree_data();
    void externalReadersAgree();
    void ownReaderAgrees_data();
    void ownReaderAgrees();
    void sameRowsAsAnotherJetWriter();
    void twoTablesShareTheCatalog();
    void pageBookkeepingIsExact_data();
    void pageBookkeepingIsExact();
    void headerCarriesTheLocale();
    void filesVerifyCleanAndIndexesFindEveryObject_data();
    void filesVerifyCleanAndIndexesFindEveryObject();
    void catalogKeysAreJetsOwn_data();
    void catalogKeysAreJetsOwn();
    void badRowsAreRefusedAndLeftOut_data();
    void badRowsAreRefusedAndLeftOut();
    void badDefinitionsAreRefused_data();
    void badDefinitionsAreRefused();
    void writeFailureNamesThePath();
    void databaseBeyondItsUsageMapsIsRefused();

private:
    void addRowSets();
};

// Shared by four tests, so a row set added here is checked by the outside readers, by our own
// reader, in the page bookkeeping and in the verification.
void TestJetWriter::addRowSets()
{
    QTest::addColumn<Rows>("rows");
    // A table without rows must still be a complete table that every reader can open.
    QTest::newRow("empty table") << Rows{};
    QTest::newRow("195 rows of a full read") << fullReadRows();
    QTest::newRow("310 rows, every text full") << fullRows(310);
    QTest::newRow("nulls and empty texts") << nullAndEmptyRows();
    QTest::newRow("Japanese and half-width katakana") << japaneseRows();
}

void TestJetWriter::externalReadersAgree_data()
{
    addRowSets();
}

// Checks names, schema and rows through mdbtools first and mdb-reader second. Only the second
// tells NULL from the empty text, so the two comparisons use different forms of the expected rows.
void TestJetWriter::externalReadersAgree()
{
    QFETCH(Rows, rows);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeParameterFile(dir, rows);
    try {
        QCOMPARE(tandrel::test::mdbVersion(path), QStringLiteral("JET4"));
        QCOMPARE(tandrel::test::mdbTables(path), QStringList{tableName});

        const QString schema = tandrel::test::mdbSchema(path, tableName);
        // The lines are matched with the three tabs that mdbtools puts between name and type. They
        // are UTF-8 literals and have to be converted before the search.
        for (const char* line :
             {"[機能]\t\t\tText (20)", "[ﾊﾟﾗﾒｰﾀ]\t\t\tLong Integer", "[名称]\t\t\tText (50)",
              "[読出]\t\t\tText (2)", "[書込]\t\t\tText (2)", "[ﾘﾝｸﾊﾟﾗﾒｰﾀ]\t\t\tText (2)",
              "[局番]\t\t\tText (2)", "[設定値]\t\t\tText (6)"})
            QVERIFY2(schema.contains(QString::fromUtf8(line)), qPrintable(schema));

        const QList<QStringList> exported = tandrel::test::mdbExport(path, tableName);
        // The export starts with a header line, so row i of the input is line i + 1 of the export.
        QCOMPARE(exported.size(), qsizetype(rows.size() + 1));
        QStringList header;
        for (const jet::FieldDef& field : parameterFields())
            header.append(field.name);
        QCOMPARE(exported.front(), header);
        for (std::size_t i = 0; i < rows.size(); ++i)
            QCOMPARE(exported[qsizetype(i + 1)], exportedRow(rows[i]));

        const tandrel::test::MdbReaderTable read = tandrel::test::mdbReaderTable(path, tableName);
        QCOMPARE(read.tables, QStringList{tableName});
        QCOMPARE(read.rowCount, int(rows.size()));
        QCOMPARE(read.columns.size(), qsizetype(8));
        QCOMPARE(read.columns[1].type, QStringLiteral("long"));
        QCOMPARE(read.columns[2].type, QStringLiteral("text"));
        // mdb-reader gives the size in bytes: 50 characters at two bytes each make 100.
        QCOMPARE(read.columns[2].size, 100);
        QCOMPARE(describeRows(read.rows), describeRows(rows));
    } catch (const tandrel::test::ExternalReaderError& error) {
        // An outside reader that fails reports by exception; catching it here turns it into an
        // ordinary failure with the reader's message.
        QFAIL(error.what());
    }
}

void TestJetWriter::ownReaderAgrees_data()
{
    addRowSets();
}

void TestJetWriter::ownReaderAgrees()
{
    QFETCH(Rows, rows);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // `dir` is declared before the database, so it is destroyed after it and the file stays in
    // place while the database is read.
    const jet::Database database = jet::Database::open(writeParameterFile(dir, rows));
    QCOMPARE(database.userTables(), QStringList{tableName});
    const jet::Table table = database.readTable(tableName);
    QCOMPARE(table.fields.size(), parameterFields().size());
    // Compares the definition as well as the rows: a wrong size or type could go unnoticed as long
    // as the values happen to fit.
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        QCOMPARE(table.fields[i].name, parameterFields()[i].name);
        QCOMPARE(table.fields[i].type, parameterFields()[i].type);
        QCOMPARE(table.fields[i].size, parameterFields()[i].size);
    }
    QCOMPARE(describeRows(table.rows), describeRows(rows));
}

void TestJetWriter::sameRowsAsAnotherJetWriter()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Rows rows = fullReadRows();
    // Stops here if the fixture's text form was not read in full, before the difference shows up
    // as a puzzling mismatch of rows.
    QCOMPARE(rows.size(), std::size_t{195});
    // Both files go through the same reader, so a difference must come from what the two writers
    // stored.
    const jet::Table ours = jet::Database::open(writeParameterFile(dir, rows)).readTable(tableName);
    const jet::Table theirs =
        jet::Database::open(QStringLiteral(TANDREL_FIXTURES_DIR "/paramfile/full-read.mdb"))
            .readTable(tableName);
    QCOMPARE(describeRows(ours.rows), describeRows(theirs.rows));
}

void TestJetWriter::twoTablesShareTheCatalog()
{
    const std::vector<jet::FieldDef> otherFields{
        {QStringLiteral("Code"), jet::FieldType::Long, 0},
        {QStringLiteral("Label"), jet::FieldType::Text, 5}};
    const Rows otherRows{{7, QStringLiteral("seven")}, {jet::Null{}, QString()}};
    jet::NewDatabase database;
    // `other` is used again after the second `createTable`, so creating a table must leave
    // references to earlier ones valid.
    jet::NewTable& other = database.createTable(QStringLiteral("Codes2"), otherFields);
    jet::NewTable& parameters = database.createTable(tableName, parameterFields());
    // Rows are appended only after both tables exist, so they have to reach the right table
    // whatever the order of creation.
    for (const jet::Row& row : otherRows)
        other.append(row);
    for (const jet::Row& row : japaneseRows())
        parameters.append(row);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("two.mdb"));
    database.write(path);

    try {
        // The list is compared in order: Codes2 comes first, as it was created first.
        QCOMPARE(tandrel::test::mdbTables(path),
                 (QStringList{QStringLiteral("Codes2"), tableName}));
        QCOMPARE(describeRows(tandrel::test::mdbReaderTable(path, QStringLiteral("Codes2")).rows),
                 describeRows(otherRows));
    } catch (const tandrel::test::ExternalReaderError& error) {
        QFAIL(error.what());
    }
    const jet::Database read = jet::Database::open(path);
    // The table was created as "Codes2", so this also checks that names are found regardless of
    // case.
    QCOMPARE(describeRows(read.readTable(QStringLiteral("codes2")).rows), describeRows(otherRows));
    QCOMPARE(describeRows(read.readTable(tableName).rows), describeRows(japaneseRows()));
    QCOMPARE(jet::verifyDatabase(path).faultLines(), QStringList{});
}

void TestJetWriter::pageBookkeepingIsExact_data()
{
    addRowSets();
}

// Jet reuses whatever the maps call free, so the global map, each data page's free space and the
// table's row count must match the file exactly.
void TestJetWriter::pageBookkeepingIsExact()
{
    QFETCH(Rows, rows);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::vector<std::uint8_t> file = fileBytes(writeParameterFile(dir, rows));
    QCOMPARE(file.size() % format::PageSize, std::size_t{0});
    const std::size_t pageCount = file.size() / format::PageSize;
    // Returns a view into `file` without copying, so `file` has to outlive it.
    const auto page = [&](std::size_t number) {
        return jet::ConstBytes(file).subspan(number * format::PageSize, format::PageSize);
    };

    // The global map's first row: bit n set means page n is free.
    const jet::ConstBytes globalMap = page(format::GlobalUsageMapPage);
    // The entry for row 0 comes first in the page's row-offset table and gives the place where the
    // map's row begins.
    const std::size_t mapRow = jet::readU16(globalMap, format::OffsetDataRowOffsets);
    // Covers the whole map and not just the file's pages, because pages past the end must be
    // marked free too. In a file of 40 pages, bit 39 must be clear and bit 40, which is bit 0 of
    // byte 5, must be set.
    for (std::size_t n = 0; n < format::InlineMapPages; ++n) {
        const bool free =
            (globalMap[mapRow + format::OffsetInlineMapBitmap + n / 8] >> (n % 8)) & 1;
        QVERIFY2(free == (n >= pageCount), qPrintable(QStringLiteral("page %1").arg(n)));
    }

    // Zero stands for "not found": page 0 is the file header and can never be a table definition.
    // The file has one user table, so it does not matter that a later match would replace an
    // earlier one.
    std::uint32_t userTdef = 0;
    for (std::uint32_t n = 0; n < pageCount; ++n) {
        if (page(n)[0] == std::uint8_t(format::PageType::TableDefinition)
            && page(n)[format::OffsetTdefTableType] == format::TableTypeUser)
            userTdef = n;
    }
    QVERIFY(userTdef != 0);

    std::size_t rowsFound = 0;
    for (std::uint32_t n = 0; n < pageCount; ++n) {
        const jet::ConstBytes data = page(n);
        if (data[0] != std::uint8_t(format::PageType::Data))
            continue;
        const std::size_t count = jet::readU16(data, format::OffsetDataRowCount);
        QVERIFY(count <= format::MaxRowsPerPage);
        // Rows are laid down from the end of the page towards its start, so the last row has the
        // lowest offset. An empty page has no last row, and its free space reaches to the end of
        // the page.
        const std::size_t lowest =
            count == 0 ? format::PageSize
                       : jet::readU16(data, format::OffsetDataRowOffsets + 2 * (count - 1));
        // What remains lies between the row-offset table, two bytes a row, and the lowest row.
        // With two rows, the last at 3840, that is 3840 less the header and 4 bytes.
        const std::size_t expectedFree = lowest - format::DataPageHeaderSize - 2 * count;
        QCOMPARE(std::size_t(jet::readU16(data, format::OffsetDataFreeSpace)), expectedFree);
        // Free space is checked on every data page, the catalog's included, but only rows on pages
        // owned by the user table count towards its total.
        if (jet::readU32(data, format::OffsetDataOwner) == userTdef)
            rowsFound += count;
    }
    QCOMPARE(rowsFound, rows.size());
    // The count in the definition must agree as well, because it is stored separately from the
    // rows and could drift from them.
    QCOMPARE(std::size_t(jet::readU32(page(userTdef), format::OffsetTdefRowCount)), rows.size());
}

void TestJetWriter::headerCarriesTheLocale()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::vector<std::uint8_t> file = fileBytes(writeParameterFile(dir, {}));
    QVERIFY(file.size() >= format::PageSize);
    const jet::MutableBytes header = jet::MutableBytes(file).first(format::PageSize);
    // The version is read as it is stored; the fields below can be read only after
    // `toggleHeaderMask` has changed the header in place.
    QCOMPARE(jet::readU8(header, format::OffsetVersion), format::VersionJet4);
    jet::toggleHeaderMask(header);
    // 932 is the Japanese Windows code page and 0x0411 the Japanese locale.
    QCOMPARE(jet::readU16(header, format::OffsetCodePage), std::uint16_t{932});
    QCOMPARE(jet::readU16(header, format::OffsetSortOrder), std::uint16_t{0x0411});
    QCOMPARE(jet::readU32(header, format::OffsetDatabaseKey), std::uint32_t{0});
    // An empty password is stored as the mask derived from the creation date.
    const auto mask = static_cast<std::uint32_t>(
        static_cast<std::int32_t>(jet::readF64(header, format::OffsetCreationDate)));
    for (std::size_t at = 0; at < format::PasswordLength; at += 4)
        QCOMPARE(jet::readU32(header, format::OffsetPassword + at), mask);
}

void TestJetWriter::filesVerifyCleanAndIndexesFindEveryObject_data()
{
    addRowSets();
}

// A file the engine writes passes its own verification with every key computed, and each catalog
// object is found through each catalog index, the way Jet finds a table by its name.
void TestJetWriter::filesVerifyCleanAndIndexesFindEveryObject()
{
    QFETCH(Rows, rows);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeParameterFile(dir, rows);
    const jet::Verification verification = jet::verifyDatabase(path);
    QCOMPARE(verification.faultLines(), QStringList{});
    // An empty fault list alone would not be enough, since it says nothing about keys the
    // verification could not compute and so could not compare.
    QCOMPARE(verification.keysNotComputed, QStringList{});

    const std::vector<std::uint8_t> bytes = fileBytes(path);
    const jet::PageFile file(bytes);
    const auto objects = jet::test::catalogObjects(file);
    // The eight objects named in `catalogKeysAreJetsOwn_data` and the one table written here.
    QCOMPARE(objects.size(), std::size_t{9});
    const auto rootOf = [&](const char* index) {
        return jet::test::catalogIndex(file, QString::fromLatin1(index)).rootPage;
    };
    for (const auto& object : objects) {
        // The key of an index over two columns is the keys of its columns one after the other,
        // parent first. In the reverse order the lookup would search for a key the index does not
        // hold.
        jet::KeyBytes parentAndName = jet::longKey(object.parentId);
        const jet::KeyBytes nameKey = jet::generalLegacyTextKey(object.name);
        parentAndName.insert(parentAndName.end(), nameKey.begin(), nameKey.end());
        // Looks each object up twice, by parent and name and by Id, starting from the root page of
        // the index in question.
        for (const auto& [root, key] : {std::pair{rootOf("ParentIdName"), parentAndName},
                                        std::pair{rootOf("Id"), jet::longKey(object.id)}}) {
            const std::vector<jet::RowAddress> found = jet::lookupRows(file, root, key);
            // Exactly one hit means that the entry exists and that no other object shares its key.
            // The check also guards the access to `found[0]`, because QCOMPARE leaves the function
            // when it fails.
            QCOMPARE(found.size(), std::size_t{1});
            QCOMPARE(found[0].page, object.row.page);
            QCOMPARE(found[0].row, object.row.row);
        }
    }
}

void TestJetWriter::catalogKeysAreJetsOwn_data()
{
    // Catalog objects that Access-made files hold too: Jet's own in empty-v2000.mdb, and the
    // parameter table in full-read.mdb.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("name");
    const QString jetObjects = QStringLiteral("jet4/empty-v2000.mdb");
    // Two indexes times eight objects give 16 rows; the parameter table below adds one more, for
    // ParentIdName alone.
    for (const char* index : {"ParentIdName", "Id"}) {
        for (const char* name : {"Tables", "Databases", "Relationships", "MSysDb", "MSysObjects",
                                 "MSysACEs", "MSysQueries", "MSysRelationships"}) {
            QTest::addRow("%s: %s", index, name) << jetObjects << index << name;
        }
    }
    // Its Id is its definition page, which differs between the files.
    QTest::newRow("ParentIdName: 設定値")
        << QStringLiteral("paramfile/full-read.mdb") << "ParentIdName" << tableName;
}

// The entry our writer makes for an object must be byte for byte the one Jet made for the same
// values, row pointer aside.
void TestJetWriter::catalogKeysAreJetsOwn()
{
    QFETCH(QString, fixture);
    QFETCH(QString, index);
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::vector<std::uint8_t> ours = fileBytes(writeParameterFile(dir, japaneseRows()));
    const std::vector<std::uint8_t> theirs = jet::test::fixtureBytes(fixture);
    // An object that is not found gives a default entry, whose name then fails the comparison
    // below. Without that comparison, two missing entries would be equal and the test would pass.
    const auto entryFor = [&](const std::vector<std::uint8_t>& bytes) {
        const auto entries = jet::test::catalogIndexEntries(jet::PageFile(bytes), index);
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const auto& entry) { return entry.name == name; });
        return found == entries.end() ? jet::test::CatalogObjectKey{} : *found;
    };
    const jet::test::CatalogObjectKey jets = entryFor(theirs);
    const jet::test::CatalogObjectKey written = entryFor(ours);
    QCOMPARE(jets.name, name);
    QCOMPARE(written.name, name);
    // Compared before the key, so a difference in the input is reported as such and not as a wrong
    // encoding.
    QCOMPARE(written.parentId, jets.parentId);
    // In the ParentIdName cases the Id is not part of the key and may differ, as it does for the
    // parameter table.
    if (index == QLatin1String("Id"))
        QCOMPARE(written.id, jets.id);
    // Hexadecimal text shows in the failure message which byte of the key is off.
    QCOMPARE(written.key.toHex(' '), jets.key.toHex(' '));
}

// Each message is a fragment that names the field and its rule, so the wording around it may
// change freely.
void TestJetWriter::badRowsAreRefusedAndLeftOut_data()
{
    QTest::addColumn<jet::Row>("row");
    QTest::addColumn<QString>("message");
    const jet::Value null = jet::Null{};
    // Seven characters for a field of six: the first length that must be refused.
    QTest::newRow("text one character too long")
        << jet::Row{null, 1, null, null, null, null, null, QStringLiteral("ABCDEFG")}
        << QStringLiteral("\"設定値\" takes at most 6 characters");
    QTest::newRow("station of three characters")
        << jet::Row{null, 1, null, null, null, null, QStringLiteral("001"), null}
        << QStringLiteral("\"局番\" takes at most 2 characters");
    QTest::newRow("number for a text field")
        << jet::Row{jet::Value{std::int32_t{5}}, 1, null, null, null, null, null, null}
        << QStringLiteral("\"機能\" takes text");
    QTest::newRow("text for a long field")
        << jet::Row{null, QStringLiteral("1"), null, null, null, null, null, null}
        << QStringLiteral("\"ﾊﾟﾗﾒｰﾀ\" takes a long integer");
    // The value 1 would fit, but the type decides: the writer must not narrow a 64-bit number on
    // its own.
    QTest::newRow("64-bit number for a long field")
        << jet::Row{null, std::int64_t{1}, null, null, null, null, null, null}
        << QStringLiteral("\"ﾊﾟﾗﾒｰﾀ\" takes a long integer");
    QTest::newRow("too few values")
        << jet::Row{null, 1} << QStringLiteral("has 8 fields; the row has 2 values");
}

// Puts the bad row between two good ones. The refusal must leave the table as it was and still
// usable, so the file has to hold exactly the two good rows, in order.
void TestJetWriter::badRowsAreRefusedAndLeftOut()
{
    QFETCH(jet::Row, row);
    QFETCH(QString, message);
    const jet::Value null = jet::Null{};
    const jet::Row before{QStringLiteral("前"), 1, null, null, null, null, null, null};
    const jet::Row after{QStringLiteral("後"), 2, null, null, null, null, null, null};

    jet::NewDatabase database;
    jet::NewTable& table = database.createTable(tableName, parameterFields());
    table.append(before);
    const QString refused = refusal([&] { table.append(row); });
    QVERIFY2(refused.contains(message), qPrintable(refused));
    // Checked before the next append, so a row that was counted or partly kept despite the refusal
    // is noticed at once.
    QCOMPARE(table.rowCount(), std::size_t{1});
    table.append(after);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("refused.mdb"));
    database.write(path);
    QCOMPARE(describeRows(jet::Database::open(path).readTable(tableName).rows),
             describeRows(Rows{before, after}));
}

void TestJetWriter::badDefinitionsAreRefused_data()
{
    using jet::FieldType;
    QTest::addColumn<QString>("table");
    QTest::addColumn<std::vector<jet::FieldDef>>("fields");
    QTest::addColumn<QString>("message");
    const jet::FieldDef text{QStringLiteral("名称"), FieldType::Text, 10};
    // Sizes 0 and 256 lie just outside the 1 to 255 characters that a Jet text field can have.
    QTest::newRow("text of size 0")
        << tableName << std::vector<jet::FieldDef>{{QStringLiteral("名称"), FieldType::Text, 0}}
        << QStringLiteral("has size 0");
    QTest::newRow("text of size 256")
        << tableName << std::vector<jet::FieldDef>{{QStringLiteral("名称"), FieldType::Text, 256}}
        << QStringLiteral("has size 256");
    // Memo is a valid `FieldType`, but the writer handles only text and long integers and must say
    // so when the table is created.
    QTest::newRow("memo field") << tableName
                                << std::vector<jet::FieldDef>{{QStringLiteral("memo"),
                                                               FieldType::Memo, 0}}
                                << QStringLiteral("only text and long-integer fields");
    QTest::newRow("two fields of one name, case aside")
        << tableName
        << std::vector<jet::FieldDef>{{QStringLiteral("Name"), FieldType::Text, 5},
                                      {QStringLiteral("NAME"), FieldType::Long, 0}}
        << QStringLiteral("two fields named");
    QTest::newRow("no fields") << tableName << std::vector<jet::FieldDef>{}
                               << QStringLiteral("has 0 fields");
    QTest::newRow("empty table name")
        << QString() << std::vector<jet::FieldDef>{text} << QStringLiteral("table name is empty");
    // The same text is accepted as a field name in `parameterFields`. A table name also becomes
    // part of a key in the catalog's ParentIdName index, so it needs a sort key the engine can
    // compute.
    QTest::newRow("table name without a known sort key")
        << QStringLiteral("ﾊﾟﾗﾒｰﾀ") << std::vector<jet::FieldDef>{text}
        << QStringLiteral("General sort key is not known");
    QTest::newRow("table name with a character Jet refuses")
        << QStringLiteral("Set.1") << std::vector<jet::FieldDef>{text}
        << QStringLiteral("which Jet refuses");
    // Differs only in case from the table "Existing", which the test creates first.
    QTest::newRow("second table of the same name")
        << QStringLiteral("EXISTING") << parameterFields() << QStringLiteral("already has a table");
}

void TestJetWriter::badDefinitionsAreRefused()
{
    QFETCH(QString, table);
    QFETCH(std::vector<jet::FieldDef>, fields);
    QFETCH(QString, message);
    jet::NewDatabase database;
    // Present in every case, though only the case of the repeated name needs it. It is created
    // outside `refusal`, so an error here is not taken for the one expected.
    database.createTable(QStringLiteral("Existing"), parameterFields());
    const QString refused = refusal([&] { database.createTable(table, fields); });
    QVERIFY2(refused.contains(message), qPrintable(refused));
}

void TestJetWriter::writeFailureNamesThePath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    jet::NewDatabase database;
    database.createTable(tableName, parameterFields());
    // The folder does not exist, so the file cannot be opened for writing. The message has to
    // contain the whole path.
    const QString path = dir.filePath(QStringLiteral("no such folder/file.mdb"));
    const QString refused = refusal([&] { database.write(path); });
    QVERIFY2(refused.contains(path), qPrintable(refused));
    QVERIFY(!QFile::exists(path));
}

// Inline usage maps cover 512 pages; a larger file is refused rather than written with maps that
// leave pages out.
void TestJetWriter::databaseBeyondItsUsageMapsIsRefused()
{
    jet::NewDatabase database;
    jet::NewTable& table = database.createTable(tableName, parameterFields());
    // The number rests on a page holding at most 20 of these rows: 20 * 512 = 10,240 rows then
    // fill 512 data pages, and the catalog's pages take the file past the limit. Shorter texts in
    // `fullRows` could bring it back under.
    for (const jet::Row& row : fullRows(20 * 512))
        table.append(row);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.mdb"));
    // The appends are expected to succeed; the refusal comes only from `write`, where the whole
    // file is laid out.
    const QString refused = refusal([&] { database.write(path); });
    QVERIFY2(refused.contains(QStringLiteral("usage maps cover 512")), qPrintable(refused));
    // A refused write must not leave a partial file behind.
    QVERIFY(!QFile::exists(path));
}

// The class with Q_OBJECT is declared in a .cpp file, so the generated moc code has to be included
// at its end, after the declaration.
QTEST_GUILESS_MAIN(TestJetWriter)
#include "tst_jet_writer.moc"
