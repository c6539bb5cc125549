/*
 * Small text helpers that build a new string or list and leave their arguments unchanged. Lengths
 * and positions are counted in QChar units.
 */
#include "platform/text/Strings.h"

namespace vorn {

QString PadL(const QString& s, QChar ch, int len)
{
    return s.size() >= len ? s : QString(len - s.size(), ch) + s;
}

QString PadR(const QString& s, QChar ch, int len)
{
    return s.size() >= len ? s : s + QString(len - s.size(), ch);
}

int PosEnd(const QString& sub, const QString& s)
{
    // An empty sub counts as not found, though lastIndexOf would report a position for it.
    if (sub.isEmpty())
        return 0;
    return static_cast<int>(s.lastIndexOf(sub)) + 1;
}

QString upperRu(const QString& s)
{
    QString out = s;
    // QString::toUpper may lengthen a text (ß becomes SS); mapping each QChar keeps the length.
    for (QChar& c : out)
        c = c.toUpper();
    return out;
}

QString yoAsYe(const QString& s)
{
    QString read = s;
    return read.replace(u'Ё', u'Е').replace(u'ё', u'е');
}

QString fitRight(const QString& s, int len)
{
    return s.size() >= len ? s.left(len) : PadR(s, u' ', len);
}

QStringList textList(std::initializer_list<const char16_t*> texts)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(texts.size()));
    for (const char16_t* text : texts)
        out.append(QString::fromUtf16(text));
    return out;
}

} // namespace vorn
