// The reader against files written by the Jet engine itself and by another Jet writer: every table
// of every fixture is compared with the export made beside it.

#include "fixture_files.h"
#include "fixture_surgery.h"
#include "support/external_readers.h"

#include "platform/jet/jet.h"
#include "row_decoder.h"
#include "text_codec.h"

#include <QDate>
#include <QDir>
#include <QTest>

#include <cmath>

using jet::test::fixtureBytes;
using jet::test::fixturePath;
using tandrel::test::parseCsv;

namespace {

// A file that cannot be opened yields an empty string, the same as an empty file, so callers check
// what they got: a record list that must not be empty, or a row count that must match.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// An OLE date as the export prints it: days from 1899-12-30, the fraction as the time of day (for
// dates before the epoch the fraction still counts forward from midnight).
QString formatDate(double days)
{
    // Truncation goes towards zero, so the fraction keeps its distance from the whole day on both
    // sides of the epoch. For -1.25 the whole part is -1 and the fraction 0.25, which gives
    // 1899-12-29 06:00:00.
    double wholeDays = std::trunc(days);
    auto seconds = std::llround(std::fabs(days - wholeDays) * 86400.0);
    // Rounding to seconds can fill up the whole day: 1.999999 leaves 86399.9 seconds, which round
    // to 86400. QTime wraps at midnight, so without the carry the result would show day 1 at
    // 00:00:00 and not day 2.
    if (seconds == 86400) {
        seconds = 0;
        wholeDays += days < 0 ? -1 : 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(wholeDays));
    const QTime time = QTime(0, 0).addSecs(static_cast<int>(seconds));
    return date.toString(u"yyyy-MM-dd") + u' ' + time.toString(u"HH:mm:ss");
}

// The value as the export prints it (currency, which no export holds, as exact ten-thousandths);
// nullopt for a value the reader reports as not decoded.
std::optional<QString> exported(const jet::Value& value)
{
    // std::visit needs a callable overload for each alternative of the variant. Null prints as an
    // empty string, the same as an empty text, because a CSV cell cannot tell them apart;
    // describe() below does.
    struct Printer {
        std::optional<QString> operator()(jet::Null) const { return QString(); }
        std::optional<QString> operator()(const QString& text) const { return text; }
        std::optional<QString> operator()(std::int32_t number) const
        {
            return QString::number(number);
        }
        std::optional<QString> operator()(std::int64_t number) const
        {
            return QString::number(number);
        }
        // QString::number prints six significant digits by default, so floating-point values are
        // compared to that precision only: 1234567.0 becomes 1.23457e+06.
        std::optional<QString> operator()(double number) const { return QString::number(number); }
        std::optional<QString> operator()(bool flag) const { return QString::number(flag ? 1 : 0); }
        std::optional<QString> operator()(jet::DateTime date) const
        {
            return formatDate(date.days);
        }
        std::optional<QString> operator()(jet::Currency money) const
        {
            // The integer is printed unscaled, so no rounding can hide a difference: an amount of
            // 12.3456 is held as 123456 and prints as 123456e-4.
            return QString::number(money.tenThousandths) + QStringLiteral("e-4");
        }
        std::optional<QString> operator()(const jet::Undecoded&) const { return std::nullopt; }
    };
    return std::visit(Printer{}, value);
}

// Columns of these types may hold undecoded values. matchesExport() uses the answer twice: to put
// a placeholder over the exported cell, and to fail when an undecoded value turns up in a column
// of another type.
bool isUndecodedType(jet::FieldType type)
{
    using jet::FieldType;
    return type == FieldType::Numeric || type == FieldType::Ole || type == FieldType::Binary
           || type == FieldType::Guid || type == FieldType::Other;
}

// Each value with its kind, so that null and the empty text differ.
QString describe(const jet::Value& value)
{
    // Null and text are handled before exported(), which would turn both a null and an empty text
    // into an empty string. The quotes also keep a text that reads null or 12 apart from a real
    // null or the number 12.
    if (std::holds_alternative<jet::Null>(value))
        return QStringLiteral("null");
    if (const auto* text = std::get_if<QString>(&value))
        return u'"' + *text + u'"';
    return exported(value).value_or(QStringLiteral("<undecoded>"));
}

// Gives one header line of name:type:size entries, then one line per row in the table's order.
// Comparing two such lists therefore checks the schema and the row order too, unlike the sorted
// comparison in matchesExport().
QStringList describe(const jet::Table& table)
{
    QStringList lines;
    QStringList header;
    for (const auto& field : table.fields)
        header.append(field.name + u':' + QString::number(static_cast<int>(field.type)) + u':'
                      + QString::number(field.size));
    lines.append(header.join(u'|'));
    for (const auto& row : table.rows) {
        QStringList fields;
        for (const auto& value : row)
            fields.append(describe(value));
        lines.append(fields.join(u'|'));
    }
    return lines;
}

// Each value names one change that applyEdit() makes to the file's bytes. The first four must
// leave the table as it was read before; the last two also change the fields and rows expected.
enum class Edit {
    ReferenceUsageMap,
    DefinitionOverTwoPages,
    ColumnsOutOfOrder,
    StaleRowCount,
    DeletedColumn,
    AddedColumn
};
// Where readsMemoOutsideRow() puts the memo's bytes: whole in one row, or split over two rows
// linked by a pointer.
enum class MemoForm { SingleLvalRow, LvalChain };

const QString parameterTable = QStringLiteral("設定値");

// Applies `edit` to the bytes of a parameter file; returns the table the reader must then see,
// derived from the unedited one.
jet::Table applyEdit(Edit edit, jet::test::Bytes& bytes, jet::Table expected)
{
    using namespace jet;
    // Looked up before any edit, while the file is still as the fixture has it.
    const auto tdefPage = test::tableDefinitionPage(bytes, parameterTable);
    switch (edit) {
    case Edit::ReferenceUsageMap: {
        const auto pages = test::dataPages(bytes, parameterTable);
        const auto mapPointer = test::ownedMapPointer(bytes, parameterTable);
        // The page is appended before any view into the bytes is taken, since appending may move
        // them. The map row is fetched after this for the same reason, although its pointer was
        // found earlier.
        const auto bitmapPage = test::appendPage(bytes);
        auto bitmap = test::pageOf(bytes, bitmapPage);
        bitmap[format::OffsetPageType] = static_cast<std::uint8_t>(format::PageType::UsageBitmap);
        bitmap[format::OffsetPageMarker] = format::PageMarker;
        // One bit per page, counted from page 0 and from the lowest bit of each byte: page 19 sets
        // bit 3 of byte 2. All of the table's pages must fit in this single bitmap page.
        for (const auto page : pages)
            bitmap[format::OffsetBitmapPageBits + page / 8] |=
                static_cast<std::uint8_t>(1u << (page % 8));
        auto map = test::rowAt(bytes, mapPointer);
        // The map row is rewritten in place at its old length, so nothing else on its page has to
        // move. Clearing it first removes the old map's content, and whatever follows the one page
        // pointer stays zero.
        std::fill(map.begin(), map.end(), std::uint8_t{0});
        map[format::OffsetUsageMapType] = format::UsageMapReference;
        writeU32(map, format::OffsetReferenceMapPages, bitmapPage);
        break;
    }
    case Edit::DefinitionOverTwoPages: {
        test::TdefSurgery tdef(bytes, tdefPage);
        // The added index entries make the definition longer without touching columns or rows, so
        // the expected table is returned unchanged.
        tdef.insertIndexEntries(340);
        tdef.store();
        break;
    }
    case Edit::ColumnsOutOfOrder: {
        test::TdefSurgery tdef(bytes, tdefPage);
        // The expected table keeps its field order, so the reader must not take the order of
        // fields from the position of their descriptors.
        tdef.reverseColumns();
        tdef.store();
        break;
    }
    case Edit::StaleRowCount: {
        test::TdefSurgery tdef(bytes, tdefPage);
        // The expected rows stay as they are: the count stored in the definition must not decide
        // how many rows are read.
        tdef.setRowCount(3);
        tdef.store();
        break;
    }
    case Edit::DeletedColumn: {
        const auto name = QStringLiteral("名称");
        test::TdefSurgery tdef(bytes, tdefPage);
        // Only the definition loses the column; the rows on the data pages keep its bytes, and the
        // reader has to step over them.
        tdef.removeColumn(tdef.find(name));
        tdef.store();
        // The position in the expected table is looked up separately from the one in the
        // definition, as the two orders need not agree. The name must exist, because value()
        // throws on an empty optional.
        const auto index = static_cast<long>(expected.fieldIndex(name).value());
        expected.fields.erase(expected.fields.begin() + index);
        // Fields and row values share one index, so both have to lose the same position to stay
        // aligned.
        for (auto& row : expected.rows)
            row.erase(row.begin() + index);
        break;
    }
    case Edit::AddedColumn: {
        const auto name = QStringLiteral("備考");
        test::TdefSurgery tdef(bytes, tdefPage);
        // The size given here must equal the one in the expected field below, because describe()
        // prints sizes.
        tdef.addTextColumn(name, 10);
        tdef.store();
        expected.fields.push_back({name, FieldType::Text, 10});
        // The stored rows were written without this column and are not rewritten, so each must
        // read as null there.
        for (auto& row : expected.rows)
            row.push_back(Null{});
        break;
    }
    }
    return expected;
}

// Sorts its own copy and keeps duplicates, so two equal rows on one side need two on the other.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name, which supplies its rows. The tests
// share no state: each one opens its own database or loads its own copy of a fixture.
class ReaderTest : public QObject {
    Q_OBJECT

private slots:
    void matchesExport_data();
    void matchesExport();
    void listsUserTables_data();
    void listsUserTables();
    void readsParameterFile_data();
    void readsParameterFile();
    void readsEditedStructure_data();
    void readsEditedStructure();
    void readsMemoOutsideRow_data();
    void readsMemoOutsideRow();
    void decodesFixedTypes_data();
    void decodesFixedTypes();
    void decodesText_data();
    void decodesText();
};

// Makes one test row per export. The file name carries the link: a.b.csv is table b of a.mdb, so
// neither the database's base name nor the table name may contain a dot.
void ReaderTest::matchesExport_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("csvPath");
    const QDir dir(fixturePath(QStringLiteral("jet4")));
    const auto csvFiles = dir.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    // A missing or empty fixture folder has to fail here, since without rows nothing would be
    // compared.
    QVERIFY(!csvFiles.isEmpty());
    for (const auto& csv : csvFiles) {
        const auto parts = csv.split(u'.');
        QTest::newRow(qPrintable(csv))
            << dir.filePath(parts[0] + QStringLiteral(".mdb")) << parts[1] << dir.filePath(csv);
    }
}

