#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace vorn {

// Perenos_daty: the day and month of the date in the year; nothing when that day does not
// exist there (29 February in a year that is not a leap year) or the date is empty.
std::optional<QDate> Perenos_daty(const QDate& date, int year);

class Dataset;

// Writes a period date moved into the year: an empty date empties the field, and a day the year
// lacks leaves the field as it was (empty on a new row).
void writeMovedDate(Dataset& row, const QString& field, const QDate& date, int year);

// What a copy of SZV-4 forms to another year takes and does.
struct Szv4YearCopyRequest
{
    int sourceYear = 0;
    int targetYear = 0;
    QString infoKind;   // tip_sved: "ИСХД" or "ПЕНС"
    QString correction; // vid_kor: empty, "КОРР" or "ОТМН"
    // A form that the person already has in the target year, with the same kind of
    // information and correction, is replaced; otherwise it is skipped.
    bool replace = false;
};

struct Szv4YearCopyResult
{
    int copied = 0;
    int skipped = 0;
};

// Copies every SZV-4 form of the source year with the kind of information and correction
// into the target year of the base folder, with its main periods and preferential rows,
// walking szv4.dbf in the order of its tag num_period. A new form takes the next number
// num_szv4; a replaced one keeps its number and mark and ends with exactly the source's
// periods and rows, matched by their record numbers. The header is filled today. Period dates
// move into the target year by Perenos_daty: a date that does not exist there is not written
// (a new row has it empty, a replaced row keeps its own); an empty date stays empty.
// `progress` is told the forms passed of the forms there were. Throws DatasetError naming the
// table that failed; the forms written before stay written.
Szv4YearCopyResult copySzv4Year(const QString& baseFolder, const Szv4YearCopyRequest& request, const QDate& today,
                                const std::function<void(int done, int total)>& progress = {});

} // namespace vorn
