/*
 * Selects the forms and service periods for a printed list and hands them to the report. The
 * user's selection becomes a parameterised condition, openFormList runs one query for the forms
 * and one for their periods from it, and bindFormList links the two by document number.
 */
#include "forms1996/FormLists1996.h"

#include "forms/FormMemos.h"
#include "platform/report/Report.h"
#include "platform/sql/SqlQuery.h"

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

// Condition text and parameters grow together, so each question mark keeps its value in order. For
// SZV-3, 2005, quarter 2 and every other choice open, the text is "szv.period=? and szv.kvartal=?"
// with 2005 and 2.
ListedForms Forms1996ListSelection::forms() const
{
    SqlStatement condition{u"szv.period=?"_s, {year}};
    const auto add = [&condition](const QString& field, const QVariant& value) {
        condition.text += u" and szv.%1=?"_s.arg(field);
        condition.params.append(value);
    };
    if (kind != Forms1996Kind::Szv4)
        add(u"kvartal"_s, quarter);
    if (category != everyChoice)
        add(u"kateg"_s, category);
    if (kind != Forms1996Kind::Szv1 && extraTariff != everyChoice)
        add(u"doptarif"_s, extraTariff);
    // For SZV-4 the kind of information is always part of the condition, even where the other
    // forms would leave it open.
    if (kind == Forms1996Kind::Szv4 || information != everyChoice)
        add(u"tip_sved"_s, information);
    if (kind == Forms1996Kind::Szv4)
        add(u"vid_kor"_s, correction);
    return {table(), condition, departments};
}

// Table "szv4" gives the period tables szv4s and szv4l. The subquery of form numbers appears in
// both halves of the union, so its parameters are passed twice, in the same order.
SqlStatement listedPeriodsQuery(const QString& table, const ListedForms& forms)
{
    const SqlStatement numbers = forms.numbers();
    return {u"SELECT szvs.* FROM %1s szvs WHERE szvs.num_doc IN (%2) "
            u"UNION SELECT szvl.* FROM %1l szvl WHERE szvl.num_doc IN (%2) "
            u"ORDER BY num_doc2,dop_stag,n_zap"_s.arg(table, numbers.text),
            numbers.params + numbers.params};
}

void bindFormList(Report& report, SqlQuery& forms, SqlQuery& periods)
{
    report.setDataset(u"frxDBDataset1"_s, &forms);
    report.setDataset(u"frxDBDataset2"_s, &periods);
    report.setMasterLink(u"frxDBDataset2"_s, {u"num_doc"_s}, {u"num_doc"_s});
}

void openFormList(SqlQuery& forms, SqlQuery& periods, const QString& baseFolder,
                  const Forms1996ListSelection& selection, ListOrder order)
{
    // Both queries come from this one selection, so the periods read are those of the forms
    // listed; `order` affects only the forms.
    const ListedForms listed = selection.forms();
    const auto open = [&baseFolder](SqlQuery& query, const SqlStatement& statement) {
        query.setFolder(baseFolder);
        query.setSql(statement.text, statement.params);
        query.open();
    };
    open(forms, listed.rows(order));
    open(periods, listedPeriodsQuery(selection.table(), listed));
}

void addFormListMemos(Report& report, const Forms1996ListSelection& selection, const IniFile& databaseIni)
{
    report.addMemoLine(u"memo8"_s, QString::number(selection.year));
    // SZV-4 is selected by year alone, so it has no quarter to print.
    if (selection.kind != Forms1996Kind::Szv4)
        report.addMemoLine(u"memo13"_s, QString::number(selection.quarter));
    addListMemos(report, databaseIni);
}

} // namespace vorn
