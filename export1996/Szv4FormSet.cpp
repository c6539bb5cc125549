/*
 * Reads the SZV-4 forms of a selection, then the main and preferential periods belonging to them,
 * and returns both as one set. The conditions are built once and used twice: in the statement for
 * the forms and in the subquery that names the owners of the periods. Columns are read by
 * position, so the column list and the reading code must keep one order.
 */
#include "export1996/Szv4FormSet.h"

#include "platform/sql/SqlConnection.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

FormConditions formConditions(const Szv4Selection& selection)
{
    FormConditions c;
    c.add(u"szv.period=?"_s, selection.year);
    // The choice of all codes adds no condition, so forms of any category pass; the additional
    // tariff works the same way.
    if (selection.category != kAllCodes)
        c.add(u"szv.kateg=?"_s, selection.category);
    if (selection.extraTariff != kAllCodes)
        c.add(u"szv.doptarif=?"_s, selection.extraTariff);
    // Kind and correction are compared in every selection: kAllCodes has no special meaning for
    // them.
    c.add(u"szv.tip_sved=?"_s, selection.kind);
    c.add(u"szv.vid_kor=?"_s, selection.correction);
    // The column name is quoted because CHECK is a reserved word in SQL.
    if (selection.onlyMarked)
        c.add(u"szv.\"check\"=1"_s);
    return c;
}

// The list ends with a comma because the address columns are joined on directly after it.
const QString kFormColumns = formPersonColumns(u"szv"_s)
    + u", szv.period, szv.kateg, szv.doptarif, szv.tip_sved, szv.vid_kor, szv.tip_szv, szv.tip_stag, szv.ter_us, "
      u"szv.koef, szv.strah, szv.nakop, szv.dop, szv.podr_str, szv.podr_nak, szv.netr_mes, szv.netr_day, "
      u"szv.otp_mes, szv.otp_day, szv.dohod, szv.sum_podr, szv.d_zapol, spis.tabnum, ank.otdel, "_s;

void readForm(const SqlRow& row, Szv4PacketForm& f, TextPool& pool)
{
    // Each call below takes the next column, so a column added to kFormColumns needs its read at
    // the same place here, or the later fields get their neighbours' values.
    RowColumns c(row, &pool);
    readFormPerson(c, f);
    f.period = c.small();
    f.kateg = c.text();
    f.doptarif = c.text();
    f.tipSved = c.text();
    f.vidKor = c.text();
    f.tipSzv = c.small();
    f.tipStag = c.small();
    f.terUs = c.text();
    f.koef = c.real();
    f.strah = c.real();
    f.nakop = c.real();
    f.dop = c.real();
    f.podrStr = c.real();
    f.podrNak = c.real();
    f.netrMes = c.small();
    f.netrDay = c.small();
    f.otpMes = c.small();
    f.otpDay = c.small();
    f.dohod = c.real();
    f.sumPodr = c.real();
    f.dZapol = c.date();
    f.tabnum = c.text();
    f.otdel = c.integer();
    f.address = readPersonAddress(c);
}

} // namespace

Szv4FormSet Szv4FormSet::read(const QString& baseFolder, const Szv4Selection& selection)
{
    SqlConnection sql(baseFolder);
    const FormConditions conditions = formConditions(selection);
    Szv4FormSet set;

    QVariantList formParams;
    const QString formSql = personFormsStatement(kFormColumns + personAddressColumns(), u"szv4"_s, u"szv"_s,
                                                 conditions, selection.departments, selection.order, formParams);
    TextPool pool;
    sql.forEachRow(formSql, formParams, [&set, &pool](const SqlRow& row) {
        Szv4PacketForm& form = set.m_forms.append();
        readForm(row, form, pool);
        // The form can be entered under its number only after readForm has filled numDoc.
        set.m_forms.numbered(form.numDoc);
    });

    // The periods of every form of the selection, the departments left aside.
    set.m_periods = FormPeriods::read(sql,
                                      {.mainTable = u"szv4s"_s,
                                       .ownerColumn = u"num_doc"_s,
                                       .owners = u"SELECT szv.num_doc FROM szv4 szv WHERE "_s + conditions.text,
                                       .preferentialTable = u"szv4l"_s,
                                       .position = true},
                                      conditions.params, pool);
    return set;
}

} // namespace vorn
