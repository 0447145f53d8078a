// One damage of each kind the verification looks for, made in files of three engines (Access,
// Jackcess, an independent writer) and in one ours: each sound file verifies clean, and each
// damage is found and named by table, page and field.

#include "fixture_files.h"
#include "fixture_surgery.h"

#include "platform/jet/index_definition.h"
#include "platform/jet/jet.h"

#include <QRegularExpression>
#include <QTest>

using namespace jet;
using jet::test::Bytes;

namespace {

// A damage returns false when the file holds nothing it can reach.
using Damage = bool (*)(Bytes&);

struct SoundFile {
    QString name;
    Bytes bytes;
};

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

std::uint32_t firstCatalogDataPage(const Bytes& bytes)
{
    return readUsageMap(PageFile(bytes),
                        readTableDefinition(PageFile(bytes), format::CatalogTdefPage).ownedPagesMap)
        .front();
}

std::uint32_t definitionPage(const Bytes& bytes, const QString& table)
{
    for (const CatalogTable& entry : readAllTables(PageFile(bytes))) {
        if (entry.name == table)
            return entry.definitionPage;
    }
    throw Error("no table " + table.toStdString());
}

// The index definition of `index` on the table defined on `tdefPage`, in the file.
MutableBytes realIndexDefinition(Bytes& bytes, std::uint32_t tdefPage, const QString& index)
{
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

Q_DECLARE_METATYPE(Damage)

class VerificationDamageTest : public QObject {
    Q_OBJECT

private slots:
    void everyKindOfDamageIsFound_data();
    void everyKindOfDamageIsFound();
};

void VerificationDamageTest::everyKindOfDamageIsFound_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("fault"); // a pattern one whole fault line must match
    QTest::newRow("free space of a data page") << Damage([](Bytes& bytes) {
        auto page = test::pageOf(bytes, firstCatalogDataPage(bytes));
        writeU16(page, format::OffsetDataFreeSpace,
                 static_cast<std::uint16_t>(readU16(page, format::OffsetDataFreeSpace) + 100));
        return true;
    }) << R"(^table "MSysObjects": page \d+ records \d+ bytes free, but \d+ lie between its row-offset table and its rows$)";
    QTest::newRow("a file cut short inside its last page") << Damage([](Bytes& bytes) {
        bytes.resize(bytes.size() - 100);
        return true;
    }) << R"(^page \d+ is incomplete: the file ends 3996 bytes into it$)";
    // The access entries of one object share their object's Id.
    QTest::newRow("an index whose keys repeat marked unique") << Damage([](Bytes& bytes) {
        const std::uint32_t aces = definitionPage(bytes, QStringLiteral("MSysACEs"));
        realIndexDefinition(bytes, aces,
                            QStringLiteral("ObjectId"))[format::OffsetRealIndexFlags] |=
            format::IndexFlagUnique;
        return true;
    }) << R"(^table "MSysACEs", index "ObjectId": the entries for page \d+ row \d+ and page \d+ row \d+ share the key 7F [0-9A-F ]+, but the index is unique$)";
}

void VerificationDamageTest::everyKindOfDamageIsFound()
{
    QFETCH(Damage, damage);
    QFETCH(QString, fault);
    const QRegularExpression pattern(fault);
    QStringList missed;
    for (const SoundFile& sound : soundFiles()) {
        QVERIFY2(!sound.bytes.empty(), qPrintable(sound.name));
        QCOMPARE(verifyDatabase(sound.bytes).faultLines(), QStringList{});
        Bytes damaged = sound.bytes;
        if (!damage(damaged))
            continue;
        const QStringList faults = verifyDatabase(damaged).faultLines();
        if (faults.indexOf(pattern) < 0)
            missed.append(sound.name + QStringLiteral(": ") + faults.join(QStringLiteral("; ")));
    }
    QCOMPARE(missed, QStringList{});
}

QTEST_GUILESS_MAIN(VerificationDamageTest)
#include "tst_jet_verification_damage.moc"
