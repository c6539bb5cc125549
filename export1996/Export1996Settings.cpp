#include "export1996/Export1996Settings.h"

#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"

using namespace Qt::StringLiterals;

namespace vorn {

bool Export1996Settings::write(IniFile& ini, const QString& section) const
{
    bool written = ini.writeString(section, u"Vid_vygr"_s, vidVygr) && ini.writeInteger(section, u"Nom_pach"_s, nomPach)
        && ini.writeString(section, u"Sort"_s, sort) && ini.writeInteger(section, u"Kol_v_pach"_s, kolVPach)
        && ini.writeBool(section, u"Check_otdel"_s, checkOtdel)
        && ini.writeString(section, u"D_form"_s, dateToStr(dForm)) && ini.writeString(section, u"Period"_s, period);
    if (kvartal)
        written = written && ini.writeInteger(section, u"Kvartal"_s, *kvartal);
    written = written && ini.writeString(section, u"Kategor"_s, kategor);
    if (dopTarif)
        written = written && ini.writeString(section, u"DopTarif"_s, *dopTarif);
    if (tipPach)
        written = written && ini.writeString(section, u"Tip_pach"_s, *tipPach);
    written = written && ini.writeString(section, u"Tip_sved"_s, tipSved);
    if (vidKor)
        written = written && ini.writeString(section, u"Vid_kor"_s, *vidKor);
    return written;
}

} // namespace vorn
