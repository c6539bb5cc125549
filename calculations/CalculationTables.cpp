#include "calculations/CalculationTables.h"

#include "forms/ReportingPeriodList.h"
#include "platform/text/Numbers.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kNumDoc = u"num_doc"_s;
// The group of ras_per.dbf that holds the periods from 2010.
constexpr int kCalculationPeriods = 4;

// Runs the reading with the cursor brought back to its row (or to the first) afterwards.
template <class Read>
auto keepingPlace(Dataset& rows, Read&& read)
{
    const bool onRow = !(rows.eof() && rows.bof());
    const Dataset::Bookmark here = onRow ? rows.bookmark() : 0;
    const auto back = qScopeGuard([&] {
        if (here == 0 || !rows.gotoBookmark(here))
            rows.first();
    });
    return read();
}

} // namespace

QVariantList calculationKey(int year, int period, const QString& tarif, int korr)
{
    return {year, period, tarif, korr};
}

QVariantList calculationKey(int year, int korr)
{
    return {year, korr};
}

QString duplicateKeyMessage(bool periodAndTariff)
{
    return periodAndTariff ? u"Форма с данным годом, отчетным\rпериодом, тарифом и корректировкой\rуже существует.\r"
                             u"Такая форма может быть только одна."_s
                           : u"Форма с данным годом и корректировкой\rуже существует.\r"
                             u"Такая форма может быть только одна."_s;
}

bool calculationExists(Dataset& calculations, const QVariantList& key)
{
    return keepingPlace(calculations, [&] {
        calculations.setRange(key, key);
        const auto cancel = qScopeGuard([&] { calculations.cancelRange(); });
        return !calculations.isEmpty();
    });
}

bool otherCalculationExists(Dataset& calculations, const QVariantList& key, qint64 self)
{
    return keepingPlace(calculations, [&] {
        calculations.setRange(key, key);
        const auto cancel = qScopeGuard([&] { calculations.cancelRange(); });
        for (calculations.first(); !calculations.eof(); calculations.next()) {
            if (calculations.asInteger(kNumDoc) != self)
                return true;
        }
        return false;
    });
}

FieldValues copiedValues(const Dataset& row, const CopiedFields& fields)
{
    const bool onRow = !(row.eof() && row.bof());
    FieldValues values;
    for (const QString& field : fields.asIs)
        values.append({field, onRow ? row.value(field) : QVariant()});
    if (!fields.wholeNumber)
        return values;
    for (int i = 0; i < row.fieldCount(); ++i) {
        const QString field = row.fieldDef(i).name.toLower();
        if (fields.wholeNumber(field))
            values.append({field, wholeUnitsOf(onRow ? row.value(i).toDouble() : 0.0)});
    }
    return values;
}

void setValues(Dataset& row, const FieldValues& values)
{
    for (const auto& [field, value] : values)
        row.setValue(field, value);
}

void forEachRowInPlace(Dataset& rows, const std::function<void(const Dataset& row)>& visit)
{
    const ViewHold held(rows);
    keepingPlace(rows, [&] {
        for (rows.first(); !rows.eof(); rows.next())
            visit(rows);
    });
}

QStringList calculationYearRows(const QString& databasePath)
{
    return reportingYearRows(databasePath, kCalculationPeriods);
}

QStringList calculationYears(const QString& databasePath)
{
    return reportingYears(databasePath, kCalculationPeriods);
}

QStringList categoryCodes(const QString& databasePath, int group, bool mainOnly)
{
    DbfDataset categories;
    categories.open(databasePath, u"kat_pl.dbf"_s);
    categories.setIndexName(u"kod_pfr"_s);
    QStringList codes;
    for (categories.first(); !categories.eof(); categories.next()) {
        if (categories.asInteger(u"period"_s) == group && !(mainOnly && categories.asInteger(u"doptarif"_s) != 0))
            codes << categories.asString(u"kod_kat"_s);
    }
    return codes;
}

} // namespace vorn
