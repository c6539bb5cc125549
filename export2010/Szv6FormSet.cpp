#include "export2010/Szv6FormSet.h"

#include "platform/sql/SqlConnection.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kAll = u"ВСЕ"_s;

// The header table of the forms, which also names their period tables and is their alias.
QString stemOf(FormTable table)
{
    return table == FormTable::Szv6 ? u"szv6"_s : u"spv"_s;
}

// The conditions on the forms that the forms and their periods share, with their values.
struct FormConditions {
    QString text;
    QVariantList params;
};

FormConditions formConditions(const Szv6Selection& selection)
{
    const QString t = stemOf(selection.table);
    FormConditions c{u"%1.period=? and %1.kvartal=?"_s.arg(t), {selection.year, selection.period}};
    if (selection.category != kAll) {
        c.text += u" and %1.kateg=?"_s.arg(t);
        c.params.append(selection.category);
    }
    if (selection.kind != kAll) {
        c.text += u" and %1.tip_sved=?"_s.arg(t);
        c.params.append(selection.kind);
    }
    if (selection.onlyMarked)
        c.text += u" and %1.\"check\"=1"_s.arg(t);
    return c;
}

QString orderBy(FormOrder order, const QString& t)
{
    // The form number settles equal keys, so that a forming is always repeated exactly.
    switch (order) {
    case FormOrder::Name: return u" ORDER BY spis.family, spis.name, spis.father, %1.num_doc"_s.arg(t);
    case FormOrder::Snils: return u" ORDER BY spis.snils, %1.num_doc"_s.arg(t);
    case FormOrder::Tabnum: return u" ORDER BY spis.tabnum, %1.num_doc"_s.arg(t);
    }
    return {};
}

// The columns of the form query, read by position; an SPV-1 form lacks some, which read empty.
QString formColumns(FormTable table)
{
    const bool szv6 = table == FormTable::Szv6;
    return u"%1.num, %1.num_doc, spis.family, spis.name, spis.father, spis.snils, "
           u"%1.period, %1.kvartal, %2, %1.kateg, %1.tip_sved, "
           u"%3, %1.tip_stag, %1.ter_us, %1.koef, "
           u"%1.strah, %1.nakop, %4, %1.str_upl, %1.nak_upl, "
           u"ank.f_index, ank.f_region, ank.f_rayon, ank.f_gorod, ank.f_punkt, ank.f_street, ank.f_dom, ank.f_korp, "
           u"ank.f_flat, ank.f_country, "
           u"ank.r_index, ank.r_region, ank.r_rayon, ank.r_gorod, ank.r_punkt, ank.r_street, ank.r_dom, ank.r_korp, "
           u"ank.r_flat, %5"_s
        .arg(stemOf(table), szv6 ? u"szv6.periodk, szv6.kvartalk"_s : u"0, 0"_s, szv6 ? u"szv6.tip_szv"_s : u"0"_s,
             szv6 ? u"szv6.str_don, szv6.nak_don"_s : u"0, 0"_s, szv6 ? u"NULL"_s : u"spv.d_sostav"_s);
}
constexpr int kActualAddress = 22;
constexpr int kAddressFields = 9; // index to flat
constexpr int kActualCountry = kActualAddress + kAddressFields;
constexpr int kRegistrationAddress = kActualCountry + 1;
constexpr int kDateMadeUpTo = kRegistrationAddress + kAddressFields;

// Reads a row of a result by position.
// Texts that many forms repeat (categories, kinds, names, addresses) share one copy: a large
// employer's quarter would otherwise hold each of them hundreds of thousands of times.
using TextPool = QSet<QString>;

class Columns {
public:
    explicit Columns(const SqlRow& row, TextPool* pool = nullptr) : m_row(row), m_pool(pool) {}
    QString text()
    {
        QString read = m_row.text(m_next++);
        return m_pool && !read.isEmpty() ? *m_pool->insert(std::move(read)) : read;
    }
    // A text no other form has.
    QString ownText() { return m_row.text(m_next++); }
    qint64 integer() { return m_row.integer(m_next++); }
    int small() { return static_cast<int>(integer()); }
    double real() { return m_row.real(m_next++); }
    QDate date() { return m_row.date(m_next++); }
    void moveTo(int column) { m_next = column; }

private:
    const SqlRow& m_row;
    TextPool* m_pool;
    int m_next = 0;
};

RussianAddress addressAt(Columns& c, int first)
{
    c.moveTo(first);
    RussianAddress a;
    a.index = c.text();
    a.region = c.text();
    a.district = c.text();
    a.town = c.text();
    a.locality = c.text();
    a.street = c.text();
    a.house = c.text();
    a.building = c.text();
    a.flat = c.text();
    return a;
}

bool isEmpty(const RussianAddress& a)
{
    return a.index.isEmpty() && a.region.isEmpty() && a.district.isEmpty() && a.town.isEmpty()
        && a.locality.isEmpty() && a.street.isEmpty() && a.house.isEmpty() && a.building.isEmpty()
        && a.flat.isEmpty();
}

