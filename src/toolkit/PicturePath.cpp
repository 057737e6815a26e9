/*
 * Turns a stored image name into a real path in two stages: the text must first be a bare file
 * name, then links are resolved and the result must still be a file directly in the items folder.
 */
#include "toolkit/PicturePath.h"

#include <QDir>
#include <QFileInfo>

namespace toolkit {

QString itemPicturePath(const QString& dataPath, const QString& image)
{
    if (dataPath.isEmpty() || image.isEmpty() || image == QStringLiteral(".") || image == QStringLiteral("..") || image.contains(QLatin1Char('/'))
        || image.contains(QLatin1Char('\\')) || QDir::isAbsolutePath(image))
        return {};
    QString folder = dataPath;
    // "/data//" becomes "/data", while "/" is emptied here and restored below.
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    if (folder.isEmpty())
        folder = QStringLiteral("/");  // the root folder itself
    const QString itemsFolder = QDir(folder).filePath(QStringLiteral("items"));
    // canonicalFilePath answers an empty text for a path that does not exist, which the next check
    // relies on.
    const QString realFolder = QFileInfo(itemsFolder).canonicalFilePath();
    const QString realFile = QFileInfo(QDir(itemsFolder).filePath(image)).canonicalFilePath();
    if (realFolder.isEmpty() || realFile.isEmpty())
        return {};
    if (QFileInfo(realFile).dir().canonicalPath() != realFolder || !QFileInfo(realFile).isFile())
        return {};
    return realFile;
}

}  // namespace toolkit
