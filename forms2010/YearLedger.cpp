/*
 * Answers what a person's other forms of a year state before and after a given form. The forms are
 * read from both tables into a plain list, and each question groups that list afresh by described
 * period, table and category, with the given form put in place of its stored row. The shared
 * standing rule then decides for each group which forms still count. Forms in the given form's own
 * group are split by their position in the rule's order, those of the other table in the same
 * period by the day they were filled.
 */
#include "forms2010/YearLedger.h"

#include "forms/FormKinds.h"
#include "forms/FormStanding.h"
#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfTable.h"

#include <QMap>
#include <optional>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The forms of one table, category and period of a year: what stands of them.
using PeriodKey = std::tuple<int, FormTable2010, QString>; // period code, table, category

PeriodForm periodFormOf(const FormOfYear& form)
{
    const FormAct act = formActOf(form.kind);
    // Year and code become one number that rises with time: period 3 of 2011 gives 20113, which
    // lies after 20112 and before 20121. This holds while the code has one digit.
    return {act, form.num_doc, act == FormAct::Initial ? 0 : form.made.year * 10 + form.made.code};
}

// The ledger's forms of `form`'s described year, by period, `form` in place of its stored row.
QMap<PeriodKey, QList<FormOfYear>> periodsOf(const QList<FormOfYear>& forms, const FormOfYear& form)
{
    const int year = form.described().year;
    QMap<PeriodKey, QList<FormOfYear>> periods;
    for (const FormOfYear& other : forms) {
        const ReportingPeriod described = other.described();
        if (described.year == year && !other.isSameForm(form))
            periods[{described.code, other.table, other.category}].append(other);
    }
    // Appended last, and even when no stored row exists: the values being edited count instead of
    // the saved ones, the form's own group is never empty, and accruedBefore() relies on finding
    // the form at its end.
    periods[{form.described().code, form.table, form.category}].append(form);
    return periods;
}

QList<PeriodForm> ruleOf(const QList<FormOfYear>& forms)
{
    QList<PeriodForm> rule;
    rule.reserve(forms.size());
    for (const FormOfYear& form : forms)
        rule.append(periodFormOf(form));
    return rule;
}

// What stands of a period's forms, or stood just before the form at `before` was made.
QList<FormOfYear> standing(const QList<FormOfYear>& forms, std::optional<qsizetype> before = std::nullopt)
{
    QList<FormOfYear> stated;
    // The rule works on places in the list it was given, so ruleOf() has to keep the order and
    // length of the forms.
    for (const qsizetype place : standingOf(ruleOf(forms), before).stated)
        stated.append(forms[place]);
    return stated;
}

// What stands of the period's forms made before or after `form`, one of them, in its table.
QList<FormOfYear> standingBeside(const QList<FormOfYear>& forms, const FormOfYear& form, bool before)
{
    // The rule runs with the form included, and only its result is split. If the order is places
    // 2, 0, 1 and the form is place 0, its position is 1: place 2 is before it and place 1 after
    // it, each returned only if it stands.
    const PeriodStanding standing = standingOf(ruleOf(forms));
    const auto positionOf = [&standing](qsizetype place) { return standing.order.indexOf(place); };
    qsizetype own = -1;
    for (qsizetype place = 0; place < forms.size(); ++place) {
        if (forms[place].isSameForm(form))
            own = positionOf(place);
    }
    QList<FormOfYear> stated;
    for (const qsizetype place : standing.stated) {
        const qsizetype position = positionOf(place);
        if (position != own && (position < own) == before)
            stated.append(forms[place]);
    }
    return stated;
}

// Of two forms of one period in different tables, whether `a` was filled before `b`.
bool filledBefore(const FormOfYear& a, const FormOfYear& b)
{
    // A dated form goes before an undated one. Equal days, or two missing ones, are decided by the
    // table.
    if (a.filled != b.filled)
        return a.filled.isValid() && (!b.filled.isValid() || a.filled < b.filled);
    return a.table == FormTable2010::Szv6 && b.table == FormTable2010::Spv;
}

// A table's row or a dataset's: both give a field's value by its name.
template <class Row>
FormOfYear readForm(const Row& row, bool szv6)
{
    const auto whole = [&row](const QString& name) { return int(row.value(name).toLongLong()); };
    FormOfYear form;
    form.table = szv6 ? FormTable2010::Szv6 : FormTable2010::Spv;
    form.num_doc = row.value(u"num_doc"_s).toLongLong();
    form.kind = row.value(u"tip_sved"_s).toString();
    form.category = row.value(u"kateg"_s).toString();
    form.made = {whole(u"period"_s), whole(u"kvartal"_s)};
    // Forms of the other table keep the zero default here, which makes described() fall back to
    // the period they were made in.
    if (szv6)
        form.corrected = {whole(u"periodk"_s), whole(u"kvartalk"_s)};
    form.filled = row.value(u"d_zapol"_s).toDate();
    form.income = row.value(u"dohod"_s).toDouble();
    form.strah = row.value(u"strah"_s).toDouble();
    form.nakop = row.value(u"nakop"_s).toDouble();
    form.str_upl = row.value(u"str_upl"_s).toDouble();
    form.nak_upl = row.value(u"nak_upl"_s).toDouble();
    return form;
}

} // namespace

