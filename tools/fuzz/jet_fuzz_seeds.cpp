// Writes databases made by our own writer into a folder, as extra seeds for the reader's fuzz
// target: they have the writer's full system-table skeleton, which the Access-made fixtures lay out
// differently.
//   jet_fuzz_seeds FOLDER

#include "platform/jet/jet.h"

#include <QDir>
#include <QString>

#include <cstdio>

namespace {

void writeSeed(const QString& path, int rowCount)
{
    jet::NewDatabase database;
    auto& table = database.createTable(QStringLiteral("設定値"),
                                       {{QStringLiteral("機能"), jet::FieldType::Text, 20},
                                        {QStringLiteral("ﾊﾟﾗﾒｰﾀ"), jet::FieldType::Long},
                                        {QStringLiteral("名称"), jet::FieldType::Text, 50},
                                        {QStringLiteral("局番"), jet::FieldType::Text, 2}});
    for (int i = 0; i < rowCount; ++i) {
        // Nulls and empty texts alternate with full values, so every row shape appears.
        const jet::Value name = i % 3 == 0   ? jet::Value(jet::Null{})
                                : i % 3 == 1 ? jet::Value(QString())
                                             : jet::Value(QStringLiteral("ﾄﾙｸﾌﾞｰｽﾄ%1").arg(i));
        table.append({QStringLiteral("基本機能"), std::int32_t{i}, name, QStringLiteral("01")});
    }
    database.write(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    try {
        writeSeed(folder.filePath(QStringLiteral("ours-empty.mdb")), 0);
        writeSeed(folder.filePath(QStringLiteral("ours-rows.mdb")), 120);
    } catch (const jet::Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
