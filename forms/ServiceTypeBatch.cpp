#include "forms/ServiceTypeBatch.h"

#include "platform/data/DbfDataset.h"
#include "platform/ui/Panels.h"
#include "foundation/kit/BaseTables.h"

#include <QProgressBar>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vorn {

ServiceTypeBatch::ServiceTypeBatch(QWidget* parent, const QString& objectName)
    : MaintenanceWindow(parent, objectName, u"Массовое определение типа стажа"_s)
    , Dbf_Szv(new DbfDataset(this))
    , Dbf_s(new DbfDataset(this))
    , Dbf_l(new DbfDataset(this))
{
    Dbf_Szv->setObjectName(u"Dbf_Szv"_s);
    Dbf_s->setObjectName(u"Dbf_s"_s);
    Dbf_l->setObjectName(u"Dbf_l"_s);
}

QProgressBar* ServiceTypeBatch::addBlock(const QString& caption, const QString& button,
                                         const std::function<void()>& handler)
{
    return addRunBlock(caption, button, u"Начать определение"_s, handler);
}

void ServiceTypeBatch::runKind(const QString& kind, QProgressBar* progress, const Rule& rule)
{
    const auto closeAll = qScopeGuard([this] {
        Dbf_l->close();
        Dbf_s->close();
        Dbf_Szv->close();
    });
    openBaseTable(*Dbf_Szv, kind + u".dbf"_s);
    openBaseTable(*Dbf_s, kind + u"s.dbf"_s, u"num_nzap"_s);
    openBaseTable(*Dbf_l, kind + u"l.dbf"_s, u"num_nzap"_s);
    ProgressMeter meter(progress);
    meter.start(Dbf_Szv->recordCount());
    for (Dbf_Szv->first(); !Dbf_Szv->eof();) {
        const ServiceType type = rule(*Dbf_Szv, *Dbf_s, *Dbf_l);
        Dbf_Szv->edit();
        storeServiceType(*Dbf_Szv, type);
        Dbf_Szv->post();
        meter.setPosition(Dbf_Szv->recNo());
        Dbf_Szv->next();
    }
    meter.complete();
}

} // namespace vorn
