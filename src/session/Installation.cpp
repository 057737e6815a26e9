#include "session/Installation.h"

#include "session/MainMod.h"

#include <QDir>
#include <QSettings>

// The resources live in a static library, so they are registered by hand. The macro declares
// the registration function, which must sit outside every namespace.
static void initSessionResources()
{
    Q_INIT_RESOURCE(session);
}

namespace session {

QString installationSettingsPath()
{
    return QDir(MainMod::ProgramFolder()).filePath(QStringLiteral("settings.ini"));
}

QVariant installationSetting(const QString& key, const QVariant& defaultValue)
{
    const QSettings settings(installationSettingsPath(), QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

QString mainWindowCaption()
{
    return installationSetting(QStringLiteral("MainWindow/Caption"), QStringLiteral("Order Management")).toString();
}

QPixmap logoPicture()
{
    initSessionResources();
    const QVariant logo = installationSetting(QStringLiteral("MainWindow/Logo"));
    if (!logo.isValid())
        return QPixmap(QStringLiteral(":/session/logo.png"));
    const QString file = namedLogoFile();
    return file.isEmpty() ? QPixmap() : QPixmap(file);
}

QString namedLogoFile()
{
    const QString file = installationSetting(QStringLiteral("MainWindow/Logo")).toString().trimmed();
    return file.isEmpty() ? QString() : QDir(MainMod::ProgramFolder()).absoluteFilePath(file);
}

}  // namespace session
