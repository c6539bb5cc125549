#pragma once

#include "platform/report/PreparedDocument.h"

#include <QByteArray>

namespace vorn {

// The document as an OpenDocument spreadsheet: one sheet laid out as SheetGrid tells, the
// pages one after another with a page break between them. Empty when the file cannot be made.
QByteArray odsDocument(const PreparedDocument& document);

} // namespace vorn
