/*
 * Loads a year's SZV-4 forms once and answers from memory which of them stand, replace or decide.
 * The forms lie in m_forms in the order of the names; two indexes point into it, one by person and
 * kind, sorted by number, the other by form number. A question about standing turns a group into a
 * list of acts, lets standingOf judge it and maps the places it returns back to forms. The
 * pointers handed out belong to the standing and are good only while it lives.
 */
#include "export1996/Szv4Standing.h"

#include "forms/FormStanding.h"
#include "platform/sql/SqlConnection.h"

#include <QSet>
#include <algorithm>
#include <iterator>
#include <limits>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The columns after the person's are read by position in Szv4Standing::read, so both must change
// together.
const QString kColumns = formPersonColumns(u"szv"_s)
    + u", szv.tip_sved, szv.vid_kor, szv.kateg, szv.doptarif, szv.\"check\", ank.otdel, "
      u"szv.strah, szv.nakop, szv.dop"_s;

// Forms of one person but of different kinds get different keys, so a correction of one kind never
// touches the other.
QString groupKey(const Szv4YearForm& form)
{
    return form.personKey + u'|' + form.tipSved;
}

} // namespace

Szv4Standing Szv4Standing::read(const QString& baseFolder, int year)
{
    SqlConnection sql(baseFolder);
    FormConditions conditions;
    conditions.add(u"szv.period=?"_s, year);
    QVariantList params;
    const QString statement = personFormsStatement(kColumns, u"szv4"_s, u"szv"_s, conditions, std::nullopt,
                                                   FormOrder::Name, params);
    Szv4Standing standing;
    TextPool pool;
    sql.forEachRow(statement, params, [&](const SqlRow& row) {
        Szv4YearForm& form = standing.m_forms.emplace_back();
        RowColumns c(row, &pool);
        readFormPerson(c, form);
        form.tipSved = c.text();
        form.vidKor = c.text();
        form.kateg = c.text();
        form.doptarif = c.text();
        form.marked = c.integer() != 0;
        form.otdel = c.integer();
        form.strah = Decimal::of(c.real());
        form.nakop = Decimal::of(c.real());
        form.dop = Decimal::of(c.real());
        // The key is made from the person's fields, so they have to be read first.
        form.personKey = personKeyOf(form);
    });
    // The indexes hold addresses of the elements of m_forms. Moving the standing keeps them valid;
    // a copy would still point into the object it was copied from.
    for (const Szv4YearForm& form : standing.m_forms) {
        standing.m_byPerson[groupKey(form)].push_back(&form);
        standing.m_byNumber.insert(form.numDoc, &form);
    }
    // The statement gives name order, but the rule needs number order, and ruleOf stops at the
    // first number that reaches its limit.
    for (Forms& forms : standing.m_byPerson)
        std::sort(forms.begin(), forms.end(), [](auto* a, auto* b) { return a->numDoc < b->numDoc; });
    return standing;
}

const Szv4Standing::Forms& Szv4Standing::personForms(const Szv4YearForm& form) const
{
    // Gives the reference something lasting to refer to when the person has no forms of this kind.
    static const Forms none;
    const auto found = m_byPerson.constFind(groupKey(form));
    return found == m_byPerson.cend() ? none : *found;
}

namespace {

// Takes an unbroken run from the start, so a place in the rule is also the place in `forms`.
// Numbers 3, 7 and 9 with `before` 9 give two entries, places 0 and 1.
QList<PeriodForm> ruleOf(const std::vector<const Szv4YearForm*>& forms, qint64 before)
{
    QList<PeriodForm> rule;
    for (const Szv4YearForm* form : forms) {
        if (form->numDoc >= before)
            break;
        rule.append({form->isCorrection() ? formActOf(form->vidKor) : FormAct::Initial, form->numDoc, 0});
    }
    return rule;
}

// What stands of a person's forms of a year (by number) by the rule of forms/FormStanding.h,
// up to, not including, the form numbered `before`.
std::vector<const Szv4YearForm*> standingBefore(const std::vector<const Szv4YearForm*>& forms, qint64 before)
{
    std::vector<const Szv4YearForm*> stated;
    for (const qsizetype place : standingOf(ruleOf(forms, before)).stated)
        stated.push_back(forms[std::size_t(place)]);
    return stated;
}

} // namespace

// The hash gives the groups in no useful order, so the standing forms are first gathered in a set
// and then picked from m_forms in name order.
std::vector<const Szv4YearForm*> Szv4Standing::standing(const QString& tipSved, const QSet<qint64>& leftOut) const
{
    // Each person's year once; the forms that stand then in the order of the names.
    QSet<const Szv4YearForm*> now;
    for (const Forms& all : m_byPerson) {
        // All forms of a group share one kind, so the first speaks for the group.
        if (all.empty() || all.front()->tipSved != tipSved)
            continue;
        // The left-out forms go before the rule is applied, so what they replaced can stand again:
        // with initial form 5 and correction 8, leaving out 8 brings back 5.
        Forms forms;
        std::copy_if(all.begin(), all.end(), std::back_inserter(forms),
                     [&leftOut](const Szv4YearForm* form) { return !leftOut.contains(form->numDoc); });
        for (const Szv4YearForm* form : standingBefore(forms, std::numeric_limits<qint64>::max()))
            now.insert(form);
    }
    Forms result;
    for (const Szv4YearForm& form : m_forms) {
        if (now.contains(&form))
            result.push_back(&form);
    }
    return result;
}

std::vector<const Szv4YearForm*> Szv4Standing::replacedBy(const Szv4YearForm& correction) const
{
    // Its own number is the limit, so later forms have no say. With initial form 5 and corrections
    // 8 and 12, form 12 replaces 8, and form 8 replaces 5.
    return standingBefore(personForms(correction), correction.numDoc);
}

bool Szv4Standing::decides(const Szv4YearForm& correction) const
{
    const Forms& forms = personForms(correction);
    const std::optional<qsizetype> deciding =
        standingOf(ruleOf(forms, std::numeric_limits<qint64>::max())).deciding;
    // Addresses are compared, so the argument must be a form of this standing; a copy of it would
    // never match. A group with no deciding form gives false.
    return deciding && forms[std::size_t(*deciding)] == &correction;
}

std::vector<const Szv4YearForm*> Szv4Standing::corrections() const
{
    Forms result;
    for (const Szv4YearForm& form : m_forms)
        if (form.isCorrection())
            result.push_back(&form);
    return result;
}

std::vector<const Szv4YearForm*> Szv4Standing::sameYearForms(const Szv4YearForm& form) const
{
    Forms result;
    // The form itself is left out by its address, so it too must come from this standing.
    for (const Szv4YearForm* other : personForms(form))
        if (other != &form)
            result.push_back(other);
    return result;
}

const Szv4YearForm* Szv4Standing::form(qint64 numDoc) const
{
    // An unknown number gives the hash's default value, a null pointer.
    return m_byNumber.value(numDoc);
}

QString formList(const std::vector<const Szv4YearForm*>& forms, int shown)
{
    QStringList lines;
    for (const Szv4YearForm* form : forms) {
        if (lines.size() == shown)
            break;
        const QString kind = form->isCorrection() ? form->vidKor : form->tipSved;
        lines << form->family + u' ' + form->name + u' ' + form->father + u", "_s + kind;
    }
    // With 12 forms and `shown` 10 the last line counts 2 more; with exactly 10 there is no such
    // line.
    const qsizetype more = qsizetype(forms.size()) - lines.size();
    if (more > 0)
        lines << u"и еще "_s + QString::number(more);
    return lines.join(u'\r');
}

} // namespace vorn
