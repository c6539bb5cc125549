/*
 * Configures the shared form editor for SPV-1 and adds no logic of its own. The notice tells the
 * user to enter the sums of a single half-year in 2010 or a single quarter later, not running
 * totals.
 */
#include "forms2010/Spv_red.h"

using namespace Qt::StringLiterals;

TfSpv_red::TfSpv_red(QWidget* parent)
    : FormEditor2010(parent,
                     {.objectName = u"fSpv_red"_s,
                      .title = u"Введите сведения формы СПВ-1"_s,
                      .kind = u"spv"_s,
                      .formsDataset = u"Dbf_Spv"_s,
                      .notice = u"Внимание!!!\rНесмотря на то, что в печатных формах период написан за \"полугодие\", "
                                u"\"9 месяцев\" и \"год\", на самом деле все суммы в формах должны быть в 2010 году за "
                                u"какое-то ОДНО ПОЛУГОДИЕ, в 2011 году и далее за какой-то ОДИН КВАРТАЛ, т.е. НЕ "
                                u"накопительным итогом."_s,
                      .corrective = false})
{
}