void readForm(const SqlRow& row, Szv6Form& f, TextPool& pool)
{
    Columns c(row, &pool);
    f.num = c.integer();
    f.numDoc = c.integer();
    f.family = c.text();
    f.name = c.text();
    f.father = c.text();
    f.snils = c.ownText();
    f.period = c.small();
    f.kvartal = c.small();
    f.periodk = c.small();
    f.kvartalk = c.small();
    f.kateg = c.text();
    f.tipSved = c.text();
    f.tipSzv = c.small();
    f.tipStag = c.small();
    f.terUs = c.text();
    f.koef = c.real();
    f.sums.strah = c.real();
    f.sums.nakop = c.real();
    f.sums.strahDon = c.real();
    f.sums.nakopDon = c.real();
    f.sums.strahUpl = c.real();
    f.sums.nakopUpl = c.real();
    f.address = addressAt(c, kActualAddress);
    c.moveTo(kActualCountry);
    const bool actual = !isEmpty(f.address) || !c.text().isEmpty();
    if (!actual)
        f.address = addressAt(c, kRegistrationAddress);
    c.moveTo(kDateMadeUpTo);
    f.dSostav = c.date();
}

MainPeriod mainPeriodOf(const SqlRow& row, qint64* numDoc)
{
    Columns c(row);
    *numDoc = c.integer();
    MainPeriod p;
    p.numDoc2 = c.integer();
    p.nZap = c.small();
    p.dBeg = c.date();
    p.dEnd = c.date();
    return p;
}

PreferentialRow preferentialRowOf(const SqlRow& row, qint64* numDoc2, TextPool& pool)
{
    Columns c(row, &pool);
    *numDoc2 = c.integer();
    PreferentialRow p;
    p.nZap = c.small();
    p.terUs = c.text();
    p.koef = c.real();
    p.usTr = c.text();
    p.kps = c.text();
    p.itsOsn = c.text();
    p.par1 = c.integer();
    p.par2 = c.integer();
    p.itsDs = c.text();
    p.vLet = c.text();
    p.vpar1 = c.integer();
    p.vpar2 = c.integer();
    p.vpar3 = c.real();
    return p;
}

} // namespace

Szv6FormSet Szv6FormSet::read(const QString& baseFolder, const Szv6Selection& selection)
{
    SqlConnection sql(baseFolder);
    const FormConditions conditions = formConditions(selection);
    const QString t = stemOf(selection.table);
    Szv6FormSet set;
    set.m_table = selection.table;

    QString formSql = u"SELECT "_s + formColumns(selection.table)
        + u" FROM spisok spis, anket ank, %1 %1 WHERE spis.num=ank.num and %1.num=spis.num and "_s.arg(t)
        + conditions.text;
    QVariantList formParams = conditions.params;
    if (selection.departments && !selection.departments->isEmpty()) {
        QStringList marks;
        for (qint64 department : *selection.departments) {
            marks.append(u"?"_s);
            formParams.append(department);
        }
        formSql += u" and ank.otdel IN ("_s + marks.join(u',') + u')';
    }
    formSql += orderBy(selection.order, t);
    TextPool pool;
    sql.forEachRow(formSql, formParams, [&set, &pool](const SqlRow& row) {
        Szv6Form& form = set.m_forms.emplace_back();
        readForm(row, form, pool);
        if (!set.m_formByNumber.contains(form.numDoc))
            set.m_formByNumber.insert(form.numDoc, static_cast<qsizetype>(set.m_forms.size() - 1));
    });

    // The periods of every form of the selection, the departments left aside.
    const QString formNumbers = u"SELECT %1.num_doc FROM %1 %1 WHERE "_s.arg(t) + conditions.text;
    const QString mainSql = u"SELECT %1s.num_doc, %1s.num_doc2, %1s.n_zap, %1s.d_beg, %1s.d_end "
                            u"FROM %1s %1s WHERE %1s.num_doc IN ("_s.arg(t)
        + formNumbers + u") ORDER BY %1s.n_zap"_s.arg(t);
    sql.forEachRow(mainSql, conditions.params, [&set](const SqlRow& row) {
        qint64 numDoc = 0;
        const MainPeriod period = mainPeriodOf(row, &numDoc);
        set.m_mainPeriods.add(numDoc, period);
    });
    const QString preferentialSql = u"SELECT %1l.num_doc2, %1l.n_zap, %1l.ter_us, %1l.koef, %1l.us_tr, %1l.kps, "
                                    u"%1l.its_osn, %1l.par1, %1l.par2, %1l.its_ds, %1l.v_let, %1l.vpar1, %1l.vpar2, "
                                    u"%1l.vpar3 FROM %1l %1l WHERE %1l.num_doc IN ("_s.arg(t)
        + formNumbers + u") ORDER BY %1l.n_zap"_s.arg(t);
    sql.forEachRow(preferentialSql, conditions.params, [&set, &pool](const SqlRow& row) {
        qint64 numDoc2 = 0;
        PreferentialRow line = preferentialRowOf(row, &numDoc2, pool);
        set.m_preferentialRows.add(numDoc2, std::move(line));
    });
    set.m_mainPeriods.seal();
    set.m_preferentialRows.seal();
    return set;
}

const Szv6Form* Szv6FormSet::form(qint64 numDoc) const
{
    const auto found = m_formByNumber.constFind(numDoc);
    return found == m_formByNumber.cend() ? nullptr : &m_forms[static_cast<std::size_t>(*found)];
}

} // namespace vorn
