/*
 * Finds a report template and loads it, turning a missing file and an unreadable one into
 * DatasetError with a message for the user; it also copies [Rekviz] values of an ini file into
 * memos.
 */
#include "foundation/kit/TemplateFolder.h"

#include "platform/data/Dataset.h"
#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"

using namespace Qt::StringLiterals;

namespace vorn {

void loadTemplate(Report& report, const QString& reportFolder, const QString& templateName)
{
    const QString path = findExisting(reportFolder, templateName);
    // Nothing was found, so the message has to build the path from the requested name.
    if (path.isEmpty())
        throw DatasetError(u"Не найден шаблон отчета\r"_s + joinPath(reportFolder, templateName));
    if (!report.loadFromFile(path))
        throw DatasetError(u"Шаблон отчета %1 не читается:\r%2"_s.arg(path, report.lastError()));
}

void addRekvizMemos(Report& report, const IniFile& databaseIni, std::initializer_list<RekvizMemo> memos)
{
    for (const RekvizMemo& m : memos)
        report.addMemoLine(m.memo, databaseIni.readString(u"Rekviz"_s, m.key, m.byDefault));
}

} // namespace vorn
