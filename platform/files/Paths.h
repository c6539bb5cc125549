#pragma once

#include <QString>
#include <optional>

namespace vorn {

// The program's files were named on a file system that ignores letter case, so one file is
// spelt in several cases across the program. These helpers find files whatever their case;
// new files get the spelling the program gives them, so that users find the names they are told.

// The name inside the folder; an absolute name stays as it is.
QString joinPath(const QString& folder, const QString& name);

// The existing file or folder that matches `relativePath` inside `folder` without regard to
// case, component by component ("KLADR/Region.DBF" finds "kladr/region.dbf"); an exact match
// wins over other spellings. Empty when nothing matches.
QString findExisting(const QString& folder, const QString& relativePath);

// Where to create `relativePath` inside `folder`: the components that exist, in whatever case
// they have, followed by the missing ones as spelt in `relativePath`.
QString pathForNew(const QString& folder, const QString& relativePath);

// Deletes the files of the folder whose names match the wildcard ("*.cdx", "kladr*.mdx")
// without regard to case. Files that cannot be deleted are skipped; returns how many went.
int removeMatching(const QString& folder, const QString& wildcard);

// Bytes free for this user on the volume that holds the path (or, for a path still to be
// created, its nearest existing parent). Nothing when the volume cannot be asked.
std::optional<qint64> freeSpace(const QString& path);

} // namespace vorn
