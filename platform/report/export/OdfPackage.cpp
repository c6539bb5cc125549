#include "platform/report/export/OdfPackage.h"

#include "platform/report/export/Alignment.h"
#include "platform/report/export/ZipWriter.h"

#include <algorithm>

namespace vorn {

XmlNode startOdfPart(XmlDocument& document, const QString& rootName)
{
    return startUtf8Document(
        document, rootName,
        {{QStringLiteral("xmlns:office"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0")},
         {QStringLiteral("xmlns:style"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0")},
         {QStringLiteral("xmlns:text"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0")},
         {QStringLiteral("xmlns:table"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0")},
         {QStringLiteral("xmlns:draw"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0")},
         {QStringLiteral("xmlns:fo"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")},
         {QStringLiteral("xmlns:svg"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0")},
         {QStringLiteral("xmlns:number"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0")},
         {QStringLiteral("office:version"), QStringLiteral("1.2")}});
}

QString StyleNames::nameOf(const QString& key, const std::function<void(const QString& name)>& write)
{
    const auto found = std::find(m_keys.begin(), m_keys.end(), key);
    if (found != m_keys.end())
        return m_prefix + QString::number(found - m_keys.begin() + 1);
    m_keys.push_back(key);
    const QString name = m_prefix + QString::number(m_keys.size());
    write(name);
    return name;
}

QString odfLength(double units)
{
    return xmlNumber(units / kUnitsPerMm) + QStringLiteral("mm");
}

QString odfBorder(double width)
{
    return odfLength(width) + QStringLiteral(" solid #000000");
}

QString odfTextAlign(HAlign align)
{
    return alignmentName<QString>(align, QStringLiteral("start"), QStringLiteral("end"), QStringLiteral("center"),
                                  QStringLiteral("justify"));
}

QString odfVerticalAlign(VAlign align)
{
    return alignmentName<QString>(align, QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom"));
}

void appendOdfTextProperties(XmlNode style, const FontDef& font)
{
    XmlNode properties = appendElement(style, QStringLiteral("style:text-properties"),
                                       {{QStringLiteral("fo:font-family"), font.family},
                                        {QStringLiteral("fo:font-size"), xmlNumber(font.pointSize) + QStringLiteral("pt")}});
    if (font.bold)
        properties.appendAttribute(QStringLiteral("fo:font-weight"), QStringLiteral("bold"));
    if (font.italic)
        properties.appendAttribute(QStringLiteral("fo:font-style"), QStringLiteral("italic"));
    if (font.underline) {
        properties.appendAttribute(QStringLiteral("style:text-underline-style"), QStringLiteral("solid"));
        properties.appendAttribute(QStringLiteral("style:text-underline-width"), QStringLiteral("auto"));
        properties.appendAttribute(QStringLiteral("style:text-underline-color"), QStringLiteral("font-color"));
    }
    if (font.strikeOut)
        properties.appendAttribute(QStringLiteral("style:text-line-through-style"), QStringLiteral("solid"));
}

QByteArray odfPackage(const QString& mediaType, const QList<std::pair<QString, QByteArray>>& parts)
{
    XmlDocument manifest;
    XmlNode root = startUtf8Document(
        manifest, QStringLiteral("manifest:manifest"),
        {{QStringLiteral("xmlns:manifest"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0")},
         {QStringLiteral("manifest:version"), QStringLiteral("1.2")}});
    appendElement(root, QStringLiteral("manifest:file-entry"),
                  {{QStringLiteral("manifest:full-path"), QStringLiteral("/")},
                   {QStringLiteral("manifest:version"), QStringLiteral("1.2")},
                   {QStringLiteral("manifest:media-type"), mediaType}});
    for (const auto& part : parts) {
        appendElement(root, QStringLiteral("manifest:file-entry"),
                      {{QStringLiteral("manifest:full-path"), part.first},
                       {QStringLiteral("manifest:media-type"), QStringLiteral("text/xml")}});
    }

    ZipWriter zip;
    bool added = zip.add(QStringLiteral("mimetype"), mediaType.toUtf8(), ZipWriter::Compression::Store)
              && zip.add(QStringLiteral("META-INF/manifest.xml"), manifest.toBytes(XmlStyle::Compact));
    for (const auto& part : parts)
        added = added && zip.add(part.first, part.second);
    return added ? zip.finish() : QByteArray();
}

} // namespace vorn
