#pragma once

#include <QByteArray>

class QImage;

namespace vorn {

// The picture as a GIF file, in at most 256 colours: a drawn page keeps every shade it has
// when it has no more, otherwise it is dithered. Empty when the file cannot be made.
QByteArray gifImage(const QImage& image);

} // namespace vorn
