#pragma once

#include "platform/report/PreparedDocument.h"

#include <QByteArray>

namespace vorn {

// The document as RTF that keeps each page's layout: a section per page on paper of its size,
// every box's text in a text box at its place with its font and alignment, box frames, lines
// and rectangles as drawn shapes over them.
QByteArray rtfDocument(const PreparedDocument& document);

} // namespace vorn
