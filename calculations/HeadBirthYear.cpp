/*
 * Reads and writes the year through one field of the calculation's current row; a missing field
 * and a value of zero or less both count as no year kept, so the told text falls back to the key.
 */
#include "calculations/HeadBirthYear.h"

#include "platform/data/Dataset.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kField = u"year_birth"_s;

} // namespace

std::optional<qint64> keptHeadBirthYear(const Dataset& calculation)
{
    if (calculation.fieldIndex(kField) < 0)
        return std::nullopt;
    const qint64 year = calculation.asInteger(kField);
    return year > 0 ? std::optional(year) : std::nullopt;
}

QString toldHeadBirthYear(const Dataset& calculation, const QString& keyText)
{
    const std::optional<qint64> kept = keptHeadBirthYear(calculation);
    return kept ? QString::number(*kept) : keyText;
}

void keepHeadBirthYear(Dataset& calculation, std::optional<qint64> year)
{
    // No year is written as 0, which keptHeadBirthYear reads back as nothing.
    if (calculation.fieldIndex(kField) >= 0)
        calculation.setValue(kField, year.value_or(0));
}

} // namespace vorn
