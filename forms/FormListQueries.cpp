#include "forms/FormListQueries.h"

#include "platform/sql/SqlConnection.h"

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
    if (forms.departments && !forms.departments->isEmpty())
        s.text += u" and ank.otdel IN "_s + sqlInList(*forms.departments, s.params);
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

} // namespace vorn
