#include "platform/report/export/GifImage.h"

#include <QImage>
#include <gif_lib.h>

#include <algorithm>
#include <memory>

namespace vorn {
namespace {

int appendToBuffer(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

struct GifCloser {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};

struct ColorMapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

} // namespace

QByteArray gifImage(const QImage& image)
{
    if (image.isNull())
        return {};
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    const QList<QRgb> colors = indexed.colorTable();
    // A GIF palette holds a power of two of colours, 2 at least.
    const int paletteSize = 1 << GifBitSize(std::max<int>(int(colors.size()), 2));
    const std::unique_ptr<ColorMapObject, ColorMapFreer> palette(GifMakeMapObject(paletteSize, nullptr));
    if (!palette)
        return {};
    for (int i = 0; i < paletteSize; ++i) {
        const QRgb color = i < colors.size() ? colors[i] : qRgb(0, 0, 0);
        palette->Colors[i] = {GifByteType(qRed(color)), GifByteType(qGreen(color)), GifByteType(qBlue(color))};
    }

    QByteArray bytes;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&bytes, appendToBuffer, &error));
    if (!gif)
        return {};
    const int width = indexed.width();
    const int height = indexed.height();
    if (EGifPutScreenDesc(gif.get(), width, height, palette->BitsPerPixel, 0, palette.get()) != GIF_OK
        || EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) != GIF_OK)
        return {};
    for (int y = 0; y < height; ++y) {
        if (EGifPutLine(gif.get(), indexed.scanLine(y), width) != GIF_OK)
            return {};
    }
    // Closing writes the trailer, and frees the file whatever it returns.
    return EGifCloseFile(gif.release(), &error) == GIF_OK ? bytes : QByteArray();
}

} // namespace vorn
