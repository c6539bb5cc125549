#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace vorn {

// The persons of spisok.dbf in the base folder by number, each as "family name father snils"
// (the empty parts left out), for the closing messages of the runs over the forms. Throws
// DbfError.
QHash<qint64, QString> personNames(const QString& folder, const QSet<qint64>& wanted);

} // namespace vorn
