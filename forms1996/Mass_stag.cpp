#include "forms1996/Mass_stag.h"

#include "forms1996/ServiceType2002.h"
#include "platform/data/Dataset.h"

#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace vorn;

TfMass_stag::TfMass_stag(QWidget* parent)
    : ServiceTypeBatch(parent, u"fMass_stag"_s)
{
    RzProgressBar1 = addBlock(u"Определение стажа для СЗВ-4"_s, u"RzBitBtn2"_s, [this] { RzBitBtn2Click(); });
    RzProgressBar1->setObjectName(u"RzProgressBar1"_s);
    RzProgressBar2 = addBlock(u"Определение стажа для СЗВ-3"_s, u"RzBitBtn3"_s, [this] { RzBitBtn3Click(); });
    RzProgressBar2->setObjectName(u"RzProgressBar2"_s);
    RzProgressBar3 = addBlock(u"Определение стажа для СЗВ-1"_s, u"RzBitBtn4"_s, [this] { RzBitBtn4Click(); });
    RzProgressBar3->setObjectName(u"RzProgressBar3"_s);
    content()->addStretch();
    addExitButton(u"RzBitBtn1"_s, [this] { RzBitBtn1Click(); });
}

void TfMass_stag::RzBitBtn1Click()
{
    leave();
}

void TfMass_stag::RzBitBtn2Click()
{
    runKind(u"szv4"_s, RzProgressBar1, true);
}

void TfMass_stag::RzBitBtn3Click()
{
    runKind(u"szv3"_s, RzProgressBar2, false);
}

void TfMass_stag::RzBitBtn4Click()
{
    runKind(u"szv1"_s, RzProgressBar3, false);
}

void TfMass_stag::runKind(const QString& kind, QProgressBar* progress, bool subdivisionTest)
{
    run(
        [&] {
            ServiceTypeBatch::runKind(kind, progress, [&](const Dataset& header, Dataset& main, Dataset& extra) {
                ServiceTypeVariant variant;
                // The sums as stored: the batch has no boxes to round them.
                variant.subdivisionPaid = subdivisionTest
                                          && (header.asFloat(u"podr_str"_s) > 0 || header.asFloat(u"podr_nak"_s) > 0);
                return Opred_tip_stag_2002(header.asInteger(u"num_doc"_s), main, extra, variant);
            });
            return true;
        },
        u"Определение типа стажа завершено."_s);
}
