#pragma once

#include "forms/FormListQueries.h"

#include <QString>
#include <optional>

namespace vorn {

class Dataset;

// The forms of one calendar year and reporting period that a batch run, the printed list or
// the statistics take: SZV-6 or SPV-1, optionally of one payer category and one kind of
// information ("ВСЕ" takes every one).
struct FormSelection
{
    static inline const QString& all = everyChoice;

    QString table = QStringLiteral("szv6"); // the header table's stem: "szv6" or "spv"
    QString year;                           // as the year list shows it
    int period = 0;                         // the code in kvartal
    QString category = all;                 // kateg
    QString kind = all;                     // tip_sved: "ИСХД", "КОРР", "ОТМН"

    // Whether the form under the cursor of a header table is selected.
    bool matches(const Dataset& form) const;

    // The same test as an SQL condition on the header table under the alias, its values bound.
    using Condition = SqlStatement;
    Condition condition(const QString& alias) const;
};

// Why the period code does not fit the year's reporting periods: 1 and 2 in 2010, 1 to 4
// after it. A year before 2010 takes any code. Nothing when it fits.
std::optional<QString> periodOfYearProblem(const QString& year, int period);

} // namespace vorn
