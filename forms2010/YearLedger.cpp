#include "forms2010/YearLedger.h"

#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfTable.h"

#include <QMap>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kInitial = u"ИСХД"_s;
const QString kCorrective = u"КОРР"_s;
const QString kCancelling = u"ОТМН"_s;

// What stands for one period of one table and category: its last correction made, or else its
// initial forms.
class PeriodStanding
{
public:
    void take(const FormOfYear& form)
    {
        if (form.kind == kInitial)
            m_initial.append(form);
        else if (form.corrects() && (!m_lastCorrection || madeBefore(*m_lastCorrection, form)))
            m_lastCorrection = form;
    }

    QList<FormOfYear> standing() const
    {
        if (!m_lastCorrection)
            return m_initial;
        return m_lastCorrection->cancels() ? QList<FormOfYear>{} : QList<FormOfYear>{*m_lastCorrection};
    }

private:
    QList<FormOfYear> m_initial;
    std::optional<FormOfYear> m_lastCorrection;
};

// The periods of a year and category, in period order, each table's apart.
using PeriodKey = std::pair<int, FormTable2010>; // code, table
using Standings = QMap<PeriodKey, PeriodStanding>;

// What stands for the periods of `form`'s described year and category among the forms `admits`
// takes.
template <class Admits>
Standings standingsOf(const QList<FormOfYear>& forms, const FormOfYear& form, Admits admits)
{
    const ReportingPeriod period = form.described();
    Standings standings;
    for (const FormOfYear& other : forms) {
        const ReportingPeriod otherPeriod = other.described();
        if (otherPeriod.year == period.year && other.category == form.category && !other.isSameForm(form)
            && admits(other))
            standings[{otherPeriod.code, other.table}].take(other);
    }
    return standings;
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
    if (szv6)
        form.corrected = {whole(u"periodk"_s), whole(u"kvartalk"_s)};
    form.income = row.value(u"dohod"_s).toDouble();
    form.strah = row.value(u"strah"_s).toDouble();
    form.nakop = row.value(u"nakop"_s).toDouble();
    return form;
}

} // namespace

bool madeBefore(const FormOfYear& a, const FormOfYear& b)
{
    return a.made != b.made ? a.made < b.made : a.num_doc < b.num_doc;
}

QString reportingPeriodText(const ReportingPeriod& period)
{
    return period.year == 2010 ? u"%1 полугодие %2"_s.arg(period.code).arg(period.year)
                               : u"%1 квартал %2"_s.arg(period.code).arg(period.year);
}

QString stemOf(FormTable2010 table)
{
    return table == FormTable2010::Spv ? u"spv"_s : u"szv6"_s;
}

ReportingPeriod FormOfYear::described() const
{
    return corrects() && corrected.year != 0 ? corrected : made;
}

bool FormOfYear::corrects() const
{
    return kind == kCorrective || kind == kCancelling;
}

bool FormOfYear::cancels() const
{
    return kind == kCancelling;
}

YearLedger::YearLedger(QList<FormOfYear> forms)
    : m_forms(std::move(forms))
{
}

Decimal YearLedger::incomeBefore(const FormOfYear& form) const
{
    const int code = form.described().code;
    Decimal sum;
    const Standings earlier =
        standingsOf(m_forms, form, [code](const FormOfYear& other) { return other.described().code < code; });
    for (const PeriodStanding& period : earlier) {
        for (const FormOfYear& stated : period.standing())
            sum += Decimal::of(stated.income);
    }
    return sum;
}

AccruedSums YearLedger::accruedBefore(const FormOfYear& form) const
{
    const int code = form.described().code;
    const Standings before = standingsOf(m_forms, form, [&form, code](const FormOfYear& other) {
        return other.table == form.table && other.described().code == code
               && (!other.corrects() || madeBefore(other, form));
    });
    AccruedSums sums;
    for (const PeriodStanding& period : before) {
        for (const FormOfYear& stated : period.standing()) {
            sums.strah += Decimal::of(stated.strah);
            sums.nakop += Decimal::of(stated.nakop);
        }
    }
    return sums;
}

QList<FormOfYear> YearLedger::standingAfter(const FormOfYear& form) const
{
    const int code = form.described().code;
    QList<FormOfYear> later;
    const Standings after =
        standingsOf(m_forms, form, [code](const FormOfYear& other) { return other.described().code > code; });
    for (const PeriodStanding& period : after)
        later += period.standing();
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
        DbfDataset stored;
        stored.open(folder, stemOf(table) + u".dbf"_s);
        stored.setIndexName(u"num_period"_s);
        forms += formsOfPerson(stored, person, year);
    }
    return YearLedger(std::move(forms));
}

} // namespace vorn
