#include "calculations/Rsv1Build.h"

#include "forms/FormKinds.h"
#include "forms/FormStanding.h"
#include "persons/Snils.h"
#include "platform/sql/SqlConnection.h"
#include "platform/text/Decimal.h"
#include "platform/text/Numbers.h"
#include "refbooks/DbfRateTables.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The categories the build knows, in the order of their section-2 rows.
enum Category { Nr, Sx, Ozoi, Esxn, Usen, CategoryCount };

struct CategoryCode {
    QString kateg;
    QString tarif2;
};


const std::array<CategoryCode, CategoryCount>& categories()
{
    static const std::array<CategoryCode, CategoryCount> codes{{
        {u"НР"_s, u"01"_s}, {u"СХ"_s, u"02"_s}, {u"ОЗОИ"_s, u"03"_s}, {u"ЕСХН"_s, u"04"_s}, {u"УСЕН"_s, u"05"_s},
    }};
    return codes;
}

// Whole roubles of a kopeck amount, rounded as money.
qint64 roubles(qint64 kopecks)
{
    return Decimal::ofUnits(kopecks, 2).units(0);
}

int categoryOf(const QString& kateg)
{
    for (int c = 0; c < CategoryCount; ++c) {
        if (categories()[std::size_t(c)].kateg == kateg)
            return c;
    }
    return -1;
}

// Who a person is: his insurance number, compared by its eleven digits, so that one person
// listed twice under one number is one person to the cap; his row where he has no number.
qint64 personOf(qint64 num, const QString& snils)
{
    const std::optional<QString> digits = snilsDigits(snils);
    return digits ? digits->toLongLong() : -num;
}

// The forms' columns up to the payments, as both statements give them, with the person's number
// in the column given.
FormSums formSumsOf(const SqlRow& row, int snilsColumn)
{
    return {personOf(row.integer(0), row.text(snilsColumn)), row.text(1), row.date(2), row.real(3), row.real(4),
            row.real(5), row.real(6), row.real(7)};
}

// A corrective or cancelling form as the build reads it.
struct Correction {
    FormSums sums;
    FormOfYear form; // the kind, the periods made and corrected, the number
    bool marked = false;
    QString person;
};

Correction correctionOf(const SqlRow& row)
{
    Correction c;
    c.sums = formSumsOf(row, 18);
    c.form.kind = row.text(8);
    c.form.num_doc = row.integer(9);
    c.form.made = {int(row.integer(10)), int(row.integer(11))};
    c.form.corrected = {int(row.integer(12)), int(row.integer(13))};
    c.marked = row.integer(14) != 0;
    QStringList names;
    for (int column = 15; column <= 18; ++column)
        names << row.text(column).trimmed();
    names.removeAll(QString());
    c.person = names.join(u' ');
    return c;
}

// A person's period of a category: what one correction stands for.
struct PeriodOfPerson {
    qint64 person = 0;
    QString kateg;
    int code = 0;

    friend bool operator==(const PeriodOfPerson&, const PeriodOfPerson&) = default;
};

size_t qHash(const PeriodOfPerson& key, size_t seed = 0)
{
    return qHashMulti(seed, key.person, key.kateg, key.code);
}

PeriodOfPerson periodOf(const FormSums& form, int code)
{
    return {form.num, form.kateg, code};
}

} // namespace

QList<int> formPeriodsOf(int year, int period)
{
    if (year == 2010)
        return period <= 6 ? QList<int>{1} : period == 9 ? QList<int>{1, 2, 3} : QList<int>{1, 2};
    switch (period) {
    case 3:
        return {1};
    case 6:
        return {1, 2};
    case 9:
        return {1, 2, 3};
    default:
        return {1, 2, 3, 4};
    }
}

QList<FormTable2010> Rsv1Selection::tables() const
{
    switch (forms) {
    case Forms::Szv6: return {FormTable2010::Szv6};
    case Forms::Spv: return {FormTable2010::Spv};
    case Forms::Both: break;
    }
    return {FormTable2010::Szv6, FormTable2010::Spv};
}

