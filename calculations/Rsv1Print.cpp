#include "calculations/Rsv1Print.h"

#include "calculations/Rsv1Sheet.h"
#include "platform/sql/SqlQuery.h"
#include "platform/text/Numbers.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kWorkerColumns = u"num_doc,family,name,father,d_vid,d_deyst,sum0,sum1,sum2,sum3"_s;

bool inTariffBlock(const QString& cell)
{
    return cell.startsWith(u"S_2"_s);
}

bool outsideTariffBlock(const QString& cell)
{
    return !inTariffBlock(cell);
}

// The block of one tariff row as the editor's row panel shows it.
QHash<QString, QVariant> tariffBlockLines(const Dataset& row)
{
    Rsv1Sheet sheet;
    for (const QString& cell : sheet.tariffRowCells())
        sheet.assign(cell, wholeUnitsOf(row.asFloat(cell.toLower())));
    static const QStringList cells = sheetCells(Rsv1Sheet(), inTariffBlock);
    return cellValues(sheet, cells);
}

} // namespace

Rsv1Print::Rsv1Print(const QString& baseFolder)
    : CalculationPrint(CalculationForm::Rsv1, u"rsv-1.fr3"_s, baseFolder,
                       {sheetDataset<Rsv1Sheet>(u"frxDBDataset2"_s, outsideTariffBlock),
                        {u"frxDBDataset3"_s, {}, {}},
                        {u"frxDBDataset4"_s, sheetCells(Rsv1Sheet(), inTariffBlock), tariffBlockLines}})
{
}

void Rsv1Print::select(qint64 numDoc)
{
    query(0).setSql(u"SELECT rsv.* FROM Rsv1 rsv WHERE rsv.num_doc=?"_s, {numDoc});
    // UNION, not UNION ALL: a blank row equal to another is printed once.
    query(1).setSql(u"SELECT "_s + kWorkerColumns + u" FROM Rsv1zl WHERE num_doc=? UNION SELECT "_s + kWorkerColumns
                        + u" FROM empty ORDER BY family,name,father"_s,
                    {numDoc});
    query(2).setSql(u"SELECT ras.* FROM Rsv1ras ras WHERE ras.num_doc=? ORDER BY ras.tarif2"_s, {numDoc});
    openQueries();
}

} // namespace vorn
