#pragma once

#include <QStringList>

namespace tandrel {

// Where Qt's texts are looked for: beside the program (<appdir>/translations, where a Windows
// deployment puts them), then where Qt is installed. Needs a QCoreApplication.
QStringList qtTextFolders();

// Loads Qt's own Japanese texts (qtbase_ja.qm: the file dialogs, the buttons of message boxes)
// into the application whatever the locale, since the window speaks Japanese, from the first of
// `folders` that has them. False when none has (on Debian they come with qt6-translations-l10n);
// Qt's texts then stay English and nothing else changes. Needs a QCoreApplication.
bool installJapaneseQtTexts(const QStringList& folders = qtTextFolders());

} // namespace tandrel
