/*
 * Stores the settings in one section of the INI, key by key, and reports whether every write
 * succeeded.
 */
#include "export1996/Szv4Settings.h"

#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"

using namespace Qt::StringLiterals;

namespace vorn {

bool Szv4ExportSettings::write(IniFile& ini) const
{
    const QString section = u"Szv4_vygr"_s;
    // The chain stops at the first write that fails: the keys after it are not attempted, and
    // nothing here takes back those before it.
    return ini.writeString(section, u"Vid_vygr"_s, vidVygr) && ini.writeInteger(section, u"Nom_pach"_s, nomPach)
        && ini.writeString(section, u"Sort"_s, sort) && ini.writeInteger(section, u"Kol_v_pach"_s, kolVPach)
        && ini.writeBool(section, u"Check_otdel"_s, checkOtdel)
        && ini.writeString(section, u"D_form"_s, dateToStr(dForm)) && ini.writeString(section, u"Period"_s, period)
        && ini.writeString(section, u"Kategor"_s, kategor) && ini.writeString(section, u"DopTarif"_s, dopTarif)
        && ini.writeString(section, u"Tip_pach"_s, tipPach) && ini.writeString(section, u"Tip_sved"_s, tipSved)
        && ini.writeString(section, u"Vid_kor"_s, vidKor);
}

} // namespace vorn
