#include "foundation/kit/Printing.h"

#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

namespace vorn {

namespace {

QString reportFolder()
{
    return joinPath(programContext().programPath(), QStringLiteral("report"));
}

} // namespace

bool loadReportTemplate(Report& report, const QString& templateName)
{
    const QString path = findExisting(reportFolder(), templateName);
    if (path.isEmpty()) {
        warn(QStringLiteral("Не найден шаблон отчета\r") + joinPath(reportFolder(), templateName));
        return false;
    }
    if (!report.loadFromFile(path)) {
        warn(QStringLiteral("Шаблон отчета %1 не читается:\r%2").arg(path, report.lastError()));
        return false;
    }
    return true;
}

bool printReport(Report& report, const QString& templateName, QWidget* parent,
                 const std::function<void(Report&)>& fill)
{
    if (!loadReportTemplate(report, templateName))
        return false;
    const QString path = findExisting(reportFolder(), templateName);
    if (fill)
        fill(report);
    report.prepare();
    if (!report.unknownNames().isEmpty()) {
        warn(QStringLiteral("В шаблоне отчета %1\rесть поля и переменные, которых нет в данных:\r%2")
                 .arg(path, report.unknownNames().join(u'\r')));
        return false;
    }
    report.setShowThumbnails(true);
    showPreview(report, parent);
    return true;
}

void addRekvizMemos(Report& report, const IniFile& databaseIni, std::initializer_list<RekvizMemo> memos)
{
    for (const RekvizMemo& m : memos)
        report.addMemoLine(m.memo, databaseIni.readString(QStringLiteral("Rekviz"), m.key, m.byDefault));
}

} // namespace vorn
