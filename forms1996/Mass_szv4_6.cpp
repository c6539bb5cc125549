#include "forms1996/Mass_szv4_6.h"

#include "forms/FormKinds.h"
#include "forms/ReportingPeriodList.h"
#include "forms1996/Forms1996SelectionBlock.h"
#include "forms1996/Szv4ToSzv6.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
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

constexpr int kSzv4Periods = 3; // ras_per.dbf: the settlement periods of the SZV-4 forms
constexpr int kSzv6Periods = 4; // and those of the forms from 2010
const QString kReplace = u"Заменять существующую форму"_s;

} // namespace

TfMass_szv4_6::TfMass_szv4_6(QWidget* parent)
    : MaintenanceWindow(parent, u"fMass_szv4_6"_s, u"Массовое копирование СЗВ-4 в СЗВ-6"_s)
    , Combo_ras_per(layoutList(this, u"Combo_ras_per"_s))
    , Combo_ras_per2(layoutList(this, u"Combo_ras_per2"_s))
    , period(layoutList(this, u"period"_s))
    , RzComboBox3(new CodeComboBox(u"RzComboBox3"_s, this))
    , RzComboBox4(new CodeComboBox(u"RzComboBox4"_s, this))
    , RzComboBox9(layoutList(this, u"RzComboBox9"_s))
    , RzProgressBar1(new QProgressBar(this))
{
    RzComboBox3->addCoded(u"ИСХОДНАЯ"_s, formKind::initial);
    addCorrectionKinds(RzComboBox4);
    RzComboBox9->addItems({u"Не заменять существующую форму"_s, kReplace});
    RzProgressBar1->setObjectName(u"RzProgressBar1"_s);
    RzProgressBar1->setValue(0);
    auto* form = new QFormLayout;
    form->addRow(u"Расчетный период из которого копировать СЗВ-4:"_s, Combo_ras_per);
    form->addRow(u"Календарный год в который копировать СЗВ-6:"_s, Combo_ras_per2);
    form->addRow(u"Расчетный период в который копировать СЗВ-6:"_s, period);
    form->addRow(u"Тип сведений СЗВ-4:"_s, RzComboBox3);
    form->addRow(u"Вид корректировки СЗВ-4:"_s, RzComboBox4);
    form->addRow(u"Действия при наличии в базе данных форм СЗВ-6:"_s, RzComboBox9);
    content()->addLayout(form);
    content()->addWidget(RzProgressBar1);
    content()->addStretch();
    connectHandler(Combo_ras_per2, &QComboBox::activated, this, &TfMass_szv4_6::Combo_ras_per2Change);
    addButton(u"RzBitBtn2"_s, u"Начать копирование"_s, [this] { RzBitBtn2Click(); });
    addExitButton(u"RzBitBtn1"_s, [this] { RzBitBtn1Click(); });
}

void TfMass_szv4_6::formShow()
{
    const QString folder = programContext().databasePath();
    setItems(Combo_ras_per, reportingYears(folder, kSzv4Periods) << u"2010"_s);
    setItems(Combo_ras_per2, reportingYears(folder, kSzv6Periods));
    setItems(period, {});
    RzComboBox3->setCurrentIndex(0);
    RzComboBox4->setCurrentIndex(-1);
    RzComboBox9->setCurrentIndex(0);
}

void TfMass_szv4_6::idleChanged(bool idle)
{
    for (QComboBox* combo : findChildren<QComboBox*>())
        combo->setEnabled(idle);
}

void TfMass_szv4_6::Combo_ras_per2Change()
{
    setItems(period, reportingPeriods(programContext().databasePath(), kSzv6Periods, Combo_ras_per2->currentText()));
}

void TfMass_szv4_6::RzBitBtn1Click()
{
    leave();
}

bool TfMass_szv4_6::refuse(const QString& message, QWidget* control)
{
    refuseRun(message);
    control->setFocus(Qt::OtherFocusReason);
    return false;
}

void TfMass_szv4_6::RzBitBtn2Click()
{
    const std::pair<QComboBox*, QString> checks[] = {
        {Combo_ras_per, u"Расчетный период СЗВ-4 должен быть заполнен!"_s},
        {Combo_ras_per2, u"Календаный год СЗВ-6 должен быть заполнен!"_s},
        {period, u"Расчетный период СЗВ-6 должен быть заполнен!"_s},
        {RzComboBox3, u"Тип сведений должен быть заполнен!"_s},
        {RzComboBox4, u"Вид корректировки должен быть заполнен!"_s},
        {RzComboBox9, u"Тип дейстивия должен быть заполнен!"_s},
    };
    for (const auto& [list, message] : checks)
        if (list->currentText().isEmpty()) {
            refuse(message, list);
            return;
        }
    Szv4ToSzv6Request request;
    request.sourceYear = Combo_ras_per->currentText().toInt();
    request.correction = RzComboBox4->code();
    request.year = Combo_ras_per2->currentText().toInt();
    request.period = period->currentText().toInt();
    request.replace = RzComboBox9->currentText() == kReplace;
    QString message;
    run([&] {
        ProgressMeter meter(RzProgressBar1);
        meter.start();
        const QString folder = programContext().databasePath();
        const Szv4ToSzv6Result result =
            copySzv4ToSzv6(folder, request, [&](int done, int total) { meter.count(done, total); });
        meter.complete();
        message = szv4ToSzv6EndMessage(folder, result);
        return true;
    });
    if (!completed())
        return;
    warn(message);
}
