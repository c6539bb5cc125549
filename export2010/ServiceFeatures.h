#pragma once

#include "platform/xml/XmlStreamWriter.h"

#include <QDate>
#include <QHash>
#include <QString>

namespace vorn {

// The particular conditions of a service period row, main or preferential, as the period
// tables of every form hold them.
struct PeriodConditions {
    QString terUs;
    double koef = 0;
    QString usTr;
    QString kps;
    QString itsOsn;
    qint64 par1 = 0;
    qint64 par2 = 0;
    QString itsDs;
    QString vLet;
    qint64 vpar1 = 0;
    qint64 vpar2 = 0;
    double vpar3 = 0;
    QString dolgn; // the position, which only SZV-K documents write
};

// A preferential row of a main period.
struct PreferentialRow : PeriodConditions {
    int nZap = 0;
    QDate dBeg; // read for the prints of 1996-2009 forms only
    QDate dEnd;
};

// The unit (`ei`) of each long-service code of v_let.dbf, the first row of a code counting.
using LongServiceUnits = QHash<QString, QString>;
// Throws DatasetError when the book cannot be read.
LongServiceUnits readLongServiceUnits(const QString& baseFolder);

// What the documents of a form tell of a period row beyond the common conditions.
struct FeatureOptions {
    bool coefficient = true; // Коэффициент after ОснованиеТУ; SZV-4 documents have none
    bool position = false;   // ПрофессияДолжность at the end, when the row has a position
};

// Appends ОсобенностиУчета with the conditions the row has, each only when it is set:
// territorial conditions, special working conditions, counted service with the work done
// (in hours for divers, else in months and days), maternity leave, and long service with its
// work in the unit its code is counted in and the share of the rate.
XmlStreamElement appendServiceFeatures(XmlStreamElement parent, const PeriodConditions& row,
                                       const LongServiceUnits& units, FeatureOptions options = {});

// An amount as packets write it: two decimals, "." whatever the locale.
QString packetAmount(double value);

} // namespace vorn
