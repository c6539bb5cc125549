#include "forms1996/Szv4_red.h"

#include "forms/FormKinds.h"
#include "forms1996/Contributions2002.h"
#include "forms1996/FormEditing1996.h"
#include "forms1996/ServiceType2002.h"
#include "persons/DbfQuestionnaires.h"
#include "platform/data/Dataset.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "refbooks/DbfRateTables.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

// The fields of szv4.dbf the boxes hold.
const std::pair<const char*, const char*> kBoxFields[] = {
    {"RzSpinEdit2", "dohod"},     {"RzSpinEdit3", "strah"},     {"RzSpinEdit4", "nakop"},
    {"RzSpinEdit5", "dop"},       {"RzSpinEdit6", "netr_mes"},  {"RzSpinEdit7", "netr_day"},
    {"RzSpinEdit8", "otp_mes"},   {"RzSpinEdit9", "otp_day"},   {"RzSpinEdit10", "sum_podr"},
    {"RzSpinEdit11", "podr_str"}, {"RzSpinEdit12", "podr_nak"}};

} // namespace

TfSzv4_red::TfSzv4_red(QWidget* parent)
    : Szv2002Editor(parent, {.windowName = u"fSzv4_red"_s,
                             .title = u"Введите сведения формы СЗВ-4"_s,
                             .kind = u"szv4"_s,
                             .formsDataset = u"Dbf_Szv4"_s,
                             .yearGroup = 3,
                             .firstYear = 2002,
                             .lastYear = 2099,
                             .startRule = ServicePeriods1996::Setup::StartRule::ByAdditionalCode,
                             .coefficientShown = false})
{
    buildFields(firstPage());
}

void TfSzv4_red::buildFields(QWidget* page)
{
    RzComboBox3->addCoded(u"ИСХОДНАЯ"_s, formKind::initial);
    RzComboBox3->addCoded(u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, formKind::pension);
    placeLabel(page, u"Вид корректировки:"_s, QRect(10, 144, 150, 22));
    RzComboBox4 = new CodeComboBox(u"RzComboBox4"_s, page);
    RzComboBox4->addCoded(u"НЕТ"_s, QString());
    RzComboBox4->addCoded(u"КОРРЕКТИРУЮЩАЯ"_s, formKind::corrective);
    RzComboBox4->addCoded(u"ОТМЕНЯЮЩАЯ"_s, formKind::cancelling);
    RzComboBox4->setGeometry(160, 144, 200, 22);
    connectHandler(RzComboBox4, &QComboBox::activated, this, &TfSzv4_red::RzComboBox4Change);

    const auto amount = [page](const QString& caption, const QString& name, int left, int top) {
        placeLabel(page, caption, QRect(left, top, 150, 22));
        return placeAmount(page, name, QRect(left + 150, top, 120, 22));
    };
    RzSpinEdit2 = amount(u"Доход:"_s, u"RzSpinEdit2"_s, 10, 180);
    RzSpinEdit3 = amount(u"Страховая часть:"_s, u"RzSpinEdit3"_s, 10, 206);
    RzSpinEdit4 = amount(u"Накопительная часть:"_s, u"RzSpinEdit4"_s, 10, 232);
    RzSpinEdit5 = amount(u"По доп.тарифу:"_s, u"RzSpinEdit5"_s, 10, 258);
    auto* calculate = placeButton(page, u"Rasch_vznos"_s, u"Расчет"_s, QRect(290, 206, 80, 48));
    connectHandler(calculate, &QPushButton::clicked, this, &TfSzv4_red::Rasch_vznosClick);

    const auto time = [page](const QString& heading, const QString& months, const QString& days, int top) {
        placeLabel(page, heading, QRect(410, top, 370, 20));
        placeLabel(page, u"Месяцев:"_s, QRect(410, top + 22, 60, 22));
        NumberEdit* m = placeNumber(page, months, QRect(470, top + 22, 50, 22), 12);
        placeLabel(page, u"Дней:"_s, QRect(540, top + 22, 50, 22));
        NumberEdit* d = placeNumber(page, days, QRect(590, top + 22, 50, 22), 29);
        return std::pair{m, d};
    };
    std::tie(RzSpinEdit6, RzSpinEdit7) =
        time(u"Период работы по временной нетрудоспособности"_s, u"RzSpinEdit6"_s, u"RzSpinEdit7"_s, 180);
    std::tie(RzSpinEdit8, RzSpinEdit9) =
        time(u"Отпуск без сохранения зарплаты"_s, u"RzSpinEdit8"_s, u"RzSpinEdit9"_s, 230);

    placeLabel(page, u"По подразделению"_s, QRect(10, 296, 300, 20));
    RzSpinEdit10 = amount(u"Доход:"_s, u"RzSpinEdit10"_s, 10, 318);
    RzSpinEdit11 = amount(u"Страховая часть:"_s, u"RzSpinEdit11"_s, 10, 344);
    RzSpinEdit12 = amount(u"Накопительная часть:"_s, u"RzSpinEdit12"_s, 10, 370);
    // The subdivision's sums fill the left column to the page's foot.
    placeFillDate(370, 150, 410);
    for (NumberEdit* box : {RzSpinEdit2, RzSpinEdit10, RzSpinEdit11, RzSpinEdit12})
        connectHandler(box, &NumberEdit::editingFinished, this, &TfSzv4_red::calculateOnLeaving);

    fields.bind(RzComboBox4, u"vid_kor"_s);
    for (const auto& [box, field] : kBoxFields)
        fields.bind(QString::fromLatin1(box), QString::fromLatin1(field));
}

