#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

namespace vorn {

// The name books that editors fill as the user types (departments, positions, organisations):
// a name typed that the book lacks is added to it at once, whatever becomes of the document.

// The names of a name book of the current base (dolgn.dbf, organiz.dbf, ...) in name order.
// Throws DatasetError.
QStringList bookNames(const QString& table);
// Fills an editable list with the names of a name book, nothing chosen, and holds what is typed
// into it to the width of the book's names, so that a typed name goes into the book whole.
// Throws DatasetError.
void setBookNames(QComboBox* list, const QString& table);
// Appends the name to a name book of the current base that does not hold it yet, with a key
// from newBookKey; true when it was added. Throws DatasetError.
bool rememberName(const QString& table, const QString& name);
// The key (kod) of the name in a name book, 0 when it has none; the name of the key, empty
// when no row has it. Throw DatasetError.
qint64 bookKey(const QString& table, const QString& name);
QString bookName(const QString& table, qint64 key);

} // namespace vorn