// Rows are compared as sets: the export lists moved rows where they now lie, the reader where the
// table's order puts them.
void ReaderTest::matchesExport()
{
    QFETCH(QString, database);
    QFETCH(QString, table);
    QFETCH(QString, csvPath);

    const auto records = parseCsv(readText(csvPath));
    QVERIFY(!records.isEmpty());
    // Jet compares table names case-insensitively.
    const jet::Table read = jet::Database::open(database).readTable(table.toUpper());

    QStringList names;
    for (const auto& field : read.fields)
        names.append(field.name);
    // Names must agree in order as well as in spelling, because from here on the same index is
    // used for a field and for its cell in the export.
    QCOMPARE(names, records.front());

    QStringList expectedRows;
    for (qsizetype r = 1; r < records.size(); ++r) {
        QStringList record = records[r];
        for (std::size_t c = 0; c < read.fields.size(); ++c) {
            // The placeholder replaces the exported cell whatever it holds, even an empty one. The
            // reader must thus report every value of such a column as undecoded; a null would
            // print as an empty string and not match.
            if (isUndecodedType(read.fields[c].type))
                record[static_cast<qsizetype>(c)] = QStringLiteral("<undecoded>");
        }
        expectedRows.append(record.join(u'|'));
    }
    QStringList actualRows;
    for (const auto& row : read.rows) {
        QStringList fields;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const auto text = exported(row[c]);
            // An undecoded value is accepted only in a column of an undecoded type; elsewhere the
            // test stops and names the field.
            if (!text)
                QVERIFY2(isUndecodedType(read.fields[c].type), qPrintable(read.fields[c].name));
            fields.append(text.value_or(QStringLiteral("<undecoded>")));
        }
        actualRows.append(fields.join(u'|'));
    }
    QCOMPARE(sorted(actualRows), sorted(expectedRows));
}

