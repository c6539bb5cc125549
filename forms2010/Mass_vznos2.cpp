/*
 * Recomputes the contributions of the forms of a chosen year and period in one run. Two lists say
 * what to do with the accruals and with the payments, and their positions become the enum values
 * of the request. RzBitBtn4Click gathers the whole request, passes it to recountContributions
 * inside run and shows the closing message built from the result.
 */
#include "forms2010/Mass_vznos2.h"

#include "forms/FormRecount.h"
#include "forms2010/ContributionRecount.h"
#include "forms2010/FormSelectionFields.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include <QComboBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

FormSelectionFields::Rows selectionRows()
{
    FormSelectionFields::Rows rows = FormSelectionFields::Rows::batch();
    rows.periodFitsYear = true;
    return rows;
}

} // namespace

TfMass_vznos2::TfMass_vznos2(QWidget* parent)
    : MaintenanceWindow(parent, u"fMass_vznos2"_s, u"Перерасчет страховых взносов СЗВ-6,СПВ-1"_s)
    , fields(new FormSelectionFields(selectionRows(), this))
    , RzComboBox2(new QComboBox(this))
    , RzComboBox1(new QComboBox(this))
    , RzPanel2(new ProgressPanel(u"RzPanel2"_s, this))
{
    RzComboBox2->setObjectName(u"RzComboBox2"_s);
    // The order of the items is fixed by AccrualAction: RzBitBtn4Click casts the index straight to
    // it, so an item moved here needs the same move in the enum.
    RzComboBox2->addItems({u"Рассчитывать взносы"_s, u"Рассчитывать взносы, если есть доход"_s,
                           u"Не рассчитывать взносы"_s});
    RzComboBox1->setObjectName(u"RzComboBox1"_s);
    // The order is bound to PaymentAction in the same way.
    RzComboBox1->addItems({u"Не переносить начисления в уплату"_s, u"Переносить уплата=начислено"_s,
                           u"Переносить уплата=(начислено)*(%уплаты)"_s});
    fields->addRow(u"Действия с начислениями:"_s, RzComboBox2);
    fields->addRow(u"Действия с уплатой:"_s, RzComboBox1);
    content()->addWidget(fields);
    content()->addStretch();
    addButton(u"RzBitBtn4"_s, u"Рассчитать"_s, [this] { RzBitBtn4Click(); });
    addExitButton(u"RzBitBtn1"_s, [this] { RzBitBtn1Click(); });
}

void TfMass_vznos2::formShow()
{
    fields->fill();
    // Each showing starts again from the first accrual action and from the third payment action,
    // index 2, paid = accrued × per cent.
    RzComboBox2->setCurrentIndex(0);
    RzComboBox1->setCurrentIndex(2);
}

void TfMass_vznos2::idleChanged(bool idle)
{
    // The controls that feed the request are locked until the window is idle again.
    fields->setEnabled(idle);
    RzComboBox1->setEnabled(idle);
    RzComboBox2->setEnabled(idle);
    if (idle)
        RzPanel2->finish();
}

void TfMass_vznos2::RzBitBtn1Click()
{
    leave();
}

void TfMass_vznos2::RzBitBtn4Click()
{
    if (!fields->check())
        return;
    RecountRequest request;
    request.selection = fields->selection();
    request.accruals = static_cast<AccrualAction>(RzComboBox2->currentIndex());
    request.payments = static_cast<PaymentAction>(RzComboBox1->currentIndex());
    // The percentages are read for the very year and period selected, from the database INI where
    // PaymentPercentagePanel saves them.
    request.percentages = readPaymentPercentages(programContext().databaseIni(), request.selection.year,
                                                 request.selection.period);
    // Lives outside the lambda so that the closing message can use it after the run.
    RecountResult result;
    run([&] {
        RzPanel2->start(u"Идет перерасчет взносов"_s, 0);
        result = recountContributions(programContext().databasePath(), request,
                                      [this](int done, int total) { RzPanel2->count(done, total); });
        return true;
    });
    // A run that did not complete has no result to report.
    if (!completed())
        return;
    warn(recountEndMessage(programContext().databasePath(), result));
}
