/*
 * Opens the settings file anew for each call and builds its keys; the part before the slash is the
 * section, so "ports/com1" is com1 in [ports].
 */
#include "platform/qt/user_settings.h"

namespace tandrel {

std::unique_ptr<QSettings> openUserSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Tandrel"), QStringLiteral("Tandrel"));
}

bool lowLatencyWanted()
{
    return openUserSettings()->value(QStringLiteral("ports/lowLatency"), true).toBool();
}

QString setting::portDevice(int number)
{
    return QStringLiteral("ports/com%1").arg(number);
}

} // namespace tandrel
