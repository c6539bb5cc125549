#pragma once

#include "foundation/tables/ChildRows.h"
#include "platform/data/DbfDataset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace vorn {

// The tables of the contribution calculations (RSV-1, RSV-2, RV-3) as the list windows, the
// editors, the build and the copy read and write them: one header row per calculation in a
// table ordered by its tag `year`, and rows of child tables that carry the calculation's
// `num_doc` and an index tag `num_doc`.

// The key of an RSV-1 or RV-3 calculation on the tag `year` of its table, as field values:
// the tag builds the key text from them (year, period, tariff padded to its two characters,
// correction number), so a one-character tariff keys exactly as it is stored.
QVariantList calculationKey(int year, int period, const QString& tarif, int korr);
// The key of an RSV-2 calculation: year and correction number.
QVariantList calculationKey(int year, int korr);

// The refusal of a key another calculation of the table already has, for a calculation keyed
// with its period and tariff or without them.
QString duplicateKeyMessage(bool periodAndTariff);

// Whether a calculation with the key (field values of the tag `year`, see calculationKey)
// exists; the range is cancelled and the cursor returns to the row it stood on.
bool calculationExists(Dataset& calculations, const QVariantList& key);

// The same for a calculation being edited: whether a calculation other than `self` (its
// num_doc) has the key.
bool otherCalculationExists(Dataset& calculations, const QVariantList& key, qint64 self);

// What a copy carries over from a row: some fields as they are, others as whole numbers
// (rounded to the nearest, a half away from zero).
struct CopiedFields {
    QStringList asIs;
    std::function<bool(const QString& field)> wholeNumber = {}; // no function: none rounded
};

using FieldValues = QList<QPair<QString, QVariant>>;

// The values a copy takes from the current row; without a current row the fields read as
// blank, so that the rounded ones become 0 and the others stay empty.
FieldValues copiedValues(const Dataset& row, const CopiedFields& fields);
// Puts the values into the row being edited.
void setValues(Dataset& row, const FieldValues& values);

// Visits the rows from the first with the views held; the cursor returns to its row (or to the
// first).
void forEachRowInPlace(Dataset& rows, const std::function<void(const Dataset& row)>& visit);

// The texts of the calculations' lists, read from the reference books of the base folder.
// The years of the reporting periods from 2010 (ras_per.dbf, group 4), each once, in order.
QStringList calculationYears(const QString& databasePath);
// The same years row by row, a year as often as its periods.
QStringList calculationYearRows(const QString& databasePath);
// The codes of a payer-category group (kat_pl.dbf `period`) in code order; only the main
// categories (`doptarif` 0) when asked.
QStringList categoryCodes(const QString& databasePath, int group, bool mainOnly = false);

} // namespace vorn
