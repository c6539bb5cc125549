#pragma once

#include "platform/report/PreparedDocument.h"

#include <QByteArray>

namespace vorn {

// The document as an Excel workbook (.xlsx): one sheet laid out as SheetGrid tells, the pages
// one after another with a page break between them. Empty when the file cannot be made, with
// *error set to the reason when the system gave one.
QByteArray xlsxDocument(const PreparedDocument& document, QString* error = nullptr);

} // namespace vorn