SqlText formSelection(const Rsv1Selection& selection, FormTable2010 table)
{
    SqlText text;
    // The person's number as the list gives it: the same by the join, and reading it off each form
    // instead took a third of the build at 200,000 persons.
    text.sql = u"SELECT spis.num, szv.kateg, ank.d_birth, szv.dohod, szv.strah, szv.nakop, szv.str_upl, szv.nak_upl,"
               u" szv.kvartal, szv.num_doc, szv.\"check\", spis.snils FROM spisok spis, anket ank, %1 szv"
               u" WHERE spis.num=ank.num and szv.num=spis.num and szv.period=?"_s.arg(stemOf(table));
    text.params << selection.year;
    text.sql += u" and szv.kvartal IN "_s + sqlInList(formPeriodsOf(selection.year, selection.period), text.params);
    if (!selection.kateg.isEmpty()) {
        text.sql += u" and szv.kateg=?"_s;
        text.params << selection.kateg;
    }
    text.sql += u" and szv.tip_sved=?"_s;
    text.params << formKind::initial;
    // As the periods stand, an unmarked form may still decide what a marked one states.
    if (selection.onlyMarked && !selection.asTheyStand())
        text.sql += u" and szv.\"check\"=1"_s;
    return text;
}

SqlText correctionSelection(const Rsv1Selection& selection, FormTable2010 table)
{
    const bool spv = table == FormTable2010::Spv;
    SqlText text;
    // An SPV-1 form keeps to its own period.
    text.sql = u"SELECT spis.num, szv.kateg, ank.d_birth, szv.dohod, szv.strah, szv.nakop, szv.str_upl, szv.nak_upl,"
               u" szv.tip_sved, szv.num_doc, szv.period, szv.kvartal, %1, szv.\"check\","
               u" spis.family, spis.name, spis.father, spis.snils"
               u" FROM spisok spis, anket ank, %2 szv"
               u" WHERE spis.num=ank.num and szv.num=spis.num and szv.tip_sved IN (?,?)"_s
                   .arg(spv ? u"0, 0"_s : u"szv.periodk, szv.kvartalk"_s, stemOf(table));
    text.params << formKind::corrective << formKind::cancelling;
    text.sql += spv ? u" and szv.period=?"_s : u" and (szv.period=? or szv.periodk=?)"_s;
    text.params << selection.year;
    if (!spv)
        text.params << selection.year;
    if (!selection.kateg.isEmpty()) {
        text.sql += u" and szv.kateg=?"_s;
        text.params << selection.kateg;
    }
    return text;
}

void Rsv1Sums::CategorySums::moveContributionsTo(CategorySums& other)
{
    other.strah += std::exchange(strah, 0);
    other.nakop += std::exchange(nakop, 0);
    other.str_upl += std::exchange(str_upl, 0);
    other.nak_upl += std::exchange(nak_upl, 0);
}

Rsv1Sums::Caps Rsv1Sums::capsOf(const RateTables& rates, int year)
{
    Caps caps;
    for (const CategoryCode& code : categories()) {
        if (const auto found = rates.ratesOf(CategoryGroup::Forms2010, code.kateg, year))
            caps.insert(code.kateg, found->gr_vznos);
    }
    return caps;
}

Rsv1Sums::Rsv1Sums(const Caps& caps)
{
    for (int c = 0; c < CategoryCount; ++c) {
        const auto cap = caps.constFind(categories()[std::size_t(c)].kateg);
        if (cap != caps.cend())
            m_caps[std::size_t(c)] = std::max<qint64>(kopecksOf(*cap), 0);
    }
}

