/*
 * Reads the forms of a selection and their service periods from the database into one set. The
 * selection becomes SQL conditions with parameters, which serve twice: in the query for the forms
 * and in the subquery that names the owners of the periods. The column list and the reading of a
 * row are a pair that must agree in order.
 */
#include "export1996/Szv13FormSet.h"

#include "platform/sql/SqlConnection.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kAll = u"ВСЕ"_s;

} // namespace

// Each condition is added with its value, in the order of the placeholders. Conditions may name
// only `szv` columns, because the owner subquery in read() has no other table.
FormConditions formConditions(const Szv13Selection& selection)
{
    FormConditions c;
    c.add(u"szv.period=?"_s, selection.year);
    c.add(u"szv.kvartal=?"_s, selection.quarter);
    if (selection.category != kAll)
        c.add(u"szv.kateg=?"_s, selection.category);
    // The form kind is tested as well because an SZV-1 selection leaves `extraTariff` unset, which
    // differs from `kAll`.
    if (selection.forms == Forms1996::Szv3 && selection.extraTariff != kAll)
        c.add(u"szv.doptarif=?"_s, selection.extraTariff);
    if (selection.kind != kAll)
        c.add(u"szv.tip_sved=?"_s, selection.kind);
    // CHECK is a reserved word in SQL, hence the quotes around the column name.
    if (selection.onlyMarked)
        c.add(u"szv.\"check\"=1"_s);
    return c;
}

namespace {

QString tableOf(Forms1996 forms)
{
    return forms == Forms1996::Szv3 ? u"szv3"_s : u"szv1"_s;
}

// The columns of the form query, read by position; those a form lacks read empty.
QString formColumns(Forms1996 forms)
{
    const bool szv3 = forms == Forms1996::Szv3;
    // SZV-1 selects '' in the place of `doptarif` and SZV-3 selects 0 in the place of `strah2`.
    // Both kinds thus have the same columns in the same positions, and readForm needs no branch.
    QString columns = formPersonColumns(u"szv"_s)
        + u", szv.period, szv.kvartal, szv.kateg, %1, szv.tip_sved, szv.tip_stag, szv.ter_us, szv.koef, szv.strah, "
          u"%2, szv.dohod, szv.sum, szv.netr, szv.num_dog, szv.d_dog, szv.vid_vipl, szv.money"_s
              .arg(szv3 ? u"szv.doptarif"_s : u"''"_s, szv3 ? u"0"_s : u"szv.strah2"_s);
    // Gives `sum_01` to `sum_12` first, then `netr_01` to `netr_12`; the month is padded to two
    // digits.
    for (const char* month : {"sum", "netr"}) {
        for (int m = 1; m <= 12; ++m)
            columns += u", szv.%1_%2"_s.arg(QLatin1StringView(month)).arg(m, 2, 10, QChar(u'0'));
    }
    return columns + u", szv.d_zapol, spis.tabnum, ank.otdel"_s;
}

// Every call on `c` takes the next column, so a column added or moved in formColumns needs the
// same change here, or all later fields shift.
void readForm(const SqlRow& row, Szv13Form& f, TextPool& pool)
{
    RowColumns c(row, &pool);
    readFormPerson(c, f);
    f.period = c.small();
    f.kvartal = c.small();
    f.kateg = c.text();
    f.doptarif = c.text();
    f.tipSved = c.text();
    f.tipStag = c.small();
    f.terUs = c.text();
    f.koef = c.real();
    f.strah = c.real();
    f.strah2 = c.real();
    f.dohod = c.real();
    f.sum = c.real();
    f.netr = c.real();
    f.numDog = c.ownText();
    f.dDog = c.date();
    f.vidVipl = c.text();
    f.money = c.text();
    for (double& sum : f.monthSums)
        sum = c.real();
    for (double& sickLeave : f.monthSickLeave)
        sickLeave = c.real();
    f.dZapol = c.date();
    f.tabnum = c.text();
    f.otdel = c.integer();
}

} // namespace

Szv13FormSet Szv13FormSet::read(const QString& baseFolder, const Szv13Selection& selection)
{
    SqlConnection sql(baseFolder);
    const FormConditions conditions = formConditions(selection);
    // The period tables take their names from this one: `szv3` gives `szv3s` for main periods and
    // `szv3l` for preferential rows.
    const QString table = tableOf(selection.forms);
    Szv13FormSet set;
    set.m_kind = selection.forms;

    QVariantList formParams;
    const QString formSql = personFormsStatement(formColumns(selection.forms), table, u"szv"_s, conditions,
                                                 selection.departments, selection.order, formParams);
    TextPool pool;
    sql.forEachRow(formSql, formParams, [&set, &pool](const SqlRow& row) {
        Szv13Form& form = set.m_forms.append();
        // The row is read before numbered() is called, since `numDoc` has its value only then.
        readForm(row, form, pool);
        set.m_forms.numbered(form.numDoc);
    });

    // The periods of every form of the selection, the departments left aside.
    set.m_periods = FormPeriods::read(sql,
                                      {.mainTable = table + u's',
                                       .ownerColumn = u"num_doc"_s,
                                       .owners = u"SELECT szv.num_doc FROM %1 szv WHERE "_s.arg(table) + conditions.text,
                                       .preferentialTable = table + u'l',
                                       .position = true},
                                      conditions.params, pool);
    return set;
}

} // namespace vorn
