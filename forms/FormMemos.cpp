#include "forms/FormMemos.h"

#include "forms/FormKinds.h"

#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {


FormMemo mark(const QString& memo, bool marked)
{
    return {memo, marked ? u"X"_s : QString()};
}

} // namespace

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

QList<FormMemo> reportingPeriodMarks(int year, int period)
{
    if (year == kHalfYearsYear)
        return {mark(u"memo112"_s, period == 1), mark(u"memo114"_s, period == 2 || period == 0)};
    return {mark(u"memo102"_s, period == 1),
            mark(u"memo104"_s, period == 2),
            mark(u"memo106"_s, period == 3),
            mark(u"memo108"_s, period == 4 || period == 0),
            {u"memo110"_s, QString::number(year), false}};
}

CorrectedPeriod correctedPeriod(const QString& kind, bool ownPeriod, std::pair<int, int> own,
                                std::pair<int, int> named)
{
    if (kind == formKind::initial)
        return {kind, 0, 0};
    const auto [year, period] = ownPeriod ? own : named;
    return {kind, year, period};
}

QList<FormMemo> correctedPeriodMarks(const CorrectedPeriod& corrected)
{
    const int period = corrected.period;
    const bool halfYears = corrected.year == kHalfYearsYear;
    QList<FormMemo> memos = {mark(u"memo55"_s, !halfYears && period == 1),
                             mark(u"memo57"_s, halfYears ? period == 1 : period == 2),
                             mark(u"memo60"_s, !halfYears && period == 3),
                             mark(u"memo62"_s, halfYears ? period == 2 : period == 4)};
    if (corrected.year != 0)
        memos.append({u"memo99"_s, QString::number(corrected.year), false});
    return memos;
}

FormMemo correctedPeriodLine(const CorrectedPeriod& corrected)
{
    FormMemo line{u"memo119"_s, {}, true};
    const QString kind = corrected.kind.trimmed();
    if (corrected.year == 0 || !formKind::corrects(kind))
        return line;
    if (const std::optional<QString> text =
            reportingPeriodText(corrected.year, corrected.period))
        line.value = u"Корректируемый отчетный период: "_s + *text;
    return line;
}

void setFormMemos(Report& report, const QList<FormMemo>& memos)
{
    for (const FormMemo& m : memos) {
        if (m.whole)
            report.setMemoText(m.memo, m.value);
        else
            report.addMemoLine(m.memo, m.value);
    }
}

} // namespace vorn
