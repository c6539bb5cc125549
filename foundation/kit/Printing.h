#pragma once

#include <QString>
#include <functional>
#include <initializer_list>

class QWidget;

namespace vorn {

class IniFile;
class Report;

// Loads a template of the program's report folder into the report; a template that is
// missing or cannot be read is reported in TfWarning and false returned.
bool loadReportTemplate(Report& report, const QString& templateName);

// Prints through a template of the program's report folder: the report (its datasets and
// variables bound by the caller) loads the template, `fill` adds what the window puts into
// its memos, and the prepared pages are shown in the preview with page thumbnails. A
// template that is missing or cannot be read, or that names fields or variables that
// nothing answers, is reported in TfWarning instead of printing blank. Returns whether the
// preview was shown.
bool printReport(Report& report, const QString& templateName, QWidget* parent,
                 const std::function<void(Report&)>& fill = {});

// A memo of a template that shows a key of the employer's [Rekviz], or its default.
struct RekvizMemo {
    QString memo;
    QString key;
    QString byDefault;
};
// Adds each key's value as one more line of its memo.
void addRekvizMemos(Report& report, const IniFile& databaseIni, std::initializer_list<RekvizMemo> memos);

} // namespace vorn
