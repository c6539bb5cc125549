/*
 * Looks up the wanted persons in one pass over spisok.dbf and joins their name parts and snils
 * into a line for messages.
 */
#include "forms/PersonNames.h"

#include "platform/data/DbfDataset.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace vorn {

QHash<qint64, QString> personNames(const QString& folder, const QSet<qint64>& wanted)
{
    QHash<qint64, QString> names;
    DbfDataset persons;
    persons.open(folder, u"spisok.dbf"_s);
    // Stops once every wanted number is found; numbers without a row simply get no entry.
    for (persons.first(); !persons.eof() && names.size() < wanted.size(); persons.next()) {
        const qint64 num = persons.asInteger(u"num"_s);
        if (!wanted.contains(num))
            continue;
        QStringList parts;
        for (const QString& field : {u"family"_s, u"name"_s, u"father"_s, u"snils"_s})
            parts << persons.asString(field).trimmed();
        parts.removeAll(QString());
        names.insert(num, parts.join(u' '));
    }
    return names;
}

} // namespace vorn
