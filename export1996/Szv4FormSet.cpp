#include "export1996/Szv4FormSet.h"

#include "platform/sql/SqlConnection.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The conditions on the forms that the forms and their periods share, with their values.
struct FormConditions {
    QString text;
    QVariantList params;
};

FormConditions formConditions(const Szv4Selection& selection)
{
    FormConditions c{u"szv.period=?"_s, {selection.year}};
    if (selection.category != kAllCodes) {
        c.text += u" and szv.kateg=?"_s;
        c.params.append(selection.category);
    }
    if (selection.extraTariff != kAllCodes) {
        c.text += u" and szv.doptarif=?"_s;
        c.params.append(selection.extraTariff);
    }
    c.text += u" and szv.tip_sved=? and szv.vid_kor=?"_s;
    c.params << selection.kind << selection.correction;
    if (selection.onlyMarked)
        c.text += u" and szv.\"check\"=1"_s;
    return c;
}

const QString kFormColumns =
    u"szv.num, szv.num_doc, spis.family, spis.name, spis.father, spis.snils, szv.period, szv.kateg, szv.doptarif, "
    u"szv.tip_sved, szv.vid_kor, szv.tip_szv, szv.tip_stag, szv.ter_us, szv.koef, szv.strah, szv.nakop, szv.dop, "
    u"szv.podr_str, szv.podr_nak, szv.netr_mes, szv.netr_day, szv.otp_mes, szv.otp_day, "_s;

void readForm(const SqlRow& row, Szv4PacketForm& f, TextPool& pool)
{
    RowColumns c(row, &pool);
    f.num = c.integer();
    f.numDoc = c.integer();
    f.family = c.text();
    f.name = c.text();
    f.father = c.text();
    f.snils = c.ownText();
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
    f.address = readPersonAddress(c);
}

} // namespace

Szv4FormSet Szv4FormSet::read(const QString& baseFolder, const Szv4Selection& selection)
{
    SqlConnection sql(baseFolder);
    const FormConditions conditions = formConditions(selection);
    Szv4FormSet set;

    QString formSql = u"SELECT "_s + kFormColumns + personAddressColumns()
        + u" FROM spisok spis, anket ank, szv4 szv WHERE spis.num=ank.num and szv.num=spis.num and "_s
        + conditions.text;
    QVariantList formParams = conditions.params;
    formSql += departmentsCondition(selection.departments, formParams);
    formSql += formOrderBy(selection.order, u"szv"_s);
    TextPool pool;
    sql.forEachRow(formSql, formParams, [&set, &pool](const SqlRow& row) {
        Szv4PacketForm& form = set.m_forms.emplace_back();
        readForm(row, form, pool);
        if (!set.m_formByNumber.contains(form.numDoc))
            set.m_formByNumber.insert(form.numDoc, static_cast<qsizetype>(set.m_forms.size() - 1));
    });

    // The periods of every form of the selection, the departments left aside.
    const QString formNumbers = u"SELECT szv.num_doc FROM szv4 szv WHERE "_s + conditions.text;
    const QString mainSql = u"SELECT s.num_doc, s.num_doc2, s.n_zap, s.d_beg, s.d_end, "_s + conditionColumns(u"s"_s)
        + u" FROM szv4s s WHERE s.num_doc IN ("_s + formNumbers + u") ORDER BY s.n_zap"_s;
    sql.forEachRow(mainSql, conditions.params, [&set, &pool](const SqlRow& row) {
        RowColumns c(row, &pool);
        const qint64 numDoc = c.integer();
        MainPeriodRow period;
        period.numDoc2 = c.integer();
        period.nZap = c.small();
        period.dBeg = c.date();
        period.dEnd = c.date();
        readConditions(c, period);
        set.m_mainPeriods.add(numDoc, std::move(period));
    });
    const QString preferentialSql = u"SELECT l.num_doc2, l.n_zap, "_s + conditionColumns(u"l"_s)
        + u" FROM szv4l l WHERE l.num_doc IN ("_s + formNumbers + u") ORDER BY l.n_zap"_s;
    sql.forEachRow(preferentialSql, conditions.params, [&set, &pool](const SqlRow& row) {
        RowColumns c(row, &pool);
        const qint64 numDoc2 = c.integer();
        PreferentialRow line;
        line.nZap = c.small();
        readConditions(c, line);
        set.m_preferentialRows.add(numDoc2, std::move(line));
    });
    set.m_mainPeriods.seal();
    set.m_preferentialRows.seal();
    return set;
}

const Szv4PacketForm* Szv4FormSet::form(qint64 numDoc) const
{
    const auto found = m_formByNumber.constFind(numDoc);
    return found == m_formByNumber.cend() ? nullptr : &m_forms[static_cast<std::size_t>(*found)];
}

} // namespace vorn
