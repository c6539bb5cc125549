#pragma once

#include "export1996/FormPeriods.h"
#include "export2010/FormRows.h"
#include "export2010/NumberedRows.h"
#include "forms/FormKinds.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace vorn {

// One SZV-K record (service before 2002) with its insured person, as forming groups it and
// the packet writer writes it. Codes are as stored, without trailing blanks.
struct SzvKRecord : FormPerson {
    bool birthInParts = false; // only day, month and year numbers are known
    int birthDay = 0;
    int birthMonth = 0;
    int birthYear = 0;
    QDate birthDate;
    QString tipSved;
    QString terUs; // the territorial conditions on 31.12.2001
    double koef = 0;
    QDate filled; // the record's own fill date, not the questionnaire's
    QString tabnum;
    // The stated total service, which the printed form shows.
    int serviceYears = 0;
    int serviceMonths = 0;
    int serviceDays = 0;
};

// An organisation or kind of activity of a record, whose main periods carry its id.
struct SzvKOrganisation {
    qint64 numOrg = 0;
    int nZap = 0;
    QString vid;
    QString name;
};

// A preferential total of a record (szvk_st) or, with no record, a blank line of the printed
// totals (empty).
struct SzvKTotal {
    qint64 numDoc = 0;
    int tip = 0; // 1 territorial, 2 special, 3 long service
    QString kod;
    int years = 0;
    int months = 0;
    int days = 0;
};

// Which SZV-K records an export takes.
struct SzvKSelection {
    QString kind = formKind::initial;
    std::optional<QString> territorial; // one code; every record when none
    // The persons' departments when only those are exported.
    std::optional<QList<qint64>> departments;
    bool onlyMarked = false;
    FormOrder order = FormOrder::Name;
};

// The SZV-K records of a selection with their persons in the chosen order, their
// organisations in id and row-number order, the main periods of each organisation and the
// preferential rows of each main period in row-number order. Read once by forming and kept
// for the packet writer, which finds each by its key.
class SzvKRecords {
public:
    // Throws DatasetError when a table cannot be read.
    static SzvKRecords read(const QString& baseFolder, const SzvKSelection& selection);

    const std::deque<SzvKRecord>& records() const { return m_records.rows(); }
    // Null when the record is not in the set.
    const SzvKRecord* record(qint64 numDoc) const { return m_records.find(numDoc); }
    std::span<const SzvKOrganisation> organisations(qint64 numDoc) const { return m_organisations.of(numDoc); }
    std::span<const MainPeriodRow> mainPeriods(qint64 numOrg) const { return m_periods.main.of(numOrg); }
    const GroupedRows<PreferentialRow>& preferentialRows() const { return m_periods.preferential; }
    // The preferential totals of a record, by code; the blank lines that pad every printed form.
    std::span<const SzvKTotal> totals(qint64 numDoc) const { return m_totals.of(numDoc); }
    const std::vector<SzvKTotal>& blankTotals() const { return m_blankTotals; }

private:
    NumberedRows<SzvKRecord> m_records;
    GroupedRows<SzvKOrganisation> m_organisations;
    FormPeriods m_periods;
    GroupedRows<SzvKTotal> m_totals;
    std::vector<SzvKTotal> m_blankTotals;
};

} // namespace vorn
