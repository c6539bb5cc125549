/*
 * Loads templates from the "report" folder under the program path and takes a report from template
 * to preview. A DatasetError raised while loading becomes a warning and a false result, so loading
 * and printing share one way of failing. The preview opens only after the prepared report shows no
 * unknown names.
 */
#include "foundation/kit/Printing.h"

#include "foundation/kit/TemplateFolder.h"
#include "platform/data/Dataset.h"
#include "platform/files/Paths.h"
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
    try {
        loadTemplate(report, reportFolder(), templateName);
    } catch (const DatasetError& error) {
        warn(error.message());
        return false;
    }
    return true;
}

bool printReport(Report& report, const QString& templateName, QWidget* parent,
                 const std::function<void(Report&)>& fill)
{
    if (!loadReportTemplate(report, templateName))
        return false;
    // Looked up again because the loader does not hand back the path; it serves the warning below.
    const QString path = findExisting(reportFolder(), templateName);
    if (fill)
        fill(report);
    report.prepare();
    // Read after prepare() and before the preview, so a mismatched template ends in a list of
    // names.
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
