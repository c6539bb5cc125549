/*
 * Ties eight memos of the ADV-10 report template to the keys that hold the employer's numbers,
 * name and signatories, and hands the whole table to addRekvizMemos.
 */
#include "summary1996/Adv10Print.h"

#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "foundation/kit/Printing.h"

using namespace Qt::StringLiterals;

namespace vorn {

void addAdv10Memos(Report& report, const IniFile& databaseIni)
{
    // Shared by the registration number, INN and KPP entries as their third value.
    const QString noNumber = u"000-000-000000"_s;
    addRekvizMemos(report, databaseIni,
                   {{u"memo11"_s, u"reg_num"_s, noNumber},
                    {u"memo13"_s, u"INN"_s, noNumber},
                    {u"memo15"_s, u"KPP"_s, noNumber},
                    {u"memo18"_s, u"Namek"_s, {}},
                    {u"memo132"_s, u"Ruk1_dol"_s, {}},
                    {u"memo133"_s, u"Ruk1_fio"_s, {}},
                    {u"memo146"_s, u"Ruk1_2_dol"_s, {}},
                    {u"memo147"_s, u"Ruk1_2_fio"_s, {}}});
}

} // namespace vorn
