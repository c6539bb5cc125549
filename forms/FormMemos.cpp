#include "forms/FormMemos.h"

#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace vorn {

void addEmployerMemos(Report& report, const IniFile& databaseIni)
{
    const std::pair<QString, QString> employer[] = {
        {u"memo82"_s, u"OKPO"_s},     {u"memo63"_s, u"Ruk1_2_dol"_s}, {u"memo64"_s, u"Ruk1_2_fio"_s},
        {u"memo84"_s, u"INN"_s},      {u"memo86"_s, u"KPP"_s},        {u"memo12"_s, u"Namek"_s},
        {u"memo89"_s, u"Ruk1_dol"_s}, {u"memo92"_s, u"Ruk1_fio"_s},
    };
    for (const auto& [memo, key] : employer)
        report.addMemoLine(memo, databaseIni.readString(u"Rekviz"_s, key, {}));
    report.addMemoLine(u"memo11"_s, databaseIni.readString(u"Rekviz"_s, u"Reg_num"_s, u"000-000-000000"_s));
}

void addFormMemos(Report& report, const IniFile& programIni, const IniFile& databaseIni)
{
    if (programIni.readBool(u"Memory"_s, u"Szv_dolgn"_s, true))
        report.addMemoLine(u"memo59"_s, u"1"_s);
    addEmployerMemos(report, databaseIni);
}

void addListMemos(Report& report, const IniFile& databaseIni)
{
    report.addMemoLine(u"memo15"_s, databaseIni.readString(u"Rekviz"_s, u"Reg_num"_s, u"000-000-000000"_s));
    const std::pair<QString, QString> employer[] = {{u"memo12"_s, u"NameK"_s},
                                                    {u"memo95"_s, u"Ruk1_dol"_s},
                                                    {u"memo96"_s, u"Ruk1_fio"_s},
                                                    {u"memo18"_s, u"Ruk1_2_dol"_s},
                                                    {u"memo19"_s, u"Ruk1_2_fio"_s}};
    for (const auto& [memo, key] : employer)
        report.addMemoLine(memo, databaseIni.readString(u"Rekviz"_s, key, {}));
}

} // namespace vorn
