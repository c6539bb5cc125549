#include "forms2010/FormListQueries.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

QString orderBy(ListOrder order)
{
    // The form number settles equal keys, so that a list always comes out alike.
    switch (order) {
    case ListOrder::Name: return u" ORDER BY spis.family,spis.name,spis.father,szv.num_doc"_s;
    case ListOrder::Snils: return u" ORDER BY spis.snils,szv.num_doc"_s;
    case ListOrder::Tabnum: return u" ORDER BY spis.tabnum,szv.num_doc"_s;
    }
    return {};
}

SqlStatement listedFormsQuery(const ListedForms& forms, const QString& columns)
{
    SqlStatement s{u"SELECT %1 FROM %2 szv, spisok spis, anket ank "
                   u"WHERE szv.num=spis.num and spis.num=ank.num and "_s.arg(columns, forms.table)
                       + forms.condition.text,
                   forms.condition.params};
    if (forms.departments && !forms.departments->isEmpty()) {
        QStringList marks;
        for (qint64 department : *forms.departments) {
            marks << u"?"_s;
            s.params.append(department);
        }
        s.text += u" and ank.otdel IN ("_s + marks.join(u',') + u')';
    }
    return s;
}

} // namespace

SqlStatement ListedForms::rows(ListOrder order) const
{
    SqlStatement s = listedFormsQuery(*this, u"szv.*, spis.*, ank.*"_s);
    s.text += orderBy(order);
    return s;
}

SqlStatement ListedForms::numbers() const
{
    return listedFormsQuery(*this, u"szv.num_doc"_s);
}

SqlStatement formListQuery(const FormSelection& selection, ListOrder order,
                           const std::optional<QList<qint64>>& departments)
{
    return ListedForms{selection.table, selection.condition(u"szv"_s), departments}.rows(order);
}

SqlStatement mainPeriodsQuery(const FormSelection& selection)
{
    return {u"SELECT szvs.* FROM %1s szvs ORDER BY num_doc2,n_zap"_s.arg(selection.table), {}};
}

SqlStatement preferentialRowsQuery(const FormSelection& selection)
{
    return {u"SELECT szvl.* FROM %1l szvl ORDER BY num_doc2,n_zap"_s.arg(selection.table), {}};
}

} // namespace vorn
