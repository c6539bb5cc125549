#pragma once

#include <QString>
#include <QStringList>

namespace vorn {

// The lists an export window of the forms from 2010 builds when it opens, read from the
// reference books of the base: the values that forming groups packets by, in the order it
// walks them, and the years of the year list. A code met twice in a book is listed once, so
// that no form falls into two groups and goes to the fund twice.
struct ExportLists {
    // The kinds of information "ИСХД", "КОРР", "ОТМН".
    QStringList TipSvedList;
    // The payer categories of the forms from 2010 without extra tariff, in code order.
    QStringList KategList;
    // The empty code, then the territorial-conditions codes in code order.
    QStringList TerUsList;
    // "0", then the years of the reporting periods from 2010.
    QStringList PeriodkList;
    // "0", then the period codes of those years in the order first met.
    QStringList KvartalkList;
    // The years of the reporting periods from 2010, for the year list.
    QStringList years;

    // Throws DatasetError when a book cannot be read.
    static ExportLists read(const QString& baseFolder);
};

// The period codes of a year's reporting periods from 2010, in period order: the items of the
// period list once that year is chosen. Throws DatasetError.
QStringList reportingPeriodsOf(const QString& baseFolder, const QString& yearText);

} // namespace vorn
