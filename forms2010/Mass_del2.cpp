/*
 * Deletes in one run the forms that match the kind, year and period chosen in the selection
 * fields. The button handler checks the fields, copies the choice, asks for consent and only then
 * calls deleteForms inside run. idleChanged locks the fields during the work and closes the
 * progress panel after it.
 */
#include "forms2010/Mass_del2.h"

#include "forms/FormDeletion.h"
#include "forms2010/FormSelectionFields.h"
#include "platform/text/Counts.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

FormSelectionFields::Rows selectionRows()
{
    // The batch set of rows is kept as it is; only the message for a missing year is replaced.
    FormSelectionFields::Rows rows = FormSelectionFields::Rows::batch();
    rows.yearMissing = u"Расчетный период\rдолжен быть указан."_s;
    return rows;
}

} // namespace

TfMass_del2::TfMass_del2(QWidget* parent)
    : MaintenanceWindow(parent, u"fMass_del2"_s, u"Удаление форм индивидуальных сведений СЗВ-6 и СПВ-1"_s)
    , fields(new FormSelectionFields(selectionRows(), this))
    , RzPanel2(new ProgressPanel(u"RzPanel2"_s, this))
{
    content()->addWidget(fields);
    content()->addStretch();
    addButton(u"RzBitBtn4"_s, u"Удалить"_s, [this] { RzBitBtn4Click(); });
    addExitButton(u"RzBitBtn1"_s, [this] { RzBitBtn1Click(); });
}

void TfMass_del2::formShow()
{
    fields->fill();
}

void TfMass_del2::idleChanged(bool idle)
{
    fields->setEnabled(idle);
    if (idle)
        RzPanel2->finish();
}

void TfMass_del2::RzBitBtn1Click()
{
    leave();
}

void TfMass_del2::RzBitBtn4Click()
{
    if (!fields->check())
        return;
    // The choice is copied once, so the question and the deletion use the same year, period and
    // table.
    const FormSelection selection = fields->selection();
    if (!confirm(u"Вы действительно хотите массово\rудалить индивидуальные сведения\rза год %1 квартал %2?"_s
                     .arg(selection.year)
                     .arg(selection.period)))
        return;
    // Declared outside the lambda because the closing message needs the count after run has
    // returned.
    int deleted = 0;
    run([&] {
        RzPanel2->start(u"Идет удаление данных"_s, 0);
        // Each form offered by deleteForms is judged by selection.matches; the second callback
        // only moves the progress display.
        deleted = deleteForms(programContext().databasePath(), selection.table,
                              [&](const Dataset& form) { return selection.matches(form); },
                              [this](int done, int total) { RzPanel2->count(done, total); });
        return true;
    });
    // The count is reported only for a completed run.
    if (completed())
        warn(u"Указанные индивидуальные сведения\rудалены из базы данных\rв количестве: %1."_s
                 .arg(counted(deleted, kFormsNoun)));
}