QString reportingPeriodText(const ReportingPeriod& period)
{
    return vorn::reportingPeriodText(period.year, period.code).value_or(QString());
}

QString stemOf(FormTable2010 table)
{
    return table == FormTable2010::Spv ? u"spv"_s : u"szv6"_s;
}

ReportingPeriod FormOfYear::described() const
{
    // A corrective form made in period 3 of 2011 for period 1 of that year yields {2011, 1}; with
    // a corrected year of 0 it yields {2011, 3}.
    return corrects() && corrected.year != 0 ? corrected : made;
}

bool FormOfYear::corrects() const
{
    return formKind::corrects(kind);
}

bool FormOfYear::cancels() const
{
    return kind == formKind::cancelling;
}

YearLedger::YearLedger(QList<FormOfYear> forms)
    : m_forms(std::move(forms))
{
}

Decimal YearLedger::incomeBefore(const FormOfYear& form) const
{
    const int code = form.described().code;
    Decimal sum;
    const auto periods = periodsOf(m_forms, form);
    for (auto period = periods.cbegin(); period != periods.cend(); ++period) {
        const auto& [periodCode, table, category] = period.key();
        if (category != form.category || periodCode > code)
            continue;
        const bool own = periodCode == code && table == form.table;
        for (const FormOfYear& stated : own ? standingBeside(period.value(), form, true) : standing(period.value())) {
            // For the same period in the other table each form is judged by its own day: if this
            // is an SZV-6 form filled on 10 May, an SPV-1 form of 5 May counts, but one of 10 May
            // does not.
            if (periodCode < code || own || filledBefore(stated, form))
                sum += Decimal::of(stated.income);
        }
    }
    return sum;
}

AccruedSums YearLedger::accruedBefore(const FormOfYear& form) const
{
    const QList<FormOfYear> period = periodsOf(m_forms, form).value({form.described().code, form.table, form.category});
    AccruedSums sums;
    // The form is the last of its group, so size() - 1 is its place and the rule stops just short
    // of it.
    for (const FormOfYear& stated : standing(period, period.size() - 1)) {
        sums.strah += Decimal::of(stated.strah);
        sums.nakop += Decimal::of(stated.nakop);
    }
    return sums;
}

QList<FormOfYear> YearLedger::standingAfter(const FormOfYear& form) const
{
    const int code = form.described().code;
    QList<FormOfYear> later;
    const auto periods = periodsOf(m_forms, form);
    // The map is sorted by period code first and then by table, which gives the result its period
    // order.
    for (auto period = periods.cbegin(); period != periods.cend(); ++period) {
        const auto& [periodCode, table, category] = period.key();
        if (category != form.category || periodCode < code)
            continue;
        const bool own = periodCode == code && table == form.table;
        for (const FormOfYear& stated : own ? standingBeside(period.value(), form, false) : standing(period.value())) {
            // The mirror of the test in incomeBefore(): a form of the other table standing for the
            // same period falls into exactly one of the two results.
            if (periodCode > code || own || filledBefore(form, stated))
                later.append(stated);
        }
    }
    return later;
}

FormOfYear formOfYear(const Dataset& forms)
{
    return readForm(forms, forms.fieldIndex(u"periodk"_s) >= 0);
}

FormOfYear formOfYear(const DbfTable& forms)
{
    return readForm(forms, forms.fieldIndex(u"periodk") >= 0);
}

QList<FormOfYear> formsOfPerson(Dataset& forms, qint64 person, int year)
{
    QList<FormOfYear> list;
    // The range goes by the year a form was made in and has to stay open upwards: a correction of
    // a 2011 period made in 2013 still changes what stands for 2011.
    forms.setRange({person, year}, {person, kLastYear});
    for (; !forms.eof(); forms.next())
        list.append(formOfYear(forms));
    forms.cancelRange();
    return list;
}

YearLedger ledgerOfPerson(const QString& folder, qint64 person, int year)
{
    QList<FormOfYear> forms;
    for (const FormTable2010 table : {FormTable2010::Szv6, FormTable2010::Spv}) {
        // A dataset local to the loop, so its index and range do not disturb a table that a window
        // has open.
        DbfDataset stored;
        stored.open(folder, stemOf(table) + u".dbf"_s);
        stored.setIndexName(u"num_period"_s);
        forms += formsOfPerson(stored, person, year);
    }
    return YearLedger(std::move(forms));
}

} // namespace vorn
