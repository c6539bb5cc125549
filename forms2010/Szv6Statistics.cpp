/*
 * Works out the 21 figures of the statistics sheet with SQL queries against the base folder. One
 * query object for each kind of form holds the year, period and kind as bound values, and read()
 * moves an iterator through the array as the results come in. The order of its statements is
 * therefore the order of the sheet rows. The table of totals at the end refers to the same figures
 * by number, counted from 1, so a change of that order has to be carried into it as well.
 */
#include "forms2010/Szv6Statistics.h"

#include "forms/FormKinds.h"
#include "platform/sql/SqlConnection.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The forms of the year and period of one kind of information, the values of their condition
// bound.
class KindQueries {
public:
    KindQueries(SqlConnection& sql, int year, int period, const QString& kind)
        : m_sql(sql), m_params{year, period, kind}
    {
    }

    // Forms, of one form type when it is not 0.
    double forms(int formType = 0) const
    {
        // The form type is bound last because its placeholder follows the three of kCondition.
        return formType == 0 ? count(u"SELECT szv.num FROM szv6 szv WHERE "_s + kCondition, m_params)
                             : count(u"SELECT szv.num FROM szv6 szv WHERE "_s + kCondition + u" and szv.tip_szv=?"_s,
                                     m_params + QVariantList{formType});
    }
    // Distinct persons, of one category when it is not empty.
    double persons(const QString& category = {}) const
    {
        const QString distinct = u"SELECT Distinct szv.num FROM szv6 szv WHERE "_s + kCondition;
        return category.isEmpty() ? count(distinct, m_params)
                                  : count(distinct + u" and szv.kateg=?"_s, m_params + QVariantList{category});
    }
    // Forms of persons born in 1967 or later: a person with two forms counts twice.
    double youngPersonForms() const
    {
        // Both joins are inner: a form whose person has no row in spisok or anket, or no birth
        // date, is left out here although forms() counts it.
        return count(u"SELECT szv.num, spis.num, ank.d_birth FROM szv6 szv, spisok spis, anket ank "
                     u"WHERE szv.num=spis.num and spis.num=ank.num and "_s
                         + kCondition + u" and ank.d_birth>=?"_s,
                     m_params + QVariantList{QDate(1967, 1, 1)});
    }
    // The accrued and the paid sums.
    std::pair<double, double> sums() const
    {
        const SqlResult r = m_sql.select(u"SELECT sum(szv.strah) as strah, sum(szv.nakop) as nakop, "
                                         u"sum(szv.str_upl) as str_upl, sum(szv.nak_upl) as nak_upl "
                                         u"FROM szv6 szv WHERE "_s
                                             + kCondition,
                                         m_params);
        const QVariantList& row = r.rows.at(0);
        return {row.at(0).toDouble() + row.at(1).toDouble(), row.at(2).toDouble() + row.at(3).toDouble()};
    }

private:
    // The placeholders take their values by position, in the order of m_params: year, period code,
    // kind.
    static inline const QString kCondition = u"szv.period=? and szv.kvartal=? and szv.tip_sved=?"_s;

    double count(const QString& select, const QVariantList& params) const
    {
        // Counting the rows of a subselect lets plain and Distinct selects share this method.
        const SqlResult r = m_sql.select(u"SELECT count(*) FROM ("_s + select + u')', params);
        return r.rows.at(0).at(0).toDouble();
    }

    SqlConnection& m_sql;
    QVariantList m_params;
};

} // namespace

Szv6Statistics Szv6Statistics::read(const QString& baseFolder, int year, int period)
{
    SqlConnection sql(baseFolder);
    Szv6Statistics s;
    auto next = s.figures.begin();
    const KindQueries initial(sql, year, period, formKind::initial);
    *next++ = initial.forms();
    *next++ = initial.forms(1);
    *next++ = initial.forms(2);
    *next++ = initial.persons();
    for (const QString& category : {u"НР"_s, u"СХ"_s, u"ОЗОИ"_s, u"ЕСХН"_s, u"УСЕН"_s, u"ФЛ"_s})
        *next++ = initial.persons(category);
    *next++ = initial.youngPersonForms();
    // Fills figures 12 and 13 through references, which does not move the iterator; hence the step
    // of 2 below.
    std::tie(*next, *(next + 1)) = initial.sums();
    next += 2;
    for (const QString& kind : {formKind::corrective, formKind::cancelling}) {
        const KindQueries other(sql, year, period, kind);
        *next++ = other.forms();
        *next++ = other.forms(1);
        *next++ = other.forms(2);
        *next++ = other.persons();
    }
    // 4 + 6 + 1 + 2 figures of the initial forms and 4 for each of the two other kinds make 21.
    Q_ASSERT(next == s.figures.end());
    return s;
}

const std::array<SheetTotal, 4>& sheetTotals()
{
    // Figure 4 counts distinct persons over all categories: one person with forms under НР and
    // УСЕН gives 1 there but 1 in each of figures 5 and 9, so the parts come to 2 and the row does
    // not add up.
    static const std::array<SheetTotal, 4> totals{{{1, {2, 3}}, {4, {5, 6, 7, 8, 9, 10}}, {14, {15, 16}}, {18, {19, 20}}}};
    return totals;
}

} // namespace vorn
