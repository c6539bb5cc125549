#pragma once

#include "foundation/kit/TemplateFolder.h"

#include <QString>
#include <functional>

class QWidget;

namespace vorn {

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

} // namespace vorn
