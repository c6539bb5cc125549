/*
 * Turns the fields of an export window into keys of one INI section and reads two of them back:
 * the sort text as a form order, the department flag as a list of keys. The flag says only that a
 * filter was on; the departments themselves come from the marks otdel holds at the time of
 * reading.
 */
#include "export1996/Export1996Settings.h"

#include "platform/ini/IniFile.h"
#include "platform/sql/SqlConnection.h"
#include "platform/text/Dates.h"

using namespace Qt::StringLiterals;

namespace vorn {

bool Export1996Settings::write(IniFile& ini, const QString& section) const
{
    // The chain stops at the first key that fails, so no later key is attempted.
    bool written = ini.writeString(section, u"Vid_vygr"_s, vidVygr) && ini.writeInteger(section, u"Nom_pach"_s, nomPach)
        && ini.writeString(section, u"Sort"_s, sort) && ini.writeInteger(section, u"Kol_v_pach"_s, kolVPach)
        && ini.writeBool(section, u"Check_otdel"_s, checkOtdel)
        && ini.writeString(section, u"D_form"_s, dateToStr(dForm)) && ini.writeString(section, u"Period"_s, period);
    // A field without a value is skipped, not blanked: a key already in the section is left alone.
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

FormOrder formOrderOf(const QString& sort)
{
    if (sort == u"СТРАХОВОЙ НОМЕР"_s)
        return FormOrder::Snils;
    if (sort == u"ТАБЕЛЬНЫЙ НОМЕР"_s)
        return FormOrder::Tabnum;
    return FormOrder::Name;
}

std::optional<QList<qint64>> exportedDepartments(const IniFile& ini, const QString& section,
                                                 const QString& baseFolder)
{
    if (!ini.readBool(section, u"Check_otdel"_s, false))
        return std::nullopt;
    SqlConnection sql(baseFolder);
    QList<qint64> marked;
    // Takes today's marks, which may differ from those the forming used.
    for (const QVariantList& row : sql.select(u"SELECT kod FROM otdel WHERE \"check\"=1"_s).rows)
        marked.append(row.value(0).toLongLong());
    if (marked.isEmpty())
        return std::nullopt;
    return marked;
}

} // namespace vorn