// The expected tables come from the names of the exports beside each database, so every user table
// needs an export or the lists differ.
void ReaderTest::listsUserTables_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QStringList>("tables");
    const QDir dir(fixturePath(QStringLiteral("jet4")));
    for (const auto& mdb : dir.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name)) {
        const auto base = mdb.chopped(4);
        QStringList tables;
        // The dot after the base name keeps a.mdb from picking up the exports of ab.mdb.
        for (const auto& csv : dir.entryList({base + QStringLiteral(".*.csv")}, QDir::Files))
            tables.append(csv.split(u'.')[1]);
        QTest::newRow(qPrintable(mdb)) << dir.filePath(mdb) << tables;
    }
    // This file lies outside the folder scanned above, so its one table is named by hand.
    QTest::newRow("full-read.mdb") << fixturePath(QStringLiteral("paramfile/full-read.mdb"))
                                   << QStringList{QStringLiteral("設定値")};
}

// The order of the names does not matter, but their case does.
void ReaderTest::listsUserTables()
{
    QFETCH(QString, database);
    QFETCH(QStringList, tables);
    QCOMPARE(sorted(jet::Database::open(database).userTables()), sorted(tables));
}

// Both files are checked against the same listing, so the way text is stored must not show in the
// values read.
void ReaderTest::readsParameterFile_data()
{
    QTest::addColumn<QString>("database");
    QTest::newRow("uncompressed") << fixturePath(QStringLiteral("paramfile/full-read.mdb"));
    QTest::newRow("compressed") << fixturePath(
        QStringLiteral("paramfile/full-read-compressed.mdb"));
}

