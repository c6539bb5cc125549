/*
 * Supplies the exchange application list with its settings; the behaviour comes from the base
 * class, and the lambda ties the list to its editor.
 */
#include "applications/Adv2.h"

#include "applications/Adv2_red.h"

using namespace Qt::StringLiterals;

namespace vorn {

// The print query inner-joins through num, so an application without a matching spisok or anket
// row yields no row. The s_ aliases keep the person's names apart from the columns of adv.*.
TfAdv2::TfAdv2(QWidget* parent)
    : CertificateApplicationList(
          parent,
          {.windowName = u"fAdv2"_s,
           .title = u"Заявления об обмене страхового свидетельства"_s,
           .table = u"adv2.dbf"_s,
           .dataset = u"Dbf_adv2"_s,
           .gridHeading = u"Заявления об обмене"_s,
           .formName = u"АДВ-2"_s,
           .printStatement = u"SELECT adv.*, spis.family as s_family, spis.name as s_name, spis.father as s_father, "
                             u"spis.snils, ank.tip_dok, ank.ser1, ank.ser2, ank.nomer, ank.d_vid, ank.kem_vid "
                             u"FROM Adv2 adv, spisok spis, anket ank WHERE adv.num=spis.num and adv.num=ank.num and "
                             u"adv.num_doc=?"_s,
           .printTemplate = u"adv-2.fr3"_s,
           .rekvizMemos = {},
           .openEditor = [](QWidget* host, int editMode) { openEditor<TfAdv2_red>(host, editMode); }})
{
}

} // namespace vorn
