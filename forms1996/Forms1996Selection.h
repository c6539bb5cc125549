#pragma once

#include "forms1996/MassContributions.h"

#include <QString>

namespace vorn {

class Dataset;

// The SZV-4, SZV-3 or SZV-1 forms of one year that a batch run takes: of one quarter (SZV-3
// and SZV-1), optionally of one payer category, kind of information and, for SZV-4, kind of
// correction; "ВСЕ" takes every one.
struct Forms1996Selection
{
    static inline const QString all = QStringLiteral("ВСЕ");
    // The kind of correction of a form that corrects nothing: its vid_kor is empty.
    static inline const QString uncorrected = QStringLiteral("НЕТ");

    Forms1996Kind kind = Forms1996Kind::Szv4;
    QString year;            // as the year list shows it
    int quarter = 0;         // kvartal; SZV-3 and SZV-1 only
    QString category = all;  // kateg
    QString infoKind = all;  // tip_sved
    QString correction = all; // vid_kor; SZV-4 only

    // Whether the form under the cursor of the kind's header table is selected.
    bool matches(const Dataset& form) const;
};

} // namespace vorn
