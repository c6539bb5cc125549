/*
 * Configures the shared 2010 form editor for SZV-6 by passing it the title, kind, dataset and
 * notice, with the corrective option on; the editing itself is left to the base class.
 */
#include "forms2010/Szv6_red.h"

using namespace Qt::StringLiterals;

TfSzv6_red::TfSzv6_red(QWidget* parent)
    : FormEditor2010(parent,
                     {.objectName = u"fSzv6_red"_s,
                      .title = u"Введите сведения формы СЗВ-6"_s,
                      .kind = u"szv6"_s,
                      .formsDataset = u"Dbf_Szv6"_s,
                      .notice = u"Внимание!!!\rВсе суммы в формах должны быть в 2010 году за какое-то ОДНО ПОЛУГОДИЕ, "
                                u"в 2011 году и далее за какой-то ОДИН КВАРТАЛ, т.е. НЕ накопительным итогом."_s,
                      .corrective = true})
{
}
