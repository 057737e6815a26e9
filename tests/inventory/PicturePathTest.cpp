// Where an item's picture lies: a bare file name inside the data folder's items folder, and
// nothing for anything else.
#include "inventory/Items.h"
#include "support/QtText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::s;

namespace {

// Builds a small folder tree with real files and links in a temporary directory, then asks
// itemPicturePath for one name after another. A name that is accepted must give the resolved path
// of the one picture, and a refused name gives an empty string. The files that must not be reached
// do exist, so an empty answer cannot come from a missing file.
void touch(const QString& path)
{
    QFile f(path);
    // A fatal failure here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

}  // namespace

TEST(PicturePathTest, OnlyABareNameInsideTheItemsFolderGivesAFile)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString data = QDir(root.path()).filePath(s("data"));
    const QString items = QDir(data).filePath(s("items"));
    ASSERT_TRUE(QDir().mkpath(items));
    ASSERT_TRUE(QDir().mkpath(QDir(items).filePath(s("sub"))));
    touch(QDir(items).filePath(s("widget.png")));
    touch(QDir(items).filePath(s("sub/inner.png")));
    touch(QDir(data).filePath(s("secret.png")));
    touch(QDir(root.path()).filePath(s("outside.png")));
    // The first argument is the file pointed to, the second the link. This link lies inside the
    // folder but leads out of it.
    ASSERT_TRUE(QFile::link(QDir(root.path()).filePath(s("outside.png")), QDir(items).filePath(s("link.png"))));
    ASSERT_TRUE(QFile::link(QDir(items).filePath(s("widget.png")), QDir(items).filePath(s("alias.png"))));
    // The expected path is resolved too, since the temporary directory may itself lie behind a
    // link. The alias must give this same path, not its own.
    const QString widget = QFileInfo(QDir(items).filePath(s("widget.png"))).canonicalFilePath();

    struct Case {
        const char* image;
        bool found;
    };
    // Both kinds of slash are tried, because a backslash is an ordinary character in file names on
    // some platforms.
    const Case cases[] = {
        {"widget.png", true},
        {"alias.png", true},  // a link that stays inside the folder
        {"", false},
        {"missing.png", false},
        {".", false},
        {"..", false},
        {"sub", false},
        {"sub/inner.png", false},
        {"sub\\inner.png", false},
        {"../secret.png", false},
        {"..\\secret.png", false},
        {"link.png", false},
    };
    // The data folder may be given bare or with either slash at its end: twelve names under three
    // spellings.
    for (const QString& folder : {data, data + s("/"), data + s("\\")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.image) + " under " + folder.toStdString());
            const QString path = inventory::itemPicturePath(folder, s(c.image));
            if (c.found)
                EXPECT_EQ(path, widget);
            else
                EXPECT_EQ(path, QString());
        }
    }
    // An absolute path, even one naming a file inside the folder, gives nothing.
    EXPECT_EQ(inventory::itemPicturePath(data, QDir(items).filePath(s("widget.png"))), QString());
    EXPECT_EQ(inventory::itemPicturePath(data, QDir(root.path()).filePath(s("outside.png"))), QString());
    EXPECT_EQ(inventory::itemPicturePath(QString(), s("widget.png")), QString()) << "no data folder";
}
