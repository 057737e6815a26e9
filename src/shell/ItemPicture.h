#pragma once
// Where an item's picture file is kept: a bare file name (Item.Image) inside the "items"
// folder of the data folder (g_DataPath). Every window and report that shows an item's
// picture from its file name asks here.
#include <QString>

namespace MainMod {

// The path of the picture file named, or an empty text when the name is empty, is not a bare
// file name (a folder, a drive or a parent reference in it), or no such file exists.
QString ItemPicturePath(const QString& fileName);

}  // namespace MainMod