// A correction no longer known shows as none.
void TfSzv4_red::loadOwnFields(const Dataset&)
{
    if (RzComboBox4->currentIndex() < 0)
        RzComboBox4->selectCode(QString());
}

bool TfSzv4_red::periodsDropped() const
{
    return Combo_kat_pl->currentText() == u"ДП"_s || RzComboBox4->code() == formKind::cancelling;
}

void TfSzv4_red::applyFieldStates()
{
    const QString category = Combo_kat_pl->currentText();
    const bool cancelled = RzComboBox4->code() == formKind::cancelling;
    const bool noPayments = category == u"БЕЗР"_s;
    const bool periodsOnly = category == u"ДП"_s;
    const bool noIncome = noPayments || periodsOnly || category == u"СДП"_s;
    allowAmount(RzSpinEdit2, !noIncome && !cancelled);
    for (NumberEdit* box : {RzSpinEdit3, RzSpinEdit4})
        allowAmount(box, !noPayments && !cancelled);
    allowAmount(RzSpinEdit5, !Combo_doptarif->currentText().isEmpty() && !noPayments && !cancelled);
    for (NumberEdit* box : {RzSpinEdit6, RzSpinEdit7, RzSpinEdit8, RzSpinEdit9})
        allowAmount(box, !periodsOnly && !cancelled);
    for (NumberEdit* box : {RzSpinEdit10, RzSpinEdit11, RzSpinEdit12})
        allowAmount(box, !noIncome && !cancelled);
    periods->setEnabled(!periodsDropped());
}

void TfSzv4_red::Combo_kat_plChange()
{
    confirmCategory();
    applyFieldStates();
    Rasch_vznosClick();
}

void TfSzv4_red::Combo_doptarifChange()
{
    applyFieldStates();
    Rasch_vznosClick();
}

void TfSzv4_red::RzComboBox4Change()
{
    if (RzComboBox4->code() == formKind::cancelling && !confirm(cancellingQuestion))
        RzComboBox4->selectCode(QString());
    applyFieldStates();
}

void TfSzv4_red::Rasch_vznosClick()
{
    const QString base = programContext().databasePath();
    const DbfRateTables rates(base);
    const DbfQuestionnaires persons(base);
    const Szv4Form form{.kateg = Combo_kat_pl->currentText(),
                        .doptarif = Combo_doptarif->currentText(),
                        .year = Combo_ras_per->currentText().toInt(),
                        .dohod = RzSpinEdit2->value(),
                        .sum_podr = RzSpinEdit10->value(),
                        .podr_str = RzSpinEdit11->value(),
                        .podr_nak = RzSpinEdit12->value(),
                        .num = person()};
    const Szv4Contributions due =
        Rasch_vznos_2002(rates, persons, regressiveScale(programContext().databaseIni()), form,
                         {.strah = RzSpinEdit3->value(), .nakop = RzSpinEdit4->value(), .dop = RzSpinEdit5->value()});
    RzSpinEdit3->setValue(due.strah);
    RzSpinEdit4->setValue(due.nakop);
    RzSpinEdit5->setValue(due.dop);
    if (const auto missing = missingAdditionalRate(rates, CategoryGroup::Years2002To2009, form.doptarif, form.year))
        warn(*missing);
}

// Only an initial form without correction is checked.
bool TfSzv4_red::checkedForDuplicates() const
{
    return RzComboBox4->code().isEmpty();
}

bool TfSzv4_red::samePlace(const Dataset& other) const
{
    return other.asString(u"vid_kor"_s).isEmpty();
}

// One correction of a person's year and kind stands for it at the fund: a second one, of either
// kind, would leave the fund two answers. The one there is can be changed instead.
bool TfSzv4_red::checkUniqueness()
{
    if (RzComboBox4->code().isEmpty())
        return true;
    const QString kind = RzComboBox3->code();
    const int year = Combo_ras_per->currentText().toInt();
    QString existing;
    const bool found = formEditing::anotherFormLike(u"szv4.dbf"_s, personRows(), DocNumber, [&](const Dataset& form) {
        if (form.asString(u"tip_sved"_s) != kind || form.asInteger(u"period"_s) != year)
            return false;
        existing = form.asString(u"vid_kor"_s);
        return !existing.isEmpty();
    });
    if (!found)
        return true;
    const int item = RzComboBox4->findData(existing);
    return refuse(formEditing::duplicateFormMessage(item >= 0 ? RzComboBox4->itemText(item) : existing), RzComboBox4);
}

// A part below half a rouble rounds to nothing (halves to even) and does not count.
bool TfSzv4_red::subdivisionPaid() const
{
    return roundHalfEven(RzSpinEdit11->value()) > 0 || roundHalfEven(RzSpinEdit12->value()) > 0;
}
