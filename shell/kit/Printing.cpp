#include "shell/kit/Printing.h"

#include "platform/files/Paths.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "shell/boxes/Boxes.h"
#include "shell/context/ProgramContext.h"

namespace vorn {

bool printReport(Report& report, const QString& templateName, QWidget* parent,
                 const std::function<void(Report&)>& fill)
{
    const QString reports = joinPath(programContext().programPath(), QStringLiteral("report"));
    const QString path = findExisting(reports, templateName);
    if (path.isEmpty()) {
        warn(QStringLiteral("Не найден шаблон отчета\r") + joinPath(reports, templateName));
        return false;
    }
    if (!report.loadFromFile(path)) {
        warn(QStringLiteral("Шаблон отчета %1 не читается:\r%2").arg(path, report.lastError()));
        return false;
    }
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

} // namespace vorn
