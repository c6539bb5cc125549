/*
 * Holds the order, defaults and stored forms of the employer details and writes them to the
 * database INI. writeEmployerDetails() wraps setEmployerDetails() in a single edit of the file,
 * while a caller already inside an edit uses setEmployerDetails() directly. Both write exactly the
 * pairs they are given: neither adds missing keys nor applies the defaults.
 */
#include "foundation/context/EmployerDetails.h"

#include "platform/ini/IniFile.h"

using namespace Qt::StringLiterals;

namespace vorn {

const QStringList& employerKeys()
{
    static const QStringList keys = {
        u"Tip"_s,        u"Reg_num"_s,    u"Name"_s,       u"NameK"_s,      u"Family_pred"_s, u"Name_pred"_s,
        u"Father_pred"_s, u"SNILS"_s,     u"Year_birth"_s, u"INN"_s,        u"KPP"_s,         u"GNI"_s,
        u"EGRYL"_s,      u"EGRIP"_s,      u"TFOMS"_s,      u"OGRN"_s,       u"OGRNIP"_s,      u"OKATO"_s,
        u"OKVED"_s,      u"OKPO"_s,       u"OKOPF"_s,      u"OKFS"_s,       u"Org_pr_f"_s,    u"Tel"_s,
        u"Ruk1_dol"_s,   u"Ruk1_fio"_s,   u"Ruk1_2_dol"_s, u"Ruk1_2_fio"_s, u"Ruk2_dol"_s,    u"Ruk2_fio"_s,
        u"Isp_dol"_s,    u"Isp_fio"_s,    u"Regress"_s,    u"Osn_kat_pl"_s, u"Podr_nomer"_s,  u"Podr_name"_s,
        u"Index"_s,      u"Country"_s,    u"Region"_s,     u"Rayon"_s,      u"Gorod"_s,       u"Punkt"_s,
        u"Street"_s,     u"Dom"_s,        u"Korp"_s,       u"Flat"_s,
    };
    return keys;
}

QString employerKeyDefault(const QString& key)
{
    // Keys are matched without regard to case, so "TIP" gets the same default as "Tip".
    if (key.compare(u"Tip"_s, Qt::CaseInsensitive) == 0)
        return u"1"_s;
    if (key.compare(u"Reg_num"_s, Qt::CaseInsensitive) == 0)
        return u"000-000-000000"_s;
    if (key.compare(u"Regress"_s, Qt::CaseInsensitive) == 0)
        return u"Р"_s;
    return {};
}

QString okvedToStore(const QString& masked)
{
    if (masked == u"  .  .  "_s)
        return {};
    QString code = masked.trimmed();
    // The mask has two points, so at most two are removed. "01.  .  " is trimmed to "01.  .", then
    // becomes "01." and then "01"; "01.02.03" ends in a digit and is left alone.
    for (int group = 0; group < 2 && code.endsWith(u'.'); ++group)
        code = code.chopped(1).trimmed();
    return code;
}

QString entrepreneurName(const QString& family, const QString& name, const QString& father)
{
    return family + u' ' + name + u' ' + father;
}

bool writeEmployerDetails(IniFile& databaseIni, const QList<std::pair<QString, QString>>& values)
{
    return databaseIni.edit([&values](IniDocument& document) { setEmployerDetails(document, values); });
}

// Keys of the section that are not among the values keep what they had.
void setEmployerDetails(IniDocument& document, const QList<std::pair<QString, QString>>& values)
{
    // Removed first, so that the keys stand in their order whatever order the file had.
    for (const auto& [key, value] : values)
        document.removeKey(kRekvizSection, key);
    for (const auto& [key, value] : values) {
        QString line = value;
        // The pair "\r\n" is replaced first, so that it becomes one blank and not two.
        line.replace(u"\r\n"_s, u" "_s).replace(u'\r', u' ').replace(u'\n', u' ');
        document.setValue(kRekvizSection, key, line);
    }
}

} // namespace vorn
