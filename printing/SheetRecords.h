#pragma once

#include "platform/report/UserDataset.h"
#include "printing/RecordList.h"

#include <QList>
#include <QString>
#include <array>

namespace vorn {

class Report;

// The ADV-11 sheet of accrued and paid contributions. Dates are kept as the packet wrote them.
struct TAdv11 {
    int period = 0; // settlement year
    int kol_p = 0;
    int kol_szv = 0;
    QString kateg;    // 4
    QString doptarif; // 4
    QString tarif;    // 1
    QString tip_adv;  // the sheet's type, "ПОЛНАЯ" or "МЕЖРАСЧЕТНАЯ"
    double strah = 0;
    double nakop = 0;
    double dop = 0;
    QString d_form;  // 10
    QString d_zapol; // 10
    QString podr;    // the department's name, whole
};

// One line of debt or payment by settlement year, or the section's total.
struct TAdv11Row {
    int period = 0;
    double strah = 0;
    double nakop = 0;
    double dop = 0;
    bool blank = false; // the empty line of a section the sheet gives no row for
    bool total = false; // "ИТОГО" stands in its period's column
};

// One month of an ADV-10 sheet; its variables end in the month's number: sum_01 ... perech_12.
struct TAdv10Month {
    double sum = 0;
    double netr = 0;
    int chisl = 0;
    QString regr; // 1
    double nach = 0;
    double perech = 0;
};

// One ADV-10 sheet.
struct TAdv10 {
    int period = 0;
    int kvartal = 0;
    int kol_p = 0;
    int kol_szv = 0;
    QString kateg;   // 4
    QString d_zapol; // 10
    double zadol_end = 0;
    double sum = 0;
    double netr = 0;
    double nach = 0;
    double perech = 0;
    std::array<TAdv10Month, 12> months; // January first
};

// The window's ADV-10 and ADV-11 lists and the datasets the templates walk them by; each
// dataset walks its whole list by its own position.
class SheetLists {
public:
    SheetLists();
    SheetLists(const SheetLists&) = delete;
    SheetLists& operator=(const SheetLists&) = delete;

    // Registers every dataset under its name.
    void bind(Report& report);

    QList<TAdv11> Adv11Header; // one sheet
    QList<TAdv11Row> Adv11DebtStart;
    QList<TAdv11Row> Adv11Paid;
    QList<TAdv11Row> Adv11DebtEnd;
    QList<TAdv10> Adv10Records; // packet order

    UserDataset UserData41; // Adv11Header
    UserDataset UserData42; // Adv11DebtStart
    UserDataset UserData43; // Adv11Paid
    UserDataset UserData44; // Adv11DebtEnd
    UserDataset UserData51; // Adv10Records

private:
    RecordList<TAdv11> m_header;
    RecordList<TAdv11Row> m_debtStart;
    RecordList<TAdv11Row> m_paid;
    RecordList<TAdv11Row> m_debtEnd;
    RecordList<TAdv10> m_sheets;
};

} // namespace vorn
