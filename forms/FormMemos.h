#pragma once

#include "forms/FormKinds.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace vorn {

class IniFile;
class Report;

// Fills the memos of a loaded forms template (Szv-6-1.fr3, Szv-6-2.fr3, Szv-6-2p.fr3,
// spv-1.fr3, and the inventory Adv-6-2.fr3) that every print of them shares: the employer and
// its signers from [Rekviz] of the database INI, each added as a new line, and the "1" of
// memo59 when [Memory] Szv_dolgn of the program INI asks for the position lines.
void addFormMemos(Report& report, const IniFile& programIni, const IniFile& databaseIni);

// The employer memos alone, as ADV-6-3 carries them.
void addEmployerMemos(Report& report, const IniFile& databaseIni);

// The memos of the printed lists of forms: the employer's registration number (memo15), name
// (memo12) and signers (memo95, memo96, memo18, memo19).
void addListMemos(Report& report, const IniFile& databaseIni);

// A memo of a loaded template and what goes in: its whole text, or a further line of it.
struct FormMemo {
    QString memo;
    QString value;
    bool whole = true;
};

// The reporting-period boxes of the ADV-6-2 and ADV-6-3 forms, "X" or emptied: 2010 went by
// half-years (memo112, memo114), later years by quarters (memo102 to memo108) with the year
// added to memo110. A year report (period 0) crosses the last box.
QList<FormMemo> reportingPeriodMarks(int year, int period);

// What a packet's information corrects: none (year and period 0) for initial information
// ("ИСХД"); an SPV-1 packet corrects its own period, the others the period they name.
struct CorrectedPeriod {
    QString kind; // of the information
    int year = 0;
    int period = 0;
};
CorrectedPeriod correctedPeriod(const QString& kind, bool ownPeriod, std::pair<int, int> own,
                                std::pair<int, int> named);

// The corrected-period boxes of ADV-6-3 (memo55, memo57, memo60, memo62), "X" or emptied, and
// the year added to memo99 when there is one: a half-year of 2010 is crossed on the box of the
// half-year (memo57) or the year (memo62), later years by quarters.
QList<FormMemo> correctedPeriodMarks(const CorrectedPeriod& corrected);

// The memo (memo119) of the label and the list that names a corrective or cancelling packet's
// corrected period, "Корректируемый отчетный период: 1 полугодие 2010"; emptied for any other
// kind of information or a period not known.
FormMemo correctedPeriodLine(const CorrectedPeriod& corrected);

void setFormMemos(Report& report, const QList<FormMemo>& memos);

} // namespace vorn
