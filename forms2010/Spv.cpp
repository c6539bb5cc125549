/*
 * Sets up the shared list window for SPV-1 forms: their table, counter and titles, grid columns
 * without a corrected period, and TfSpv_red as the editor.
 */
#include "forms2010/Spv.h"

#include "forms2010/Spv_red.h"

using namespace Qt::StringLiterals;
using namespace vorn;

TfSpv::TfSpv(QWidget* parent)
    : Forms2010Window(parent, {.windowName = u"fSpv"_s, .title = u"Cведения СПВ-1"_s, .kind = u"spv"_s,
                               .formsDataset = u"Dbf_Spv"_s, .counter = u"num_Spv"_s, .formName = u"СПВ-1"_s,
                               .yearGroup = 4, .formColumns = formColumns(u"Сведения СПВ-1"_s, false)})
    , Dbf_Spv(formsTable)
{
    setFormEditor<TfSpv_red>();
}

void TfSpv::printCurrentForm()
{
    printForm(u"spv-1.fr3"_s, true);
}
