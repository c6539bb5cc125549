#include "summary1996/Adv11Print.h"

#include "summary1996/Adv11Sheet.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Printing.h"

using namespace Qt::StringLiterals;

namespace vorn {

void addAdv11Memos(Report& report, const IniFile& databaseIni, const QString& date)
{
    const QString noNumber = u"000-000-000000"_s;
    addRekvizMemos(report, databaseIni,
                   {{u"memo11"_s, u"reg_num"_s, noNumber},
                    {u"memo13"_s, u"INN"_s, noNumber},
                    {u"memo15"_s, u"KPP"_s, noNumber},
                    {u"memo18"_s, u"Namek"_s, {}},
                    {u"memo53"_s, u"Ruk2_dol"_s, {}},
                    {u"memo54"_s, u"Ruk2_fio"_s, {}},
                    {u"memo55"_s, u"Ruk1_dol"_s, {}},
                    {u"memo56"_s, u"Ruk1_fio"_s, {}},
                    {u"memo69"_s, u"Ruk1_2_dol"_s, {}},
                    {u"memo70"_s, u"Ruk1_2_fio"_s, {}}});
    report.addMemoLine(u"memo62"_s, date);
}

void Adv11PrintRows::open(const QString& baseFolder, int year, Sheets sheets)
{
    for (SqlQuery& query : m_queries)
        query.setFolder(baseFolder);
    // The year's sheet holds the year as its period and comes first; an interim one holds 0.
    if (sheets == Sheets::YearsOnly)
        m_queries[0].setSql(u"SELECT adv.* FROM adv11 adv WHERE adv.tip=2 and adv.year=? and adv.period=?"_s,
                            {year, year});
    else
        m_queries[0].setSql(u"SELECT adv.* FROM adv11 adv WHERE adv.tip=2 and adv.year=? ORDER BY adv.period DESC"_s,
                            {year});
    m_queries[0].open();
    const Adv11Kind details[] = {Adv11Kind::StartDebt, Adv11Kind::Paid, Adv11Kind::EndDebt};
    for (std::size_t i = 1; i < m_queries.size(); ++i) {
        SqlQuery& query = m_queries[i];
        query.setSql(u"SELECT adv.* FROM adv11 adv WHERE adv.tip=? and adv.year=? "
                     u"and (adv.strah<>0 or adv.nakop<>0 or adv.dop<>0) ORDER BY period"_s,
                     {int(details[i - 1]), year});
        query.open();
        if (query.isEmpty()) {
            query.setSql(u"SELECT * FROM empty"_s);
            query.open();
        }
    }
}

void Adv11PrintRows::bind(Report& report)
{
    for (std::size_t i = 0; i < m_queries.size(); ++i)
        report.setDataset(u"frxDBDataset"_s + QString::number(i + 2), &m_queries[i]);
}

void printAdv11(const QString& baseFolder, int year, const QString& fillingDate, QWidget* parent)
{
    Adv11PrintRows rows;
    rows.open(baseFolder, year, Adv11PrintRows::Sheets::YearsOnly);
    Report report;
    rows.bind(report);
    const IniFile& ini = programContext().databaseIni();
    printReport(report, u"adv-11.fr3"_s, parent,
                [&](Report& printed) { addAdv11Memos(printed, ini, fillingDate); });
}

} // namespace vorn
