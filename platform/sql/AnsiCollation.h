#pragma once

#include <QByteArrayView>

struct sqlite3;

namespace vorn {

// The name of the collation that orders SQL text as the index tags order their keys.
inline constexpr char kAnsiCollation[] = "ANSI";

// Orders two UTF-8 texts as compareAnsi does (characters without a Windows-1251 byte as
// '?'), the shorter text taken as padded with blanks: the order of the tags' keys, so a
// trimmed field value compares as its padded field would.
int compareAnsiUtf8(QByteArrayView a, QByteArrayView b);

// Makes the collation known to a connection; SQLITE_OK or SQLite's error code.
int registerAnsiCollation(sqlite3* db);

} // namespace vorn