void Rsv1Sums::add(const FormSums& form, FormPart part)
{
    ++m_added;
    const int c = categoryOf(form.kateg);
    if (c < 0) {
        ++m_passedOver[form.kateg];
        return;
    }
    CategorySums& s = m_categories[std::size_t(c)];
    if ((int(part) & int(FormPart::Paid)) != 0) {
        s.str_upl += kopecksOf(form.str_upl);
        s.nak_upl += kopecksOf(form.nak_upl);
    }
    if ((int(part) & int(FormPart::Accrued)) == 0)
        return;
    s.strah += kopecksOf(form.strah);
    s.nakop += kopecksOf(form.nakop);
    const qint8 birthGroup = !form.birth.isValid() ? 0 : form.birth.year() <= 1966 ? 1 : 2;
    m_payments.push_back({form.num, kopecksOf(form.dohod), qint8(c), birthGroup});
}

Rsv1Built Rsv1Sums::built(int year) const
{
    static_assert(kCategories == CategoryCount);
    Rsv1Built built;
    std::array<CategorySums, kCategories> sums = m_categories;

    // Each person's payments of a category and what of them passes the cap; the persons counted
    // once each.
    std::vector<Payment> payments = m_payments;
    std::sort(payments.begin(), payments.end(), [](const Payment& a, const Payment& b) {
        return a.person != b.person ? a.person < b.person : a.category < b.category;
    });
    for (auto first = payments.cbegin(); first != payments.cend();) {
        if (first == payments.cbegin() || first->person != std::prev(first)->person)
            ++built.kol_zl;
        auto last = first;
        qint64 paid = 0;
        for (; last != payments.cend() && last->person == first->person && last->category == first->category; ++last)
            paid += last->kopecks;
        const std::optional<qint64>& cap = m_caps[std::size_t(first->category)];
        const qint64 over = cap ? std::max<qint64>(paid - *cap, 0) : 0;
        // A form without a birth date adds its payments to neither group.
        CategorySums& s = sums[std::size_t(first->category)];
        if (first->birthGroup == 1) {
            s.old += paid;
            s.oldOver += over;
        } else if (first->birthGroup == 2) {
            s.young += paid;
            s.youngOver += over;
        }
        first = last;
    }

    if (year != 2010) {
        sums[Esxn].moveContributionsTo(sums[Sx]);
        sums[Usen].moveContributionsTo(sums[Nr]);
    }
    if (!sums[Nr].hasContributions() && !sums[Sx].hasContributions())
        sums[Ozoi].moveContributionsTo(sums[Sx]);
    const bool onlyOzoi = !sums[Nr].hasContributions() && !sums[Sx].hasContributions()
                          && !sums[Esxn].hasContributions() && !sums[Usen].hasContributions();

    qint64 str_upl = 0;
    qint64 nak_upl = 0;
    std::array<qint64, 6> section2{}; // lines 201, 202, 241, 242, 217, 218
    for (int c = 0; c < CategoryCount; ++c) {
        const CategorySums& s = sums[std::size_t(c)];
        str_upl += s.str_upl;
        nak_upl += s.nak_upl;
        if (c == Ozoi && !onlyOzoi)
            continue;
        section2[0] += roubles(s.old);
        section2[1] += roubles(s.young);
        section2[2] += roubles(s.strah);
        section2[3] += roubles(s.nakop);
        section2[4] += roubles(s.oldOver);
        section2[5] += roubles(s.youngOver);
    }
    built.cells = {{u"s_140_3"_s, roubles(str_upl)}, {u"s_140_4"_s, roubles(nak_upl)},
                   {u"s_201_3"_s, section2[0]},      {u"s_202_3"_s, section2[1]},
                   {u"s_241_3"_s, section2[2]},      {u"s_242_3"_s, section2[3]}};
    const auto insertUnlessZero = [&built](const QString& cell, qint64 value) {
        if (value != 0)
            built.cells.insert(cell, value);
    };
    insertUnlessZero(u"s_217_3"_s, section2[4]);
    insertUnlessZero(u"s_218_3"_s, section2[5]);

    for (int c = 0; c < CategoryCount; ++c) {
        const CategorySums& s = sums[std::size_t(c)];
        if (!s.hasRow())
            continue;
        if (c == Ozoi && !onlyOzoi) {
            // Disabled workers' payments beside other categories: section 3.1.
            built.cells.insert(u"s_301_3"_s, roubles(s.old));
            built.cells.insert(u"s_302_3"_s, roubles(s.young));
            built.cells.insert(u"s_341_3"_s, roubles(s.strah));
            built.cells.insert(u"s_342_3"_s, roubles(s.nakop));
            insertUnlessZero(u"s_317_3"_s, roubles(s.oldOver));
            insertUnlessZero(u"s_318_3"_s, roubles(s.youngOver));
            continue;
        }
        built.section2.append({categories()[std::size_t(c)].tarif2, roubles(s.old), roubles(s.young),
                               roubles(s.strah), roubles(s.nakop), roubles(s.oldOver), roubles(s.youngOver)});
    }
    return built;
}

