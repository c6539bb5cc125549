#include "forms1996/FormMemos2002.h"

#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"

#include <QList>
#include <utility>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Memos of a template and the [Rekviz] keys they show.
QList<std::pair<QString, QString>> employerMemos(Form2002Template form)
{
    QList<std::pair<QString, QString>> memos = {
        {u"memo12"_s, u"NameK"_s}, {u"memo89"_s, u"Ruk1_dol"_s}, {u"memo92"_s, u"Ruk1_fio"_s}};
    switch (form) {
    case Form2002Template::Szv41:
        memos += {{u"memo63"_s, u"Ruk1_2_dol"_s}, {u"memo64"_s, u"Ruk1_2_fio"_s}};
        break;
    case Form2002Template::Szv42:
        memos += {{u"memo42"_s, u"Ruk1_dol"_s},   {u"memo45"_s, u"Ruk1_fio"_s},   {u"memo49"_s, u"Ruk1_2_dol"_s},
                  {u"memo50"_s, u"Ruk1_2_fio"_s}, {u"memo47"_s, u"Ruk1_2_dol"_s}, {u"memo48"_s, u"Ruk1_2_fio"_s}};
        break;
    case Form2002Template::Szv3:
        memos += {{u"memo63"_s, u"INN"_s},
                  {u"memo65"_s, u"KPP"_s},
                  {u"memo140"_s, u"Ruk1_2_dol"_s},
                  {u"memo141"_s, u"Ruk1_2_fio"_s}};
        break;
    }
    return memos;
}

} // namespace

QString templateFile(Form2002Template form)
{
    switch (form) {
    case Form2002Template::Szv41:
        return u"szv-4-1.fr3"_s;
    case Form2002Template::Szv42:
        return u"szv-4-2.fr3"_s;
    case Form2002Template::Szv3:
        return u"szv-3.fr3"_s;
    }
    return {};
}

void addForm2002Memos(Report& report, Form2002Template form, const IniFile& programIni, const IniFile& databaseIni)
{
    report.addMemoLine(u"memo11"_s, databaseIni.readString(u"Rekviz"_s, u"Reg_num"_s, u"000-000-000000"_s));
    for (const auto& [memo, key] : employerMemos(form))
        report.addMemoLine(memo, databaseIni.readString(u"Rekviz"_s, key, {}));
    if (form != Form2002Template::Szv42 && programIni.readBool(u"Memory"_s, u"Szv_dolgn"_s, true))
        report.addMemoLine(u"memo59"_s, u"1"_s);
}

} // namespace vorn
