#include "forms2010/Spv.h"

#include "forms2010/Spv_red.h"

using namespace Qt::StringLiterals;
using namespace vorn;

TfSpv::TfSpv(QWidget* parent)
    : Forms2010Window(parent, {u"fSpv"_s, u"Cведения СПВ-1"_s, u"spv"_s, u"Dbf_Spv"_s, u"num_Spv"_s, u"СПВ-1"_s, 4,
                               formColumns(u"Сведения СПВ-1"_s, false)})
    , Dbf_Spv(formsTable)
{
    setFormEditor([](PersonFormsWindow& host, int editMode, qint64 docNumber) {
        openEditor<TfSpv_red>(&host, editMode, docNumber);
    });
}

void TfSpv::printCurrentForm()
{
    printForm(u"spv-1.fr3"_s, true);
}
