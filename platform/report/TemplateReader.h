#pragma once

#include "platform/report/ReportTemplate.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vorn {

// Reads a template in the XML layout of the .fr3 format: pages, bands and the memo, line and
// rectangle objects the program's forms use. Elements and attributes it does not know are
// skipped. Nothing when the file is missing or is no XML; the reason goes to *error.
[[nodiscard]] std::optional<ReportTemplate> readTemplateFile(const QString& path, QString* error = nullptr);
[[nodiscard]] std::optional<ReportTemplate> parseTemplate(const QByteArray& xml, QString* error = nullptr);

} // namespace vorn
