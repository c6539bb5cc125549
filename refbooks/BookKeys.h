#pragma once

#include <QString>

namespace vorn {

// The row key of a new row of a reference book ("kod") in the folder: one above the highest
// key of the book and above every key that rows of other tables still hold of it (a person
// keeps the key of a department and of a position; rates, scales and benefits that of their
// payer category; the bands of a scale that of their year's rates), so that a key is never
// handed out again while something refers to it, even after its row was deleted. 1 for an
// empty book that nothing refers to. Every window that adds a row to a book takes its key here. Reads
// through cursors of its own: the caller's cursors, orders and filters are left alone.
// Throws DbfError.
qint64 newBookKey(const QString& folder, const QString& book, const QString& key = QStringLiteral("kod"));

} // namespace vorn
