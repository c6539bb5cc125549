/*
 * Loads a selection of forms from the base with three queries: the forms with their persons, their
 * main periods, and the preferential rows. The conditions of the first query return as a subquery
 * in the other two, so the three agree on which forms are meant. Lookups then chain by number: a
 * form's number gives its periods, and a period's numDoc2 gives its preferential rows. Repeated
 * texts are shared while reading, and a form keeps positions into the set's address texts in place
 * of strings.
 */
#include "export2010/Szv6FormSet.h"

#include "platform/sql/SqlConnection.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// A category or kind equal to this word adds no condition, so the query does not filter by it.
const QString kAll = u"ВСЕ"_s;

// The header table of the forms, which also names their period tables and is their alias.
QString stemOf(FormTable table)
{
    return table == FormTable::Szv6 ? u"szv6"_s : u"spv"_s;
}

FormConditions formConditions(const Szv6Selection& selection)
{
    // The conditions name the header table alone, so the same text also works inside the
    // subqueries, which select from nothing else.
    const QString t = stemOf(selection.table);
    FormConditions c;
    c.add(u"%1.period=?"_s.arg(t), selection.year);
    c.add(u"%1.kvartal=?"_s.arg(t), selection.period);
    if (selection.category != kAll)
        c.add(u"%1.kateg=?"_s.arg(t), selection.category);
    if (selection.kind != kAll)
        c.add(u"%1.tip_sved=?"_s.arg(t), selection.kind);
    if (selection.onlyMarked)
        c.add(u"%1.\"check\"=1"_s.arg(t));
    return c;
}

// The columns of the form query, read by position; an SPV-1 form lacks some, which read empty.
QString formColumns(FormTable table)
{
    // The order here must match readForm, which takes the columns by position. For SPV-1,
    // constants hold the missing places: "0, 0" stands where szv6.periodk and szv6.kvartalk would
    // be, so the later columns do not shift.
    const bool szv6 = table == FormTable::Szv6;
    return formPersonColumns(stemOf(table))
        + u", %1.period, %1.kvartal, %2, %1.kateg, %1.tip_sved, %3, %1.tip_stag, %1.ter_us, %1.koef, "
          u"%1.strah, %1.nakop, %4, %1.str_upl, %1.nak_upl, %5, %6"_s
              .arg(stemOf(table), szv6 ? u"szv6.periodk, szv6.kvartalk"_s : u"0, 0"_s,
                   szv6 ? u"szv6.tip_szv"_s : u"0"_s, szv6 ? u"szv6.str_don, szv6.nak_don"_s : u"0, 0"_s,
                   personAddressColumns(), szv6 ? u"NULL"_s : u"spv.d_sostav"_s);
}

// The places of the texts of the set's addresses, each text placed once.
class AddressPlaces {
public:
    explicit AddressPlaces(std::vector<QString>& texts) : m_texts(texts) {}

    std::array<quint32, 9> of(const RussianAddress& a)
    {
        // The order of the nine places is the one Szv6FormSet::address turns back into fields;
        // change both together.
        return {place(a.index), place(a.region), place(a.district), place(a.town), place(a.locality),
                place(a.street), place(a.house), place(a.building), place(a.flat)};
    }

private:
    quint32 place(const QString& text)
    {
        // Place 0 means empty and relies on the set's text list starting with an empty string.
        if (text.isEmpty())
            return 0;
        const auto found = m_places.constFind(text);
        if (found != m_places.cend())
            return *found;
        // The size before the push is the index of the new text. The first filled text gets 1, the
        // next different one 2, and a repeat of the first gets 1 again from the hash.
        const auto at = quint32(m_texts.size());
        m_texts.push_back(text);
        m_places.insert(text, at);
        return at;
    }

    std::vector<QString>& m_texts;
    QHash<QString, quint32> m_places;
};

void readForm(const SqlRow& row, Szv6Form& f, TextPool& pool, AddressPlaces& addresses)
{
    // Reads advance through the row, so these lines follow formColumns one for one; swapping two
    // of them swaps values without an error.
    RowColumns c(row, &pool);
    readFormPerson(c, f);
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
    f.address = addresses.of(readPersonAddress(c));
    f.dSostav = c.date();
}

MainPeriod mainPeriodOf(const SqlRow& row, qint64* numDoc)
{
    // The form's number goes out separately because it is the key the periods are grouped by, and
    // MainPeriod does not hold it.
    RowColumns c(row);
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
    RowColumns c(row, &pool);
    *numDoc2 = c.integer();
    PreferentialRow p;
    p.nZap = c.small();
    readConditions(c, p);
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

    // These parameters belong to the form query, which also knows the departments. The two later
    // queries carry just the conditions and so take conditions.params.
    QVariantList formParams;
    const QString formSql = personFormsStatement(formColumns(selection.table), t, t, conditions, selection.departments,
                                                 selection.order, formParams);
    TextPool pool;
    {
        AddressPlaces addresses(set.m_addressTexts);
        sql.forEachRow(formSql, formParams, [&set, &pool, &addresses](const SqlRow& row) {
            // The form is filled in place, and its number is registered afterwards because numDoc
            // is known only once the row is read.
            Szv6Form& form = set.m_forms.append();
            readForm(row, form, pool, addresses);
            set.m_forms.numbered(form.numDoc);
        });
        set.m_addressTexts.shrink_to_fit();
    }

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
    // The rows are chosen by their form's num_doc but grouped by num_doc2, the id of the period
    // they belong to.
    const QString preferentialSql = u"SELECT %1l.num_doc2, %1l.n_zap, "_s.arg(t) + conditionColumns(t + u'l')
        + u" FROM %1l %1l WHERE %1l.num_doc IN ("_s.arg(t) + formNumbers + u") ORDER BY %1l.n_zap"_s.arg(t);
    sql.forEachRow(preferentialSql, conditions.params, [&set, &pool](const SqlRow& row) {
        qint64 numDoc2 = 0;
        PreferentialRow line = preferentialRowOf(row, &numDoc2, pool);
        set.m_preferentialRows.add(numDoc2, std::move(line));
    });
    // Sealing comes after the last add and before the set is returned for lookups.
    set.m_mainPeriods.seal();
    set.m_preferentialRows.seal();
    return set;
}

RussianAddress Szv6FormSet::address(const Szv6Form& form) const
{
    // The places index this set's own texts, so a form from another set would give wrong texts or
    // an out-of-range exception.
    const auto text = [this, &form](int field) { return m_addressTexts.at(form.address.at(std::size_t(field))); };
    return {text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7), text(8)};
}

} // namespace vorn
