#include "forms2010/FormUniqueness.h"

#include "forms/FormKinds.h"
#include "platform/data/DbfDataset.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

bool conflicts(const FormOfYear& other, const FormOfYear& form)
{
    if (other.table != form.table || other.isSameForm(form) || other.made != form.made
        || other.category != form.category)
        return false;
    if (form.corrects())
        return other.corrects() && other.corrected == form.corrected;
    return form.kind == formKind::initial && other.kind == formKind::initial;
}

} // namespace

std::optional<FormOfYear> conflictingForm(const QList<FormOfYear>& stored, const FormOfYear& form)
{
    for (const FormOfYear& other : stored) {
        if (conflicts(other, form))
            return other;
    }
    return std::nullopt;
}

std::optional<FormOfYear> conflictingForm(const QString& folder, const FormOfYear& form, const QList<qint64>& personRows)
{
    DbfDataset stored;
    stored.open(folder, stemOf(form.table) + u".dbf"_s);
    stored.setIndexName(u"num_period"_s);
    QList<FormOfYear> forms;
    for (const qint64 person : personRows)
        forms += formsOfPerson(stored, person, form.made.year);
    return conflictingForm(forms, form);
}

} // namespace vorn
