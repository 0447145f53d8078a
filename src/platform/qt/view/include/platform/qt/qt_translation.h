#pragma once

#include <QLibraryInfo>
#include <QString>

namespace tandrel {

// Loads Qt's own Japanese texts (qtbase_ja.qm: the file dialogs, the buttons of message boxes)
// into the application whatever the locale, since the window speaks Japanese. False when the
// file is not in `folder` (on Debian it comes with qt6-translations-l10n); Qt's texts then stay
// English and nothing else changes. Needs a QCoreApplication.
bool installJapaneseQtTexts(
    const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

} // namespace tandrel
