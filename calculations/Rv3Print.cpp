#include "calculations/Rv3Print.h"

#include "calculations/Rv3Sheet.h"
#include "platform/sql/SqlQuery.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

QStringList rv3Cells()
{
    return sheetCells(Rv3Sheet());
}

} // namespace

Rv3Print::Rv3Print(const QString& baseFolder)
    : CalculationPrint(CalculationForm::Rv3, u"rv-3.fr3"_s, baseFolder,
                       {{u"frxDBDataset2"_s, rv3Cells(), sheetLines<Rv3Sheet>(rv3Cells())}})
{
}

void Rv3Print::select(qint64 numDoc)
{
    query(0).setSql(u"SELECT rsv.* FROM Rv3 rsv WHERE rsv.num_doc=?"_s, {numDoc});
    query(0).open();
}

} // namespace vorn
