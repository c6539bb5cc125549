#pragma once

#include "import/DbfSource.h"

#include <QDate>
#include <QString>
#include <memory>

namespace vorn {

class ImportLog;
class IniFile;

// What a load of earnings takes from its page of the window.
struct EarningsRun {
    DbfSource& source;
    QString snilsField;  // the mapped source fields; empty when the list is not mapped
    QString tabnumField;
    QString sumField;
    int year = 0;
    QString category;     // the main payer category
    QDate changeDate;     // d_zapol of a new form
    bool keepExisting = false; // "Не загружать данные": an existing initial form stays as it is
    bool addService = false;   // "Да": the form gets its main service period
    QString databasePath;
    ImportLog& log;
};

// The SZV-4 columns beyond those of every load.
struct Szv4Columns {
    QString yearField;
    QString sickMonthsField;
    QString sickDaysField;
    QString leaveMonthsField;
    QString leaveDaysField;
    QString additionalTariffField;
};

// Earnings of a reporting period into each person's initial SZV-6 form of the year and period,
// with the contributions of the main category, and on request a main service period over the
// reporting period carrying the conditions of the previous period's form.
class Szv6EarningsLoader {
public:
    Szv6EarningsLoader(const EarningsRun& run, int period);
    ~Szv6EarningsLoader();
    void run();

private:
    struct Tables;
    const EarningsRun& m_run;
    int m_period;
};

// Earnings of a settlement year into each person's initial SZV-4 form of the year, with the
// absences, the additional tariff and the contributions, and on request a main service period
// over the year carrying the conditions of the previous year's form.
class Szv4EarningsLoader {
public:
    // The regressive scale is taken from [Rekviz] `Regress` of the database INI, read for
    // every row.
    Szv4EarningsLoader(const EarningsRun& run, Szv4Columns columns, const IniFile& databaseIni);
    ~Szv4EarningsLoader();
    void run();

private:
    struct Tables;
    const EarningsRun& m_run;
    Szv4Columns m_columns;
    const IniFile& m_databaseIni;
};

// The reporting period before `period` of `year` in the numbering of the forms from 2010
// (half-years in 2010, quarters after); none before the second half of 2010.
std::optional<std::pair<int, int>> previousReportingPeriod(int year, int period);

} // namespace vorn
