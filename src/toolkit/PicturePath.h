#pragma once
// Where an item's picture file lies: inside the data folder's "items" folder, never outside.
#include <QString>

namespace toolkit {

// The picture file of an item: the stored Image value taken as a bare file name inside the
// data folder's "items" folder. Nothing (an empty text) for an empty value, a value with a
// folder part of either kind, "." or "..", an absolute path, a file that does not exist, or
// one whose real path (links followed) lies outside the items folder. dataPath is the data
// folder as configured, with or without a trailing separator of either kind.
QString itemPicturePath(const QString& dataPath, const QString& image);

}  // namespace toolkit
