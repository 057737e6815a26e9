/*
 * Turns a picture's bare file name into the absolute path of an existing file under the data
 * folder.
 */
#include "shell/ItemPicture.h"

#include "shell/MainMod.h"

#include <QDir>
#include <QFileInfo>

namespace MainMod {

QString ItemPicturePath(const QString& fileName)
{
    const QString name = fileName.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return {};
    QString folder = g_DataPath.toString();
    // Converted first, so that the check for a closing slash below sees both kinds.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty folder gets no slash, which would make the path start at the root.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString path = folder + QStringLiteral("items/") + name;
    const QFileInfo info(path);
    return info.isFile() ? info.absoluteFilePath() : QString();
}

}  // namespace MainMod
