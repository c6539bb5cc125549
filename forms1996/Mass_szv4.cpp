#include "forms1996/Mass_szv4.h"

#include "forms/FormKinds.h"
#include "forms/ReportingPeriodList.h"
#include "forms1996/Forms1996SelectionBlock.h"
#include "forms1996/Szv4YearCopy.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <QFormLayout>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

constexpr int kSzv4Years = 3; // ras_per.dbf: the settlement periods of the SZV-4 forms

const QString kKeep = u"Не заменять существующую форму"_s;
const QString kReplace = u"Заменять существующую форму"_s;

} // namespace

TfMass_szv4::TfMass_szv4(QWidget* parent)
    : MaintenanceWindow(parent, u"fMass_szv4"_s, u"Массовое копирование СЗВ-4 за год"_s)
    , m_choices(new QWidget(panel()))
{
    auto* form = new QFormLayout(m_choices);
    Combo_ras_per = layoutList(m_choices, u"Combo_ras_per"_s);
    form->addRow(u"Расчетный период из которого копировать:"_s, Combo_ras_per);
    Combo_ras_per2 = layoutList(m_choices, u"Combo_ras_per2"_s);
    form->addRow(u"Расчетный период в который копировать:"_s, Combo_ras_per2);
    RzComboBox3 = new CodeComboBox(u"RzComboBox3"_s, m_choices);
    RzComboBox3->addCoded(u"ИСХОДНАЯ"_s, formKind::initial);
    RzComboBox3->addCoded(u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, formKind::pension);
    form->addRow(u"Тип сведений:"_s, RzComboBox3);
    RzComboBox4 = new CodeComboBox(u"RzComboBox4"_s, m_choices);
    addCorrectionKinds(RzComboBox4);
    form->addRow(u"Вид корректировки:"_s, RzComboBox4);
    RzComboBox9 = layoutList(m_choices, u"RzComboBox9"_s);
    RzComboBox9->addItems({kKeep, kReplace});
    form->addRow(u"Действия при наличии в базе данных форм СЗВ-4:"_s, RzComboBox9);
    content()->addWidget(m_choices);
    RzProgressBar1 = new QProgressBar(panel());
    RzProgressBar1->setObjectName(u"RzProgressBar1"_s);
    RzProgressBar1->setValue(0);
    content()->addWidget(RzProgressBar1);
    content()->addStretch();
    addButton(u"RzBitBtn2"_s, u"Начать копирование"_s, [this] { RzBitBtn2Click(); });
    addExitButton(u"RzBitBtn1"_s, [this] { RzBitBtn1Click(); });
}

void TfMass_szv4::formShow()
{
    const QStringList years = reportingYearRows(programContext().databasePath(), kSzv4Years);
    setItems(Combo_ras_per, years);
    setItems(Combo_ras_per2, years);
    RzComboBox3->setCurrentIndex(-1);
    RzComboBox4->setCurrentIndex(-1);
    RzComboBox9->setCurrentIndex(0);
}

void TfMass_szv4::idleChanged(bool idle)
{
    m_choices->setEnabled(idle);
}

void TfMass_szv4::RzBitBtn1Click()
{
    leave();
}

bool TfMass_szv4::check()
{
    const QString missingYear = u"Расчетный период должен быть заполнен!"_s;
    if (Combo_ras_per->currentText() == Combo_ras_per2->currentText())
        return refuse(u"Расчетные периоды должны быть различными!"_s, Combo_ras_per);
    if (Combo_ras_per->currentText().isEmpty())
        return refuse(missingYear, Combo_ras_per);
    if (Combo_ras_per2->currentText().isEmpty())
        return refuse(missingYear, Combo_ras_per2);
    if (RzComboBox3->currentText().isEmpty())
        return refuse(u"Тип сведений должен быть заполнен!"_s, RzComboBox3);
    if (RzComboBox4->currentText().isEmpty())
        return refuse(u"Вид корректировки должен быть заполнен!"_s, RzComboBox4);
    if (RzComboBox9->currentText().isEmpty())
        return refuse(u"Тип дейстивия должен быть заполнен!"_s, RzComboBox9);
    return true;
}

void TfMass_szv4::RzBitBtn2Click()
{
    if (!check())
        return;
    Szv4YearCopyRequest request;
    request.sourceYear = Combo_ras_per->currentText().toInt();
    request.targetYear = Combo_ras_per2->currentText().toInt();
    request.infoKind = RzComboBox3->code();
    request.correction = RzComboBox4->code();
    request.replace = RzComboBox9->currentText() == kReplace;
    Szv4YearCopyResult result;
    run([&] {
        ProgressMeter meter(RzProgressBar1);
        meter.start();
        result = copySzv4Year(programContext().databasePath(), request, QDate::currentDate(),
                              [&](int done, int total) { meter.count(done, total); });
        meter.complete();
        return true;
    });
    if (completed())
        warn(u"Копирование СЗВ-4 за год завершено.\rСкопировано: %1\rПропущено  : %2"_s.arg(result.copied)
                 .arg(result.skipped));
}
