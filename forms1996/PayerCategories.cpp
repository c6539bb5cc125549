#include "forms1996/PayerCategories.h"

#include "platform/data/DbfDataset.h"

using namespace Qt::StringLiterals;

namespace vorn {

QMap<int, GroupCategories> categoriesByGroup(const QString& databasePath)
{
    DbfDataset categories;
    categories.open(databasePath, u"kat_pl.dbf"_s);
    categories.setIndexName(u"kod_pfr"_s);
    QMap<int, GroupCategories> groups;
    for (categories.first(); !categories.eof(); categories.next()) {
        GroupCategories& group = groups[int(categories.asInteger(u"period"_s))];
        (categories.asInteger(u"doptarif"_s) == 1 ? group.additional : group.ordinary)
            << categories.asString(u"kod_kat"_s);
    }
    return groups;
}

} // namespace vorn
