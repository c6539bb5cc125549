#include "forms1996/Mass_vznos.h"

#include "forms/FormRecount.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace vorn;

TfMass_vznos::TfMass_vznos(QWidget* parent)
    : MaintenanceWindow(parent, u"fMass_vznos"_s, u"Массовый перерасчет взносов"_s)
{
    const QString start = u"Начать перерасчет"_s;
    RzProgressBar1 = addRunBlock(u"Перерасчет взносов для СЗВ-4"_s, u"RzBitBtn2"_s, start, [this] { RzBitBtn2Click(); });
    RzProgressBar1->setObjectName(u"RzProgressBar1"_s);
    RzProgressBar2 = addRunBlock(u"Перерасчет взносов для СЗВ-3"_s, u"RzBitBtn3"_s, start, [this] { RzBitBtn3Click(); });
    RzProgressBar2->setObjectName(u"RzProgressBar2"_s);
    RzProgressBar3 = addRunBlock(u"Перерасчет взносов для СЗВ-1"_s, u"RzBitBtn4"_s, start, [this] { RzBitBtn4Click(); });
    RzProgressBar3->setObjectName(u"RzProgressBar3"_s);
    content()->addStretch();
    addExitButton(u"RzBitBtn1"_s, [this] { RzBitBtn1Click(); });
}

void TfMass_vznos::RzBitBtn1Click()
{
    leave();
}

void TfMass_vznos::RzBitBtn2Click()
{
    runKind(Forms1996Kind::Szv4, RzProgressBar1);
}

void TfMass_vznos::RzBitBtn3Click()
{
    runKind(Forms1996Kind::Szv3, RzProgressBar2);
}

void TfMass_vznos::RzBitBtn4Click()
{
    runKind(Forms1996Kind::Szv1, RzProgressBar3);
}

void TfMass_vznos::runKind(Forms1996Kind kind, QProgressBar* progress)
{
    const bool withScale = regressiveScale(programContext().databaseIni());
    MassRecountResult result;
    run([&] {
        ProgressMeter meter(progress);
        meter.start();
        result = recountForms1996(programContext().databasePath(), kind, withScale,
                                  [&](int done, int total) { meter.count(done, total); });
        meter.complete();
        return true;
    });
    if (!completed())
        return;
    QStringList lines{recountDoneMessage(result.failed)};
    lines << result.missingRates;
    warn(lines.join(u'\r'));
}
