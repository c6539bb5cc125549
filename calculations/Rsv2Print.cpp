#include "calculations/Rsv2Print.h"

#include "calculations/Rsv2Sheet.h"
#include "platform/sql/SqlQuery.h"

using namespace Qt::StringLiterals;

namespace vorn {

Rsv2Print::Rsv2Print(const QString& baseFolder)
    : CalculationPrint(CalculationForm::Rsv2, u"rsv-2.fr3"_s, baseFolder,
                       {sheetDataset<Rsv2Sheet>(u"frxDBDataset2"_s),
                        {u"frxDBDataset3"_s, {}, {}},
                        {u"frxDBDataset4"_s, {}, {}}})
{
}

void Rsv2Print::select(qint64 numDoc)
{
    SqlQuery& members = query(1);
    query(0).setSql(u"SELECT rsv.* FROM Rsv2 rsv WHERE rsv.num_doc=?"_s, {numDoc});
    members.setSql(u"SELECT zl.* FROM Rsv2zl zl WHERE zl.num_doc=? ORDER BY family,name,father"_s, {numDoc});
    query(2).setSql(u"SELECT p.* FROM Rsv2p p WHERE p.num_doc=? ORDER BY p.d_beg"_s, {numDoc});
    openQueries();
    if (!members.isEmpty())
        return;
    // No members: the blank rows stand in, those that belong to no calculation (a blank
    // number reads as 0) or to this one.
    members.setSql(u"SELECT num_doc,family,name,father,snils,year_birth,d_beg,d_end,sum_str,sum_nak,sum_ff,sum_tf "
                   u"FROM empty WHERE coalesce(num_doc,0) IN (0,?)"_s,
                   {numDoc});
    members.open();
}

} // namespace vorn
