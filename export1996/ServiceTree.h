#pragma once

#include "export2010/GroupedRows.h"
#include "export2010/ServiceFeatures.h"

#include <QDate>
#include <span>

namespace vorn {

// A main service period of a 1996-2009 form with its own conditions (szv4s.dbf, szv3s.dbf,
// szv1s.dbf, szvks.dbf).
struct MainPeriodRow : PeriodConditions {
    qint64 numDoc2 = 0; // the period's own id, which its preferential rows carry
    int nZap = 0;
    QDate dBeg;
    QDate dEnd;
};

// Which conditions of a main row its ОсобенностиУчета tells.
enum class MainRowFeatures {
    All,
    // Only the territorial conditions and the child care, and no ОсобенностиУчета without them:
    // what an SZV-4-2 document may say of a main row.
    TerritoryAndChildren,
};

// What a document kind writes of its periods beyond the common tree.
struct ServiceTreeOptions {
    MainRowFeatures mainFeatures = MainRowFeatures::All;
    FeatureOptions features;
};

// Appends the service tree ВсеПериодыРаботы of a form's main periods, in the order given: a
// ПериодРаботы per main period with its ОсновнаяСтрока and, when the period has preferential
// rows, ДополнительныеСтроки with one ОсобенностиУчета each. Nothing when there is no main
// period.
void writeServiceTree(XmlStreamElement document, std::span<const MainPeriodRow> periods,
                      const GroupedRows<PreferentialRow>& preferentialRows, const LongServiceUnits& units,
                      const ServiceTreeOptions& options);

} // namespace vorn
