#include "forms1996/FormLists1996.h"

using namespace Qt::StringLiterals;

namespace vorn {

QString Forms1996ListSelection::table() const
{
    switch (kind) {
    case Forms1996Kind::Szv4: return u"szv4"_s;
    case Forms1996Kind::Szv3: return u"szv3"_s;
    case Forms1996Kind::Szv1: return u"szv1"_s;
    }
    return {};
}

ListedForms Forms1996ListSelection::forms() const
{
    FormSelection::Condition condition{u"szv.period=?"_s, {year}};
    const auto add = [&condition](const QString& field, const QVariant& value) {
        condition.text += u" and szv.%1=?"_s.arg(field);
        condition.params.append(value);
    };
    if (kind != Forms1996Kind::Szv4)
        add(u"kvartal"_s, quarter);
    if (category != FormSelection::all)
        add(u"kateg"_s, category);
    if (kind != Forms1996Kind::Szv1 && extraTariff != FormSelection::all)
        add(u"doptarif"_s, extraTariff);
    if (kind == Forms1996Kind::Szv4 || information != FormSelection::all)
        add(u"tip_sved"_s, information);
    if (kind == Forms1996Kind::Szv4)
        add(u"vid_kor"_s, correction);
    return {table(), condition, departments};
}

SqlStatement listedPeriodsQuery(const QString& table, const ListedForms& forms)
{
    const SqlStatement numbers = forms.numbers();
    return {u"SELECT szvs.* FROM %1s szvs WHERE szvs.num_doc IN (%2) "
            u"UNION SELECT szvl.* FROM %1l szvl WHERE szvl.num_doc IN (%2) "
            u"ORDER BY num_doc2,dop_stag,n_zap"_s.arg(table, numbers.text),
            numbers.params + numbers.params};
}

} // namespace vorn
