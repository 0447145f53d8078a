/*
 * Picks one file as the description's source and hands its bytes to the csv reader: a missing
 * default file passes without a fault, while a missing file that was named is reported.
 */
#include "parameter_description/description_source.h"

#include "platform/qt/user_settings.h"

#include <QFile>
#include <QFileInfo>

namespace tandrel {

QString settingsDescriptionPath()
{
    return QFileInfo(openUserSettings()->fileName()).absolutePath()
           + QStringLiteral("/parameters.csv");
}

DescriptionRead chosenDescription(const QString& givenPath)
{
    QString path = givenPath;
    if (path.isEmpty()) {
        path = settingsDescriptionPath();
        if (!QFileInfo::exists(path))
            return {};
    }
    QFile file(path);
    // isFile() is asked first, so the path of a folder is refused without an attempt to open it.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {std::nullopt,
                {QStringLiteral("%1: cannot be read: %2")
                     .arg(path, QFileInfo::exists(path) ? file.errorString()
                                                        : QStringLiteral("no such file"))}};
    return readParameterDescription(file.readAll(), path);
}

} // namespace tandrel