// The rows in file order; an empty column of the listing is a null field, never an empty text.
void ReaderTest::readsParameterFile()
{
    QFETCH(QString, database);
    const auto db = jet::Database::open(database);
    const jet::Table table = db.readTable(QStringLiteral("設定値"));

    // These are in the column order of the listing, which need not be the table's; indexes maps
    // each of them to its position in the table.
    const QStringList columns{QStringLiteral("ﾊﾟﾗﾒｰﾀ"), QStringLiteral("ﾘﾝｸﾊﾟﾗﾒｰﾀ"),
                              QStringLiteral("設定値"), QStringLiteral("局番"),
                              QStringLiteral("機能"),   QStringLiteral("名称"),
                              QStringLiteral("読出"),   QStringLiteral("書込")};
    std::vector<std::size_t> indexes;
    for (const auto& column : columns) {
        const auto index = table.fieldIndex(column);
        QVERIFY2(index.has_value(), qPrintable(column));
        indexes.push_back(*index);
    }
    QCOMPARE(table.fields[indexes[0]].type, jet::FieldType::Long);
    QCOMPARE(table.fields[indexes[2]].type, jet::FieldType::Text);
    QCOMPARE(table.fields[indexes[2]].size, 6);

    // Skipping empty parts drops the piece after a final line break, which would otherwise count
    // as one more row.
    auto lines = readText(fixturePath(QStringLiteral("paramfile/full-read.rows.tsv")))
                     .split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(table.rows.size(), static_cast<std::size_t>(lines.size()));
    for (qsizetype r = 0; r < lines.size(); ++r) {
        // Empty parts are kept here, so a blank column still holds its place and the count below
        // comes out right.
        const auto expected = lines[r].split(u'\t');
        QCOMPARE(expected.size(), columns.size());
        const auto& row = table.rows[static_cast<std::size_t>(r)];
        // std::get throws if the value is of another kind, so the first column must hold a number
        // in every row and never a null.
        QCOMPARE(std::get<std::int32_t>(row[indexes[0]]), expected[0].toInt());
        for (qsizetype c = 1; c < columns.size(); ++c) {
            const auto& value = row[indexes[static_cast<std::size_t>(c)]];
            if (expected[c].isEmpty()) {
                QVERIFY2(std::holds_alternative<jet::Null>(value), qPrintable(lines[r]));
            } else {
                QVERIFY2(std::holds_alternative<QString>(value), qPrintable(lines[r]));
                QCOMPARE(std::get<QString>(value), expected[c]);
            }
        }
    }
}

// An edit is tested only if it has a row here, so a new Edit value needs one as well as its case
// in applyEdit().
void ReaderTest::readsEditedStructure_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::newRow("reference usage map") << Edit::ReferenceUsageMap;
    QTest::newRow("definition over two pages") << Edit::DefinitionOverTwoPages;
    QTest::newRow("descriptors out of column order") << Edit::ColumnsOutOfOrder;
    QTest::newRow("stale row count in the definition") << Edit::StaleRowCount;
    QTest::newRow("deleted column, still in the rows") << Edit::DeletedColumn;
    QTest::newRow("added column, absent from older rows") << Edit::AddedColumn;
}