namespace {

// A form of a period that corrections touch, held until all of the period's forms are in.
struct HeldForm {
    FormSums sums;
    PeriodForm rule;
    bool marked = false;
};

// The forms of one table: of one kind each as it is, or as each person's periods stand.
void sumTable(SqlConnection& connection, const Rsv1Selection& selection, FormTable2010 table, Rsv1Sums& sums)
{
    const QList<int> periods = formPeriodsOf(selection.year, selection.period);
    const bool asTheyStand = selection.asTheyStand();
    const auto taken = [&selection](bool marked) { return marked || !selection.onlyMarked; };

    // The periods that corrections touch, with their corrections; of one kind, each form of it,
    // the others named as left out.
    QHash<PeriodOfPerson, QList<HeldForm>> corrected;
    const SqlText corrections = correctionSelection(selection, table);
    connection.forEachRow(corrections.sql, corrections.params, [&](const SqlRow& row) {
        const Correction correction = correctionOf(row);
        const ReportingPeriod described = correction.form.described();
        if (described.year != selection.year || !periods.contains(described.code))
            return;
        if (asTheyStand) {
            const ReportingPeriod made = correction.form.made;
            corrected[periodOf(correction.sums, described.code)].append(
                {correction.sums, {formActOf(correction.form.kind), correction.form.num_doc, made.year * 10 + made.code},
                 correction.marked});
        } else if (!taken(correction.marked)) {
            return;
        } else if (correction.form.kind == selection.tipSved) {
            sums.add(correction.sums);
        } else {
            sums.leaveOut({correction.person, correction.form.kind, described});
        }
    });

    if (asTheyStand || selection.tipSved == formKind::initial) {
        const SqlText initial = formSelection(selection, table);
        connection.forEachRow(initial.sql, initial.params, [&](const SqlRow& row) {
            const FormSums form = formSumsOf(row, 11);
            const bool marked = row.integer(10) != 0;
            if (!corrected.isEmpty()) {
                const auto period = corrected.find(periodOf(form, int(row.integer(8))));
                if (period != corrected.end()) {
                    period->append({form, {FormAct::Initial, row.integer(9), 0}, marked});
                    return;
                }
            }
            if (taken(marked))
                sums.add(form);
        });
    }
    for (const QList<HeldForm>& period : std::as_const(corrected)) {
        QList<PeriodForm> rule;
        for (const HeldForm& form : period)
            rule.append(form.rule);
        const PeriodStanding standing = standingOf(rule);
        for (qsizetype place = 0; place < period.size(); ++place) {
            const HeldForm& form = period[place];
            const int part = (standing.stated.contains(place) ? int(FormPart::Accrued) : 0)
                             | (standing.paid.contains(place) ? int(FormPart::Paid) : 0);
            if (part != 0 && taken(form.marked))
                sums.add(form.sums, FormPart(part));
        }
    }
}

} // namespace

Rsv1Sums sumForms(const QString& databasePath, const Rsv1Selection& selection)
{
    SqlConnection connection(databasePath);
    Rsv1Sums sums(Rsv1Sums::capsOf(DbfRateTables(databasePath), selection.year));
    for (const FormTable2010 table : selection.tables())
        sumTable(connection, selection, table, sums);
    return sums;
}

} // namespace vorn
