/*
 * Supplies the duplicate application list with its settings; the base class does the work, and the
 * lambda ties the list to its editor.
 */
#include "applications/Adv3.h"

#include "applications/Adv3_red.h"

using namespace Qt::StringLiterals;

namespace vorn {

// The print query needs a match on num in both spisok and anket, otherwise the application yields
// no row. Birthplace, sex and birth date also come from the questionnaire, under s_ aliases that
// keep them apart from adv.*. Each rekvizMemos pair names a report memo and then the key of its
// text, for example memo95 with Ruk1_dol.
TfAdv3::TfAdv3(QWidget* parent)
    : CertificateApplicationList(
          parent,
          {.windowName = u"fAdv3"_s,
           .title = u"Заявления о выдаче дубликата страхового свидетельства"_s,
           .table = u"adv3.dbf"_s,
           .dataset = u"Dbf_Adv3"_s,
           .gridHeading = u"Заявления о выдаче дубликата"_s,
           .formName = u"АДВ-3"_s,
           .printStatement = u"SELECT adv.*, spis.family as s_family, spis.name as s_name, spis.father as s_father, "
                             u"spis.snils, ank.tip_dok, ank.ser1, ank.ser2, ank.nomer, ank.d_vid, ank.kem_vid, "
                             u"ank.tip_rogd as s_tip_rogd, ank.punkt as s_punkt, ank.rayon as s_rayon, "
                             u"ank.region as s_region, ank.country as s_country, ank.pol as s_pol, "
                             u"ank.d_birth as s_d_birth FROM Adv3 adv, spisok spis, anket ank "
                             u"WHERE adv.num=spis.num and adv.num=ank.num and adv.num_doc=?"_s,
           .printTemplate = u"adv-3.fr3"_s,
           .rekvizMemos = {{u"memo95"_s, u"Ruk1_dol"_s}, {u"memo96"_s, u"Ruk1_fio"_s},
                           {u"memo99"_s, u"Ruk1_2_dol"_s}, {u"memo100"_s, u"Ruk1_2_fio"_s}},
           .centredWidth = 800,
           .openEditor = [](QWidget* host, int editMode) { openEditor<TfAdv3_red>(host, editMode); }})
{
}

} // namespace vorn
