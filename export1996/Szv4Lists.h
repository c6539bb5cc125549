#pragma once

#include <QString>
#include <QStringList>

namespace vorn {

// The lists the SZV-4 export window builds when it opens, read from the reference books of the
// base: the codes that forming groups packets by, in the order it walks them, and the years of
// the year list. A code met twice in a book is listed once, so that no form falls into two
// groups and goes to the fund twice.
struct Szv4Lists {
    // "ИСХД", "ПЕНС".
    QStringList TipSvedList;
    // The empty code (no correction), "КОРР", "ОТМН".
    QStringList VidKorList;
    // The payer categories of 2002-2009 without additional tariff, in code order.
    QStringList KategList;
    // The empty code, then the additional tariffs of 2002-2009 in code order.
    QStringList DopTarifList;
    // The empty code, then the territorial-conditions codes in code order.
    QStringList TerUsList;
    // The years of the settlement periods of 2002-2009, a year as often as the book has it.
    QStringList years;

    // Throws DatasetError when a book cannot be read.
    static Szv4Lists read(const QString& baseFolder);
};

} // namespace vorn
