/*
 * Derives the type of service again for all forms of a kind, with one block of button and progress
 * bar for SZV-6 and another for SPV-1. Both buttons end in runKind, which hands the base class a
 * callback to Opred_tip_stag_2010. drive goes the same way by clicking the buttons from code.
 */
#include "forms2010/Mass_stag2.h"

#include "forms2010/ServiceType2010.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Panels.h"

#include <QAbstractButton>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace vorn;

TfMass_stag2::TfMass_stag2(QWidget* parent)
    : ServiceTypeBatch(parent, u"fMass_stag2"_s)
{
    RzProgressBar1 = addBlock(u"Определение стажа для СЗВ-6"_s, u"RzBitBtn2"_s, [this] { RzBitBtn2Click(); });
    RzProgressBar1->setObjectName(u"RzProgressBar1"_s);
    RzProgressBar2 = addBlock(u"Определение стажа для СПВ-1"_s, u"RzBitBtn3"_s, [this] { RzBitBtn3Click(); });
    RzProgressBar2->setObjectName(u"RzProgressBar2"_s);
    content()->addStretch();
    addExitButton(u"RzBitBtn1"_s, [this] { RzBitBtn1Click(); });
}

void TfMass_stag2::drive(QWidget* parent)
{
    auto* window = childWindow<TfMass_stag2>(parent);
    // Set before the first click, since the runs that the clicks start must already find it.
    window->AutoMode = 1;
    window->show();
    keepPainting();
    // The names are those given in the constructor and must change together with them. The exit
    // button comes last because it leaves the window.
    for (const QString& name : {u"RzBitBtn2"_s, u"RzBitBtn3"_s, u"RzBitBtn1"_s})
        window->findChild<QAbstractButton*>(name)->click();
}

void TfMass_stag2::RzBitBtn1Click()
{
    leave();
}

void TfMass_stag2::RzBitBtn2Click()
{
    runKind(u"szv6"_s, RzProgressBar1);
}

void TfMass_stag2::RzBitBtn3Click()
{
    runKind(u"spv"_s, RzProgressBar2);
}

void TfMass_stag2::runKind(const QString& kind, QProgressBar* progress)
{
    run(
        [&] {
            // The qualifier is needed: this class's own runKind hides the base method of the same
            // name.
            ServiceTypeBatch::runKind(kind, progress, [](const Dataset& header, Dataset& main, Dataset& extra) {
                return Opred_tip_stag_2010(header.asInteger(u"num_doc"_s), main, extra);
            });
            return true;
        },
        u"Определение типа стажа завершено."_s);
}