// Structures no fixture has, made by editing a copy of the parameter file.
void ReaderTest::readsEditedStructure()
{
    QFETCH(Edit, edit);
    auto bytes = fixtureBytes(QStringLiteral("paramfile/full-read.mdb"));
    QVERIFY(!bytes.empty());
    // Has to be read before applyEdit() changes the bytes in place. The reader thus supplies its
    // own reference, whose content readsParameterFile() checks against the listing.
    const auto original = jet::Database::fromBytes(bytes).readTable(parameterTable);
    const auto expected = applyEdit(edit, bytes, original);

    const auto edited = jet::Database::fromBytes(bytes).readTable(parameterTable);
    QCOMPARE(describe(edited), describe(expected));
}

void ReaderTest::readsMemoOutsideRow_data()
{
    QTest::addColumn<MemoForm>("form");
    QTest::newRow("one long-value row") << MemoForm::SingleLvalRow;
    QTest::newRow("chain of two long-value rows") << MemoForm::LvalChain;
}

// The first row's memo, moved out of the row into long-value rows, reads the same.
void ReaderTest::readsMemoOutsideRow()
{
    using namespace jet;
    QFETCH(MemoForm, form);
    const QString table = QStringLiteral("DateTest");
    const QString column = QStringLiteral("LongTextCol");
    auto bytes = fixtureBytes(QStringLiteral("jet4/dates-v2000.mdb"));
    QVERIFY(!bytes.empty());
    const auto expected = Database::fromBytes(bytes).readTable(table);

    // The definition is read directly because finding the field inside the raw row takes the
    // column's index among the variable-length ones.
    const auto definition =
        readTableDefinition(PageFile(bytes), test::tableDefinitionPage(bytes, table));
    const auto memo = std::find_if(definition.columns.begin(), definition.columns.end(),
                                   [&](const auto& c) { return c.name == column; });
    QVERIFY(memo != definition.columns.end());
    // A row pointer holds the page number above the shift and the row number in the low bits, so
    // this is row 0 of the table's first data page.
    const auto firstRow = test::dataPages(bytes, table).front() << format::RowPointerPageShift;
    auto field = test::variableField(test::rowAt(bytes, firstRow), memo->varIndex);
    // The steps below take the text from right behind the header, which holds only while the memo
    // is stored inline.
    QCOMPARE(field[format::OffsetLongValueFlags], format::LongValueInline);
    // A copy, not a view, because the bytes it comes from are about to move.
    const test::Bytes data(field.begin() + format::LongValueHeaderSize, field.end());
    // Two bytes are the least that give each half of the chain something to hold.
    QVERIFY(data.size() >= 2);

    // Appending a page moves the bytes, so the field is looked up again afterwards.
    std::uint32_t pointer = 0;
    std::uint8_t flags = 0;
    if (form == MemoForm::SingleLvalRow) {
        pointer = test::appendLvalPage(bytes, {data}) << format::RowPointerPageShift;
        flags = format::LongValueSingleRow;
    } else {
        // Row 0 holds the first half and points at row 1 on the same page, which ends the chain.
        const auto half = static_cast<long>(data.size() / 2);
        // The first row must point at its neighbour before their page exists. Pages count from 0,
        // so the page appended next gets the present page count as its number.
        const auto page = static_cast<std::uint32_t>(bytes.size() / format::PageSize);
        test::Bytes first;
        // The shift binds tighter than the bitwise or, so this means row 1 of that page.
        appendU32(first, page << format::RowPointerPageShift | 1u);
        first.insert(first.end(), data.begin(), data.begin() + half);
        test::Bytes second;
        // A next pointer of zero marks the last row of the chain.
        appendU32(second, 0);
        second.insert(second.end(), data.begin() + half, data.end());
        pointer = test::appendLvalPage(bytes, {first, second}) << format::RowPointerPageShift;
        flags = format::LongValueChain;
    }
    field = test::variableField(test::rowAt(bytes, firstRow), memo->varIndex);
    // Only the flags and the pointer are overwritten. The field keeps its length, so the other
    // fields of the row stay where they are.
    field[format::OffsetLongValueFlags] = flags;
    writeU32(field, format::OffsetLongValuePointer, pointer);

    QCOMPARE(describe(Database::fromBytes(bytes).readTable(table)), describe(expected));
}

