/*
 * Loads Qt's own Japanese texts from the first folder that has them, with the folder beside the
 * program listed ahead of the Qt installation's.
 */
#include "platform/qt/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tandrel {

QStringList qtTextFolders()
{
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

bool installJapaneseQtTexts(const QStringList& folders)
{
    for (const QString& folder : folders) {
        // Installing does not take ownership, so the application object, which must already exist,
        // keeps the translator alive.
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QStringLiteral("qtbase_ja"), folder))
            return QCoreApplication::installTranslator(translator);
        delete translator;
    }
    return false;
}

} // namespace tandrel
