/*
 * Turns rows of a forms table into FormOfYear values and adds up the income a person's forms state
 * for the earlier periods of a year. Both formOfYear overloads go through readForm, and
 * formsOfPerson uses one of them to collect a list from a tag range. incomeBefore takes such a
 * list, groups it by described period and lets each group settle its own income, so the list needs
 * no order.
 */
#include "forms2010/CapOfYear.h"

#include "platform/data/Dataset.h"
#include "platform/dbf/DbfTable.h"

#include <QMap>
#include <optional>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kInitial = u"ИСХД"_s;
const QString kCorrective = u"КОРР"_s;
const QString kCancelling = u"ОТМН"_s;

// What stands of one earlier period: the sum of its initial forms, and its last correction.
struct PeriodIncome
{
    Decimal initial;
    std::optional<FormOfYear> lastCorrection;

    Decimal income() const
    {
        if (!lastCorrection)
            return initial;
        // A correction replaces the whole initial sum instead of adding to it: initial forms of
        // 100 and 50 with a last correction of 120 give 120, and a cancelling form as the last one
        // gives 0.
        return lastCorrection->kind == kCorrective ? Decimal::of(lastCorrection->income) : Decimal(0);
    }
};

// Forms made in the same period are ordered by number, so the last correction does not depend on
// the order of the list.
bool madeBefore(const FormOfYear& a, const FormOfYear& b)
{
    return a.made != b.made ? a.made < b.made : a.num_doc < b.num_doc;
}

// A table's row or a dataset's: both give a field's value by its name.
template <class Row>
FormOfYear readForm(const Row& row, bool withCorrectedPeriod)
{
    const auto whole = [&row](const QString& name) { return int(row.value(name).toLongLong()); };
    FormOfYear form;
    form.num_doc = row.value(u"num_doc"_s).toLongLong();
    form.kind = row.value(u"tip_sved"_s).toString();
    form.category = row.value(u"kateg"_s).toString();
    form.made = {whole(u"period"_s), whole(u"kvartal"_s)};
    // Without these fields corrected keeps its zero year, which makes described() answer with the
    // period the form was made in.
    if (withCorrectedPeriod)
        form.corrected = {whole(u"periodk"_s), whole(u"kvartalk"_s)};
    form.income = row.value(u"dohod"_s).toDouble();
    return form;
}

} // namespace

ReportingPeriod FormOfYear::described() const
{
    const bool correcting = kind == kCorrective || kind == kCancelling;
    return correcting && corrected.year != 0 ? corrected : made;
}

Decimal incomeBefore(const FormOfYear& form, const QList<FormOfYear>& forms)
{
    const ReportingPeriod period = form.described();
    QMap<int, PeriodIncome> earlier; // by period code
    for (const FormOfYear& other : forms) {
        const ReportingPeriod otherPeriod = other.described();
        if (other.num_doc == form.num_doc || other.category != form.category || otherPeriod.year != period.year
            || otherPeriod.code >= period.code)
            continue;
        PeriodIncome& income = earlier[otherPeriod.code];
        if (other.kind == kInitial)
            income.initial += Decimal::of(other.income);
        else if ((other.kind == kCorrective || other.kind == kCancelling)
                 && (!income.lastCorrection || madeBefore(*income.lastCorrection, other)))
            income.lastCorrection = other;
    }
    Decimal sum;
    for (const PeriodIncome& income : std::as_const(earlier))
        sum += income.income();
    return sum;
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
    // The range runs past year because a correction made later can still describe it, such as one
    // made in 2012 for 2010. Forms describing other years come along too; incomeBefore drops them
    // by year.
    forms.setRange({person, year}, {person, kLastYear});
    for (; !forms.eof(); forms.next())
        list.append(formOfYear(forms));
    forms.cancelRange();
    return list;
}

} // namespace vorn
