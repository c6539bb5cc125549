#include "forms2010/Mass_stag2.h"

#include "forms2010/ServiceType2010.h"
#include "platform/data/DbfDataset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "shell/kit/BaseTables.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace vorn;

TfMass_stag2::TfMass_stag2(QWidget* parent)
    : MaintenanceWindow(parent, u"fMass_stag2"_s, u"Массовое определение типа стажа"_s)
    , Dbf_Szv(new DbfDataset(this))
    , Dbf_s(new DbfDataset(this))
    , Dbf_l(new DbfDataset(this))
{
    Dbf_Szv->setObjectName(u"Dbf_Szv"_s);
    Dbf_s->setObjectName(u"Dbf_s"_s);
    Dbf_l->setObjectName(u"Dbf_l"_s);
    RzProgressBar1 = addBlock(u"Определение стажа для СЗВ-6"_s, u"RzBitBtn2"_s, &TfMass_stag2::RzBitBtn2Click);
    RzProgressBar1->setObjectName(u"RzProgressBar1"_s);
    RzProgressBar2 = addBlock(u"Определение стажа для СПВ-1"_s, u"RzBitBtn3"_s, &TfMass_stag2::RzBitBtn3Click);
    RzProgressBar2->setObjectName(u"RzProgressBar2"_s);
    content()->addStretch();
    addExitButton(u"RzBitBtn1"_s, [this] { RzBitBtn1Click(); });
}

QProgressBar* TfMass_stag2::addBlock(const QString& caption, const QString& button, void (TfMass_stag2::*handler)())
{
    auto* block = new QFrame(panel());
    block->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(block);
    auto* label = new QLabel(caption, block);
    label->setFont(boldFont());
    layout->addWidget(label);
    auto* progress = new QProgressBar(block);
    progress->setValue(0);
    layout->addWidget(progress);
    auto* start = new Button(button, u"Начать определение"_s, block);
    connectHandler(start, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    layout->addWidget(start, 0, Qt::AlignRight);
    content()->addWidget(block);
    return progress;
}

void TfMass_stag2::drive(QWidget* parent)
{
    auto* window = childWindow<TfMass_stag2>(parent);
    window->AutoMode = 1;
    window->show();
    keepPainting();
    for (const QString& name : {u"RzBitBtn2"_s, u"RzBitBtn3"_s, u"RzBitBtn1"_s})
        window->findChild<QAbstractButton*>(name)->click();
}

void TfMass_stag2::RzBitBtn1Click()
{
    leave();
}

void TfMass_stag2::RzBitBtn2Click()
{
    run([this] { return runKind(u"szv6"_s, RzProgressBar1); }, u"Определение типа стажа завершено."_s);
}

void TfMass_stag2::RzBitBtn3Click()
{
    run([this] { return runKind(u"spv"_s, RzProgressBar2); }, u"Определение типа стажа завершено."_s);
}

// Every header of the kind in record order, each rewritten whether or not it changed.
bool TfMass_stag2::runKind(const QString& kind, QProgressBar* progress)
{
    const auto closeAll = qScopeGuard([this] {
        Dbf_l->close();
        Dbf_s->close();
        Dbf_Szv->close();
    });
    openBaseTable(*Dbf_Szv, kind + u".dbf"_s);
    openBaseTable(*Dbf_s, kind + u"s.dbf"_s, u"num_nzap"_s);
    openBaseTable(*Dbf_l, kind + u"l.dbf"_s, u"num_nzap"_s);
    const int forms = Dbf_Szv->recordCount();
    progress->setRange(0, forms);
    progress->setValue(0);
    for (Dbf_Szv->first(); !Dbf_Szv->eof();) {
        const ServiceType type = Opred_tip_stag_2010(Dbf_Szv->asInteger(u"num_doc"_s), *Dbf_s, *Dbf_l);
        Dbf_Szv->edit();
        storeServiceType(*Dbf_Szv, type);
        Dbf_Szv->post();
        progress->setValue(Dbf_Szv->recNo());
        Dbf_Szv->next();
        keepPainting();
    }
    progress->setValue(forms);
    return true;
}
