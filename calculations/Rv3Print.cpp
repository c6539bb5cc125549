#include "calculations/Rv3Print.h"

#include "calculations/Rv3Sheet.h"
#include "platform/sql/SqlQuery.h"

using namespace Qt::StringLiterals;

namespace vorn {

Rv3Print::Rv3Print(const QString& baseFolder)
    : CalculationPrint(CalculationForm::Rv3, u"rv-3.fr3"_s, baseFolder, {sheetDataset<Rv3Sheet>(u"frxDBDataset2"_s)})
{
}

void Rv3Print::select(qint64 numDoc)
{
    query(0).setSql(u"SELECT rsv.* FROM Rv3 rsv WHERE rsv.num_doc=?"_s, {numDoc});
    openQueries();
}

} // namespace vorn
