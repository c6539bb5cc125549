#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace vorn {

// The individual forms of 1996-2009 as their exports take them.
enum class Forms1996 {
    Szv1, // 1996-2000
    Szv3, // 2001
    Szv4, // 2002-2009
    SzvK  // service before 2002
};

// The lists an export window of the 1996-2009 forms builds when it opens, read from the
// reference books of the base: the codes that forming groups packets by, in the order it
// walks them, and the years of the year list. A code met twice in a book is listed once, so
// that no form falls into two groups and goes to the fund twice. A list the forms have no
// level for stays empty.
struct Export1996Lists {
    // The kinds of information: "ИСХД", "ПЕНС" (SZV-4); "ИСХД", "ПЕНС", "КОРР", "ОТМН"
    // (SZV-1, SZV-3); "ИСХД", "КОРР", "ОТМН" (SZV-K).
    QStringList TipSvedList;
    // SZV-4: the empty code (no correction), "КОРР", "ОТМН".
    QStringList VidKorList;
    // The payer categories of the forms' period group in code order: without additional
    // tariff for SZV-3 and SZV-4, every one for SZV-1.
    QStringList KategList;
    // SZV-3, SZV-4: the empty code, then the additional tariffs of the period group.
    QStringList DopTarifList;
    // The empty code, then the territorial-conditions codes in code order.
    QStringList TerUsList;
    // The years of the settlement periods of the group: SZV-4 a year as often as the book
    // has it; SZV-1 and SZV-3 each year once, the last year met twice chosen (`chosenYear`).
    QStringList years;
    QString chosenYear;

    // Throws DatasetError when a book cannot be read.
    static Export1996Lists read(const QString& baseFolder, Forms1996 forms);
};

// The period group of the reference books that holds the years of the forms: 1 for SZV-1, 2
// for SZV-3, 3 for SZV-4.
int periodGroupOf(Forms1996 forms);

// The short names (`sname`) of the payer categories and additional tariffs of the forms'
// period group by code, the first row of a code counting. Throws DatasetError.
using CategoryNames = QHash<QString, QString>;
CategoryNames readCategoryNames(const QString& baseFolder, Forms1996 forms);

// The names of the reporting periods of the forms' period group, "С 1.1.2001 ПО 31.3.2001",
// by year and quarter code, the first row of the book counting.
class PeriodNames {
public:
    // Throws DatasetError.
    static PeriodNames read(const QString& baseFolder, Forms1996 forms);
    // The dates of the book's row with the packet's year text; empty when there is no row.
    QString of(int year, int quarter) const;

private:
    QHash<std::pair<int, int>, std::pair<QDate, QDate>> m_periods;
};

} // namespace vorn
