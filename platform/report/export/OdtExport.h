#pragma once

#include "platform/report/PreparedDocument.h"

#include <QByteArray>

namespace vorn {

// The document as an OpenDocument text that keeps each page's layout: one page per page on
// paper of its size, every box a frame at its place with its borders, font and alignment,
// lines and rectangles as drawn shapes. Empty when the file cannot be made.
QByteArray odtDocument(const PreparedDocument& document);

} // namespace vorn