// The stored bytes are little-endian, as in a row. The maskBit column is the field's bit in the
// row's null mask: set means a value is present, except for booleans, where it is the value.
void ReaderTest::decodesFixedTypes_data()
{
    using jet::format::ColumnType;
    QTest::addColumn<ColumnType>("type");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("maskBit");
    QTest::addColumn<QString>("value");
    // The byte is unsigned: c8 is 200, not -56.
    QTest::newRow("byte") << ColumnType::Byte << QByteArray::fromHex("c8") << true << "200";
    QTest::newRow("integer") << ColumnType::Integer << QByteArray::fromHex("feff") << true << "-2";
    QTest::newRow("long") << ColumnType::Long << QByteArray::fromHex("00000080") << true
                          << "-2147483648";
    // The stored bytes would read as 1, so this shows that the mask decides about null and not the
    // content.
    QTest::newRow("long, null") << ColumnType::Long << QByteArray::fromHex("01000000") << false
                                << "null";
    QTest::newRow("single") << ColumnType::Single << QByteArray::fromHex("0000c03f") << true
                            << "1.5";
    QTest::newRow("double") << ColumnType::Double << QByteArray::fromHex("000000000000d0bf") << true
                            << "-0.25";
    // The low bytes 40 e2 01 give 0x1e240, which is 123456 ten-thousandths.
    QTest::newRow("currency") << ColumnType::Currency << QByteArray::fromHex("40e2010000000000")
                              << true << "123456e-4";
    // The double is 45413.5: 45413 days after 1899-12-30 is 2024-05-01, and the half day is noon.
    QTest::newRow("date/time") << ColumnType::DateTime << QByteArray::fromHex("00000000b02ce640")
                               << true << "2024-05-01 12:00:00";
    // A boolean takes no bytes in the row, so a clear bit reads as false and not as null.
    QTest::newRow("boolean, true") << ColumnType::Boolean << QByteArray() << true << "1";
    QTest::newRow("boolean, false") << ColumnType::Boolean << QByteArray() << false << "0";
}

// One fixed column at offset 0 of a row of a table without variable columns.
void ReaderTest::decodesFixedTypes()
{
    using namespace jet;
    QFETCH(format::ColumnType, type);
    QFETCH(QByteArray, stored);
    QFETCH(bool, maskBit);
    QFETCH(QString, value);

    TableDefinition definition;
    ColumnDefinition column;
    column.type = type;
    column.flags = format::ColumnFlagFixedLength;
    column.length = static_cast<std::uint16_t>(stored.size());
    definition.columns.push_back(column);
    // The row is laid out as a two-byte column count, the stored bytes, then one byte of null
    // mask. For the integer -2 that is 01 00 fe ff 01.
    test::Bytes row;
    appendU16(row, 1);
    row.insert(row.end(), stored.begin(), stored.end());
    appendU8(row, maskBit ? 1 : 0);

    // The file is here only because the LongValueReader is built on one; the row being decoded
    // does not come from it.
    auto bytes = fixtureBytes(QStringLiteral("paramfile/full-read.mdb"));
    const PageFile file(bytes);
    LongValueReader longValues(file);
    const auto decoded = decodeRow(definition, row, longValues);
    QCOMPARE(decoded.size(), std::size_t{1});
    QCOMPARE(describe(decoded.front()), value);
}

void ReaderTest::decodesText_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("text");
    // Two bytes per character, low byte first: 41 00 is A and 2d 4e is U+4E2D.
    QTest::newRow("UCS-2") << QByteArray::fromHex("41002d4e") << QStringLiteral("A中");
    QTest::newRow("UCS-2, odd byte dropped")
        << QByteArray::fromHex("410042") << QStringLiteral("A");
    // The leading ff fe marks compressed text, in which each byte then stands for one character,
    // here up to e4 for ä.
    QTest::newRow("compressed") << QByteArray::fromHex("fffe4142e4") << QStringLiteral("ABä");
    QTest::newRow("compressed, empty") << QByteArray::fromHex("fffe") << QString();
    // A zero byte switches between the modes: 41 is one character, 00 changes to two-byte mode for
    // 2d 4e, and the next 00 changes back for 42.
    QTest::newRow("compressed, modes mixed")
        << QByteArray::fromHex("fffe41002d4e0042") << QStringLiteral("A中B");
    // The final 30 is half a two-byte character and is dropped.
    QTest::newRow("compressed, ends in two-byte mode with an odd byte")
        << QByteArray::fromHex("fffe41002d4e30") << QStringLiteral("A中");
}

void ReaderTest::decodesText()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);
    // The length is passed along with the pointer, since the stored bytes contain zeros that must
    // not end the text.
    const auto* data = reinterpret_cast<const std::uint8_t*>(stored.constData());
    QCOMPARE(jet::decodeText({data, static_cast<std::size_t>(stored.size())}), text);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file has to be
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(ReaderTest)
#include "tst_jet_reader.moc"
