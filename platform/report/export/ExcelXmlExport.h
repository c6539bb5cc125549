#pragma once

#include "platform/report/PreparedDocument.h"

#include <QByteArray>

namespace vorn {

// The document as an Excel 2003 XML spreadsheet: one sheet laid out as SheetGrid tells, the
// pages one after another with a page break between them.
QByteArray excelXmlDocument(const PreparedDocument& document);

} // namespace vorn
