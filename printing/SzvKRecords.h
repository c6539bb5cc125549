#pragma once

#include "platform/report/UserDataset.h"
#include "platform/text/Dates.h"
#include "printing/RecordList.h"
#include "printing/Szv6Records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace vorn {

class Report;

// One SZV-K document: a person's service before registration.
struct TSzvK {
    QString family; // 35
    QString name;   // 30
    QString father; // 35
    QString snils;  // 14
    QDate d_birth; // blank when the packet gives no whole date
    bool osob_d_b = false; // the packet gives a special birth date
    int d_b_d = 0; // the parts of a special birth date; 0 where not given
    int d_b_m = 0;
    int d_b_y = 0;
    int npp = 0;      // position in the packet from 1, the key of its organisations and totals
    QString tip_sved; // 4
    QString ter_us;   // 10, as on 31.12.2001
    double koef = 0;
    int s_y = 0; // total service
    int s_m = 0;
    int s_d = 0;
    QDate d_zapol; // blank when not read
};

// One organisation (period of activity) of a document.
struct TSzvKOrg {
    int npp = 0;
    int num_org = 0; // runs through the whole packet; the key of its main periods
    int n_zap = 0;   // position within its document, from 1
    QString name;    // 50
    QString vid;     // 10
};

// A document's service under one code.
struct TSzvKStag {
    int npp = 0;
    QString kod; // 10
    int s_y = 0;
    int s_m = 0;
    int s_d = 0;
};
using TSzvKTotal = TSzvKStag;

// The SZV-K lists of the print window and the datasets the form walks them by: the documents;
// beside each other the organisations and the three lists of totals of the current document;
// the main periods of the current organisation and the extra periods of the current main period.
class SzvKLists {
public:
    explicit SzvKLists(PeriodLists& periods);
    SzvKLists(const SzvKLists&) = delete;
    SzvKLists& operator=(const SzvKLists&) = delete;

    // Registers every dataset under its name.
    void bind(Report& report);

    QList<TSzvK> SzvKRecords;
    QList<TSzvKOrg> SzvKOrgs;
    QList<TSzvKStag> SzvKTerUsTotals; // by territorial conditions code
    QList<TSzvKStag> SzvKUsTrTotals;  // by special working conditions code
    QList<TSzvKStag> SzvKVLetTotals;  // by long-service ground

    UserDataset UserData31;
    UserDataset UserData32;
    UserDataset UserData33;
    UserDataset UserData34;
    UserDataset UserData35;
    UserDataset UserData36;
    UserDataset UserData37;

private:
    RecordList<TSzvK> m_documents;
    RecordList<TSzvKOrg> m_orgs;
    RecordList<TPeriodRow> m_mainPeriods;
    RecordList<TPeriodRow> m_extraPeriods;
    RecordList<TSzvKStag> m_terUsTotals;
    RecordList<TSzvKStag> m_usTrTotals;
    RecordList<TSzvKStag> m_vLetTotals;
};

} // namespace vorn
