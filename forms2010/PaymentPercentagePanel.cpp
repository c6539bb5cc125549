/*
 * Lets the user look up and change the payment percentages of one reporting period in a panel laid
 * over its parent window. start empties the controls and shows the panel; choosing a year refills
 * the periods, and choosing a period loads its stored percentages. Saving checks that both are
 * chosen, writes to the database INI and hides the panel, while cancelling only hides it. The
 * handlers depend on signal blocking, so that refilling a list does not count as a choice by the
 * user.
 */
#include "forms2010/PaymentPercentagePanel.h"

#include "forms/ReportingPeriodList.h"
#include "forms2010/Contributions2010.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Calculator.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

constexpr int kForms2010 = 4; // the group of ras_per.dbf

// Both percentages use this edit, with five decimals and a calculator button in place of the spin
// arrows.
NumberEdit* percentEdit(const QString& name, QWidget* parent)
{
    auto* edit = new NumberEdit(name, parent);
    edit->setDecimals(5);
    edit->setEmptyZeroOnEntry(true);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    addCalculatorButton(edit);
    return edit;
}

} // namespace

PaymentPercentagePanel::PaymentPercentagePanel(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(u"RzPanel4"_s);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setGeometry(220, 150, 400, 200);
    // Without this the panel would appear together with its parent; start is what shows it.
    hide();

    auto* group = new QGroupBox(u"Введите процент уплаты в целом по предприятию"_s, this);
    group->setObjectName(u"RzGroupBox1"_s);
    group->setGeometry(8, 6, 384, 146);
    // The panel has no layout: each caption's top, 22, 52, 82 or 112, must equal that of the
    // control beside it.
    const auto caption = [group](const QString& text, int top) {
        auto* label = new QLabel(text, group);
        label->setGeometry(10, top, 230, 22);
    };
    caption(u"Календарный год:"_s, 22);
    caption(u"Отчетный период:"_s, 52);
    caption(u"Процент уплаты на страховую:"_s, 82);
    caption(u"Процент уплаты на накопительную:"_s, 112);
    Year_k = new QComboBox(group);
    Year_k->setObjectName(u"Year_k"_s);
    Year_k->setGeometry(244, 22, 130, 24);
    Period_k = new QComboBox(group);
    Period_k->setObjectName(u"Period_k"_s);
    Period_k->setGeometry(244, 52, 130, 24);
    Koef_s = percentEdit(u"Koef_s"_s, group);
    Koef_s->setGeometry(244, 82, 130, 24);
    Koef_n = percentEdit(u"Koef_n"_s, group);
    Koef_n->setGeometry(244, 112, 130, 24);
    // Connected only after all four controls exist, because the handlers reach across them.
    connectHandler(Year_k, &QComboBox::currentIndexChanged, this, &PaymentPercentagePanel::Year_kChange);
    connectHandler(Period_k, &QComboBox::currentIndexChanged, this, &PaymentPercentagePanel::Period_kChange);

    auto* save = new Button(u"RzBitBtn13"_s, u"Сохранить"_s, this);
    save->setGeometry(60, 160, 130, 30);
    connectHandler(save, &QPushButton::clicked, this, &PaymentPercentagePanel::saveClick);
    auto* cancel = new Button(u"RzBitBtn14"_s, u"Отменить"_s, this);
    cancel->setGeometry(210, 160, 130, 30);
    connectHandler(cancel, &QPushButton::clicked, this, &PaymentPercentagePanel::cancelClick);
}

void PaymentPercentagePanel::start()
{
    {
        // Clearing and filling the lists would otherwise run the change handlers. The inner block
        // ends the silence before the panel is shown, so the user's first choice is heard.
        const QSignalBlocker quietYears(Year_k);
        const QSignalBlocker quietPeriods(Period_k);
        Year_k->clear();
        Year_k->addItems(reportingYears(programContext().databasePath(), kForms2010));
        // Adding items to an empty combo box selects the first one; -1 takes that back, so the
        // year must be chosen.
        Year_k->setCurrentIndex(-1);
        Period_k->clear();
    }
    Koef_s->setValue(0);
    Koef_n->setValue(0);
    show();
    raise();
    Year_k->setFocus();
}

void PaymentPercentagePanel::Year_kChange()
{
    // Period_kChange must not run for the refill; the percentages on show stay until a period is
    // picked.
    const QSignalBlocker quiet(Period_k);
    Period_k->clear();
    if (Year_k->currentIndex() >= 0)
        Period_k->addItems(reportingPeriods(programContext().databasePath(), kForms2010, Year_k->currentText()));
    // Undoes the automatic choice of the first period, which would otherwise look chosen without
    // its percentages being loaded.
    Period_k->setCurrentIndex(-1);
}

void PaymentPercentagePanel::Period_kChange()
{
    // A list with no choice has an empty text, so nothing is read until both year and period are
    // known.
    if (Year_k->currentText().isEmpty() || Period_k->currentText().isEmpty())
        return;
    const PaymentPercentages percentages = readPaymentPercentages(
        programContext().databaseIni(), Year_k->currentText(), Period_k->currentText().toInt());
    Koef_s->setValue(percentages.insurance);
    Koef_n->setValue(percentages.accumulative);
}

void PaymentPercentagePanel::saveClick()
{
    if (Year_k->currentText().isEmpty()) {
        warn(u"Календарный год\rдолжен быть заполнен."_s);
        Year_k->setFocus();
        return;
    }
    if (Period_k->currentText().isEmpty()) {
        warn(u"Отчетный период\rдолжен быть заполнен."_s);
        Year_k->setFocus();
        return;
    }
    IniFile& ini = programContext().databaseIni();
    // On failure the panel stays open with the values entered, and saving can be tried again.
    if (!writePaymentPercentages(ini, Year_k->currentText(), Period_k->currentText().toInt(),
                                 {Koef_s->value(), Koef_n->value()})) {
        warn(u"Не удалось сохранить процент уплаты:\r"_s + ini.errorString());
        return;
    }
    hide();
}

void PaymentPercentagePanel::cancelClick()
{
    // Nothing is written, and the next start resets the entries.
    hide();
}

} // namespace vorn
